/*
 * Sends one gift with a message to the recipient fixed at construction, chosen from catalogue list
 * kGiftList103. The window closes after the SendGift call, whatever that call's outcome.
 */
#include "gift/send/wnd_send_gift_text.h"

#include "gift/send/gift_count.h"

namespace zv {

CWndSendGiftText::CWndSendGiftText(CGiftSender& sender, IDialogs& dialogs, std::uint32_t recipient)
    : sender_(sender), dialogs_(dialogs), recipient_(recipient) {
    if (!Gifts().empty()) giftId = Gifts().front();
}

const std::vector<int>& CWndSendGiftText::Gifts() const { return sender_.catalogue().GroupList(kGiftList103); }

void CWndSendGiftText::OnSend() {
    if (!sender_.catalogue().FindGift(giftId)) return;
    // The limit counts UTF-16 code units of the typed text, not bytes of the converted message.
    if (message.size() > kMaxChars) {
        dialogs_.MessageBox(owner, u"赠言信息不能超过18个字，请重新输入", u"提示", MB_OK);
        return;
    }
    sender_.SendGift(true, recipient_, giftId, 1, DialogText(message), kSendInRoom);
    if (close) close();
}

}  // namespace zv
