#pragma once
// WndMultiUserGift ("天女散花"): one gift to every user of a recipient class
// in one request (rule M).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gift/send/gift_sender.h"

namespace zv {

class WndMultiUserGift {
public:
    static constexpr const char16_t* kCaption = u"天女散花";
    static constexpr std::size_t kReadBytes = 59;
    static constexpr std::size_t kMaxMessageBytes = 40;

    explicit WndMultiUserGift(CGiftSender& sender);
    CGiftSender& sender() { return sender_; }

    // The gifts of the chooser (list 100).
    const std::vector<int>& Gifts() const;
    std::u16string GiftName() const;
    // Users other than the own user in the chosen class, by id.
    std::vector<std::uint32_t> Receivers() const;
    std::u16string UsersLabel() const;
    // The "赠 送" button.
    void OnSend();

    int giftId = 0;
    int recipientClass = 11;
    std::u16string message;
    std::function<void()> close;

private:
    CGiftSender& sender_;
};

}  // namespace zv
