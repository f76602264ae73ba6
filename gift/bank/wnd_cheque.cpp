/*
 * Holds the cheque dialog's fields and builds the gift record. Open seeds both ids and the minimum
 * amount. Send checks the ids, then the amount, and only when both pass does it send one gift of
 * kChequeGiftId. It then closes, which refreshes the view through onChanged.
 */
#include "gift/bank/wnd_cheque.h"

#include "gift/bank/bank_dialog.h"
#include "platform/code_page.h"

namespace zv {

void CWndCheque::Open(std::uint32_t recipientId, std::string recipientName) {
    openedFor_ = recipientId;
    openedName_ = std::move(recipientName);
    amount = BankNumber(kMinAmount);
    // Both id fields start equal, so an untouched dialog passes the matching check.
    this->recipientId = recipientIdAgain = BankNumber(recipientId);
    visible_ = true;
    Changed();
}

void CWndCheque::Close() {
    visible_ = false;
    Changed();
}

// The name given at opening belongs to that id only; another id typed in
// takes its name from the user list, or goes without one.
std::string CWndCheque::RecipientName(std::uint32_t id) const {
    if (id == openedFor_) return openedName_;
    const RoomUser* user = room_.users.Find(id);
    return user ? user->nickname : std::string();
}

void CWndCheque::Send() {
    const auto id = static_cast<std::uint32_t>(ReadBankNumber(recipientId));
    // Only the first kBankFieldChars characters of each id field are compared; an id of 0 is
    // refused too.
    if (recipientId.substr(0, kBankFieldChars) != recipientIdAgain.substr(0, kBankFieldChars) || id == 0) {
        BankNotice(room_, u"请正确输入用户id ！");
        return;
    }
    const int value = ReadBankNumber(amount);
    // Both bounds are inclusive: typing 5000 sends a count of 5000, while 5001 is refused.
    if (value < kMinAmount || value > kMaxAmount) {
        BankNotice(room_, u"支票最小面额限制在100万，最大面额限制在5000万，请重新输入！");
        return;
    }
    const RoomUser& own = room_.users.Own();
    GiftRecord gift{};
    gift.roomId = room_.info.roomId;
    gift.senderId = own.userId;
    gift.targetId = id;
    gift.giftId = kChequeGiftId;
    gift.count = static_cast<std::uint32_t>(value);
    gift.sendKind = 2;
    gift.anonymous = room_.env.userEnv.anonymity ? 1 : 0;
    gift.showOnBroadcast = 1;
    // SetField is given each name buffer's size, so each name is held to the record's fixed field.
    SetField(gift.senderName, sizeof gift.senderName, own.nickname);
    SetField(gift.targetName, sizeof gift.targetName, RecipientName(id));
    room_.env.handler.SendGift(gift);
    Close();
}

void CWndCheque::Changed() {
    if (onChanged) onChanged();
}

}  // namespace zv
