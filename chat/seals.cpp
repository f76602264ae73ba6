/*
 * Sends seals on the own user's behalf, records incoming seal events on the user list with a
 * ten-minute expiry, and takes seals off again on the room's timer. The expiry is stored in each
 * ChatUser through IChatRoom::SetUserSeal, and ExpireSeals reads it back from Users().
 */
#include "chat/seals.h"

#include "chat/chat_html.h"
#include "platform/code_page.h"

namespace zv {

std::u16string SealLinePicture(std::u16string_view folder, std::uint32_t sealNumber) {
    return u"<img src=\"file://" + std::u16string(folder) + u"/Seal/" + Utf8ToWide(std::to_string(sealNumber)) +
           u".bmp\">";
}

void CSealMgr::SendSeal(std::uint32_t userId, std::uint16_t sealNumber) {
    // Id 0 is dropped without any line to the user.
    if (userId == 0) return;
    if (!room_.FindUser(userId)) {
        ShowSystemLine(c_, u"加盖印章的用户已经离开了房间!");
        return;
    }
    // Only a zero balance is refused here; the seal's price is not checked.
    if (room_.OwnCoins() == 0) {
        ShowSystemLine(c_, u"余额不足,不能发送印章!");
        return;
    }
    room_.SendSeal(userId, sealNumber);
}

void CSealMgr::OnSealEvent(std::uint32_t stamperId, std::uint32_t stampedId, std::uint32_t sealNumber) {
    const auto stamper = room_.FindUser(stamperId);
    const auto stamped = room_.FindUser(stampedId);
    // Both users must still be present, and seal number 0 is ignored here.
    if (!stamper || !stamped || sealNumber == 0) return;
    // The expiry is kSealSeconds (600 seconds) after the local clock at the moment the event
    // arrives.
    const std::int64_t expiry = c_.clock.Now() + kSealSeconds;
    room_.SetUserSeal(stampedId, sealNumber, static_cast<std::uint32_t>(expiry));
    c_.output.AppendLine(kLineChat,
                         c_.texts.Format(29, {c_.folder, EscapeChatText(ToWide(stamper->nickname)), stamperId,
                                              EscapeChatText(ToWide(stamped->nickname)),
                                              SealLinePicture(c_.folder, sealNumber)}),
                         ChatView::kPublic);
}

void CSealMgr::ExpireSeals() {
    const std::int64_t now = c_.clock.Now();
    for (const ChatUser& u : room_.Users())
        if (u.sealId != 0 && u.sealExpiry <= now) room_.SetUserSeal(u.id, 0, 0);
}

}  // namespace zv
