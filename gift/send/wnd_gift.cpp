/*
 * Drives the room's gift panel. It keeps the chosen recipient and the typed count, builds the
 * recipient chooser from the room's user list, and turns a click on a gift id into one action.
 * OnGiftClicked sends ids of 0 and below to the panel hooks, and the seal and multi-user gifts to
 * their windows. Room gifts go straight to CGiftSender::SendRoomGift, and every other id goes to
 * SendGift for the chosen recipient, using Count and KindFor.
 */
#include "gift/send/wnd_gift.h"

#include <algorithm>

#include "chat/text_format.h"
#include "gift/send/gift_count.h"
#include "gift/send/gift_texts.h"
#include "platform/code_page.h"

namespace zv {

// rememberCount is copied once here from the user environment, so later toggles affect only this
// panel.
CWndGift::CWndGift(CGiftSender& sender) : rememberCount(sender.room().env.userEnv.remembernum), sender_(sender) {}

std::vector<CWndGift::Recipient> CWndGift::Recipients() const {
    RoomContext& room = sender_.room();
    std::vector<Recipient> out;
    room.users.ForEach([&](const RoomUser& u) {
        // Skips the own user and anyone IsListed rejects. The label has the same "name(id)" form
        // as RecipientLabel.
        if (u.userId != room.users.Own().userId && room.users.IsListed(u))
            out.push_back({u.userId, FormatText(u"%s(%u)", {u.nicknameWide, u.userId})});
    });
    // Ordered by label as UTF-16 code units, so names sort by code value, not by locale.
    std::sort(out.begin(), out.end(), [](const Recipient& a, const Recipient& b) { return a.label < b.label; });
    return out;
}

std::u16string CWndGift::RecipientLabel() const {
    // Recipient 0, or a recipient no longer in the room, falls back to the 选择赠送人 prompt.
    const RoomUser* u = recipient ? sender_.room().users.Find(recipient) : nullptr;
    return u ? FormatText(u"%s(%u)", {u->nicknameWide, u->userId}) : std::u16string(gift_text::kChooseRecipient);
}

std::uint32_t CWndGift::Count() const {
    const std::int64_t n = TypedNumber(countText);
    // Anything that is not a positive 32-bit value sends a count of 1. So "0", "-5" and
    // "5000000000" all give 1, while "38" gives 38.
    return n <= 0 || n > UINT32_MAX ? 1 : static_cast<std::uint32_t>(n);
}

// The holder's own price, in full, pays for his charge mic's video.
GiftSendKind CWndGift::KindFor(int giftId, std::uint32_t count) const {
    const RoomUser* u = sender_.room().users.Find(recipient);
    // Example: the recipient is on the charge mic with chargeParam1 12 and chargeParam2 10. Gift
    // 12 with a count of 10 or more is kSendWatchVideo, while a count of 9, or any other gift, is
    // an ordinary in-room gift.
    const bool price = u && u->Has(kOnChargeMic) && u->chargeParam1 == giftId && count >= u->chargeParam2;
    return price ? kSendWatchVideo : kSendInRoom;
}

void CWndGift::OnGiftClicked(int giftId) {
    // An id of 0 or below never reaches a send. -1 and other unknown negative ids do nothing, and
    // the gift-text window opens only once a recipient is chosen.
    if (giftId <= 0) {
        if (giftId == kGroupSendButton && hooks.openGroupSend) hooks.openGroupSend();
        if ((giftId == kGiftTextButton || giftId == kGiftTextButton2) && recipient && hooks.openGiftText)
            hooks.openGiftText(recipient);
        if (giftId == kGlobalGiftButton && hooks.openGlobalGift) hooks.openGlobalGift();
        return;
    }
    const bool broadcast = sender_.ShowOnBroadcast();
    // The seal gift is tested before the room-gift range and needs a recipient. It opens a window
    // instead of sending.
    if (giftId == kSealGift) {
        if (recipient == 0) sender_.room().SystemLine(gift_text::kNoRecipient);
        else if (sender_.hooks.openSeal) sender_.hooks.openSeal(recipient);
        return;
    }
    if (giftId >= kFirstRoomGift && giftId <= kLastRoomGift) {
        // Room gifts need no recipient and always go with count 1, ignoring countText.
        sender_.SendRoomGift(broadcast, giftId, 1, {});
        return;
    }
    if (giftId == kMultiUserGift) {
        if (hooks.openMultiUser) hooks.openMultiUser();
        return;
    }
    if (recipient == 0) {
        sender_.room().SystemLine(gift_text::kNoRecipient);
        return;
    }
    // Count() is evaluated twice, but both calls give the same value because countText changes
    // only after the send.
    sender_.SendGift(broadcast, recipient, giftId, Count(), {}, KindFor(giftId, Count()));
    // Unless the count is locked, it goes back to 1 after every send, whatever SendGift's outcome.
    if (!rememberCount) countText = u"1";
}

std::u16string CWndGift::Tooltip(int giftId) const {
    const GiftEntry* g = sender_.catalogue().FindGift(giftId);
    if (!g) return {};
    std::u16string tip = FormatText(u"%s\n价格：%d币", {g->name, g->price});
    // The remark line is added only when the catalogue entry has a remark.
    if (!g->remark.empty()) tip += u"\n备注：" + g->remark;
    return tip;
}

}  // namespace zv
