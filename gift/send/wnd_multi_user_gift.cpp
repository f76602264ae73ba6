/*
 * Holds the 天女散花 window's choices and sends one group request. Receivers lists the room users of
 * the chosen class other than the own user. OnSend passes those ids, the class and the message
 * bytes to CGiftSender::SendGroupGift, and closes the window only when that call returns true.
 */
#include "gift/send/wnd_multi_user_gift.h"

#include <algorithm>

#include "chat/text_format.h"
#include "gift/send/gift_count.h"
#include "gift/send/recipient_class.h"

namespace zv {

WndMultiUserGift::WndMultiUserGift(CGiftSender& sender) : sender_(sender) {
    // With an empty gift list, the choice falls back to kMultiUserGift itself.
    giftId = Gifts().empty() ? kMultiUserGift : Gifts().front();
}

const std::vector<int>& WndMultiUserGift::Gifts() const { return sender_.catalogue().GroupList(kMultiUserList); }

std::u16string WndMultiUserGift::GiftName() const {
    const GiftEntry* g = sender_.catalogue().FindGift(giftId);
    return g ? g->name : std::u16string();
}

std::vector<std::uint32_t> WndMultiUserGift::Receivers() const {
    RoomContext& room = sender_.room();
    std::vector<std::uint32_t> ids;
    room.users.ForEach([&](const RoomUser& u) {
        // Unlike the group-send list, no level-0 or invisibility filter applies here beyond what
        // the class itself checks.
        if (u.userId != room.users.Own().userId && InRecipientClass(recipientClass, u)) ids.push_back(u.userId);
    });
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::u16string WndMultiUserGift::UsersLabel() const {
    // Rebuilds the receiver list on every call, so the count reflects the room as it is at that
    // moment.
    return FormatText(u"总计人数：%d", {static_cast<int>(Receivers().size())});
}

void WndMultiUserGift::OnSend() {
    const auto ids = Receivers();
    // An empty class sends nothing and keeps the window open.
    if (ids.empty()) return;
    std::string text = DialogText(message);
    if (text.size() > kReadBytes) text.resize(kReadBytes);
    // Example: a 50-byte message survives the cut to 59 bytes, is then refused for being over 40,
    // and OnSend returns without sending or showing anything.
    if (text.size() > kMaxMessageBytes) return;
    if (sender_.SendGroupGift(giftId, recipientClass, ids, text) && close) close();
}

}  // namespace zv
