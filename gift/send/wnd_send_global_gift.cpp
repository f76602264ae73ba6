/*
 * Sends a world gift, through CGiftSender::SendGlobalGift, to a user id typed by hand on a chosen
 * platform, and closes the window when that call returns true. Platform 0 stands for all platforms
 * and is preselected at construction.
 */
#include "gift/send/wnd_send_global_gift.h"

#include "gift/send/gift_count.h"

namespace zv {

CWndSendGlobalGift::CWndSendGlobalGift(CGiftSender& sender, IDialogs& dialogs) : sender_(sender), dialogs_(dialogs) {
    if (!Gifts().empty()) giftId = Gifts().front();
    platform = 0;
}

const std::vector<int>& CWndSendGlobalGift::Gifts() const { return sender_.catalogue().GroupList(kGiftList103); }

std::vector<CWndSendGlobalGift::Platform> CWndSendGlobalGift::Platforms() const {
    const PlatformList& list = sender_.room().env.platforms;
    std::vector<Platform> out{{0, u"所有平台"}};
    for (int id : list.ShownIds()) out.push_back({id, list.Name(id)});
    return out;
}

void CWndSendGlobalGift::OnSend() {
    // These test whether the optionals hold a value: platform 0 passes. An empty gift list leaves
    // giftId empty, and then OnSend does nothing.
    if (!giftId || !platform) return;
    const std::int64_t recipient = TypedNumber(recipientText);
    // Example: "0", "-7" and "4294967296" are refused; "4294967295" is the highest id accepted.
    if (recipient <= 0 || recipient > UINT32_MAX) {
        dialogs_.MessageBox(owner, u"接受人的用户id非法, 请重新输入！", u"提示", MB_OK);
        return;
    }
    const std::string bytes = DialogText(message);
    // The limit applies to the converted bytes: 20 bytes pass and 21 are refused.
    if (bytes.size() >= kMaxMessageBytes + 1) {
        dialogs_.MessageBox(owner, u"赠言信息不能超过10个字，请重新输入", u"提示", MB_OK);
        return;
    }
    if (sender_.SendGlobalGift(static_cast<std::uint16_t>(*platform), static_cast<std::uint32_t>(recipient), *giftId,
                               bytes) &&
        close)
        close();
}

}  // namespace zv
