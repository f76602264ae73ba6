#pragma once
// CWndGift: the room's gift panel. The user picks a recipient in the
// "选择赠送人" chooser and a count in "数量：", then clicks a gift of the
// catalogue's tabs or one of the panel's buttons (rule P).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gift/send/gift_sender.h"

namespace zv {

// Panel buttons among the gift numbers (0 and below).
enum GiftPanelButton : int {
    kGroupSendButton = 0,
    kGlobalGiftButton = -2,
    kGiftTextButton = -3,
    kGiftTextButton2 = -4,
};

// The windows the panel opens; the room's views fill them.
struct GiftPanelHooks {
    std::function<void()> openGroupSend;
    std::function<void(std::uint32_t recipient)> openGiftText;
    std::function<void()> openGlobalGift;
    std::function<void()> openMultiUser;
};

class CWndGift {
public:
    static constexpr std::array<std::uint32_t, 15> kCounts{1,    11,   38,   99,    438,   520,  888,  999,
                                                           1314, 5240, 8888, 9999, 12520, 74438, 99999};
    struct Recipient {
        std::uint32_t userId;
        std::u16string label;  // "name(id)"
        bool operator==(const Recipient&) const = default;
    };

    explicit CWndGift(CGiftSender& sender);

    // The chooser's users: everyone listed but the own user, by name.
    std::vector<Recipient> Recipients() const;
    // 0 shows "选择赠送人".
    void ChooseRecipient(std::uint32_t userId) { recipient = userId; }
    // Rule P for a clicked catalogue entry or panel button.
    void OnGiftClicked(int giftId);
    // "锁定数目" / "取消锁定数目".
    void ToggleRememberCount() { rememberCount = !rememberCount; }
    std::u16string RememberLabel() const { return rememberCount ? u"取消锁定数目" : u"锁定数目"; }
    // The tooltip of a catalogue entry: name, price and remark.
    std::u16string Tooltip(int giftId) const;
    std::u16string RecipientLabel() const;

    CGiftSender& sender() { return sender_; }

    std::uint32_t recipient = 0;
    std::u16string countText = u"1";
    bool rememberCount;
    GiftPanelHooks hooks;

private:
    std::uint32_t Count() const;
    GiftSendKind KindFor(int giftId, std::uint32_t count) const;

    CGiftSender& sender_;
};

}  // namespace zv
