#pragma once
// CWndChargeMic, "收费麦设置": before taking the charge mic the own user picks
// the gift a viewer must send him, and how many. A count outside 1..60000 is
// refused by the microphones with their message and nothing is sent.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gift/catalogue/gift_catalogue.h"

namespace zv::media {

class RoomMics;

// A gift the dialog offers, under the name of the gift pane's tab it sits in.
struct ChargeGift {
    int giftId = 0;
    std::u16string group;
    std::u16string name;
    int price = 0;
};

class CWndChargeMic {
public:
    static constexpr const char16_t* kCaption = u"收费麦设置";

    CWndChargeMic(RoomMics& mics, const CGiftCatalogue& catalogue) : mics_(mics), catalogue_(catalogue) {}

    // Shows the dialog with the first gift and a count of 1.
    void Open();
    void Close();
    bool visible() const { return visible_; }
    // Every plain gift of the pane's tabs, once, in tab order: gifts that open
    // other windows or go to the whole room cannot pay for a mic.
    const std::vector<ChargeGift>& Gifts() const { return gifts_; }

    // The view edits these.
    int giftId = 0;
    std::u16string count;

    // "确 定": asks for the charge mic; the dialog closes unless the count is refused.
    void OnOk();

    std::function<void()> onChanged;

private:
    void Changed();

    RoomMics& mics_;
    const CGiftCatalogue& catalogue_;
    std::vector<ChargeGift> gifts_;
    bool visible_ = false;
};

}  // namespace zv::media
