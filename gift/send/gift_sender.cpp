/*
 * Checks and sends gifts for the room's own user. Every send checks the balance through OwnCanPay,
 * and every send except the room gift also checks the user's guest status through OwnIsGuest; each
 * check writes a system line when it refuses. The group gift goes out as one request carrying the
 * list of receivers. Each other send fills a GiftRecord through Record and changes a few fields
 * before passing it to the handler.
 */
#include "gift/send/gift_sender.h"

#include "gift/send/gift_texts.h"
#include "platform/code_page.h"

namespace zv {

bool CGiftSender::OwnCanPay(std::uint32_t minBalance) {
    // The balance must be strictly more than minBalance: with kMinBalance at 10, a balance of 10
    // is refused and 11 passes.
    if (room_.users.Own().coins > minBalance) return true;
    room_.SystemLine(gift_text::kNoMoney);
    return false;
}

bool CGiftSender::OwnIsGuest() {
    if (room_.users.Own().level != 0) return false;
    room_.SystemLine(gift_text::kOwnGuest);
    return true;
}

GiftRecord CGiftSender::Record(std::uint32_t targetId, int giftId, std::uint32_t count, std::string_view message,
                               std::uint8_t sendKind) const {
    const RoomUser& own = room_.users.Own();
    const UserEnv& env = room_.env.userEnv;
    GiftRecord g{};
    g.roomId = room_.info.roomId;
    g.senderId = own.userId;
    g.targetId = targetId;
    g.giftId = static_cast<std::uint32_t>(giftId);
    g.count = count;
    g.sendKind = sendKind;
    g.anonymous = env.anonymity ? 1 : 0;
    g.showOnBroadcast = env.shiledgiftonsmallspeaker ? 0 : 1;
    SetField(g.senderName, sizeof g.senderName, own.nickname);
    if (const RoomUser* target = room_.users.Find(targetId)) {
        SetField(g.targetName, sizeof g.targetName, target->nickname);
        g.targetChannel = target->channelId;
    }
    // The message ends at its first NUL and is cut at kMessageBytes, 39 bytes, so "hi\0x" becomes
    // "hi"; with no NUL, find returns npos and the 39-byte cap applies.
    message = message.substr(0, std::min(message.find('\0'), kMessageBytes));
    if (!message.empty()) SetField(g.message, sizeof g.message, message);
    return g;
}

int CGiftSender::SendGift(bool showOnBroadcast, std::uint32_t targetId, int giftId, std::uint32_t count,
                          std::string_view message, std::uint8_t sendKind) {
    const RoomUser& own = room_.users.Own();
    if (targetId == own.userId) {
        room_.SystemLine(gift_text::kNotToSelf);
        return -1;
    }
    const RoomUser* target = room_.users.Find(targetId);
    if (!target) return -1;
    if (!OwnCanPay(kMinBalance)) return -1;
    // Seal and remove-seal only open a window through the hooks. They come after the self,
    // presence and balance checks but before both guest checks, so they can target a guest. A
    // missing hook does nothing, and the call still returns 0.
    if (giftId == kSealGift || giftId == kRemoveSealGift) {
        const auto& open = giftId == kSealGift ? hooks.openSeal : hooks.removeSeal;
        if (open) open(targetId);
        return 0;
    }
    // Because this check comes first, a guest recipient is refused for ordinary gifts and cheques
    // alike.
    if (target->level == 0) {
        room_.SystemLine(gift_text::kToGuest);
        return -1;
    }
    if (giftId == kChequeGift) {
        if (hooks.openCheque) hooks.openCheque(targetId);
        return 0;
    }
    if (OwnIsGuest()) return -1;
    GiftRecord g = Record(targetId, giftId, count, message, sendKind);
    g.showOnBroadcast = showOnBroadcast ? 1 : 0;
    room_.env.handler.SendGift(g);
    return 0;
}

void CGiftSender::SendRoomGift(bool showOnBroadcast, int giftId, std::uint32_t count, std::string_view message) {
    // The room gift checks only the balance, not guest status, and is addressed to the room id
    // under the room's name.
    if (!OwnCanPay(kMinBalance)) return;
    GiftRecord g = Record(room_.info.roomId, giftId, count, message, kSendInRoom);
    SetField(g.targetName, sizeof g.targetName, room_.info.roomName);
    g.targetChannel = 0;
    g.showOnBroadcast = showOnBroadcast ? 1 : 0;
    room_.env.handler.SendGift(g);
}

bool CGiftSender::SendGlobalGift(std::uint16_t platform, std::uint32_t targetId, int giftId,
                                 std::string_view message) {
    const RoomUser& own = room_.users.Own();
    // Sending to one's own id is refused only on the current platform or on platform 0; the same
    // id on another platform passes.
    if (targetId == own.userId &&
        (platform == 0 || platform == static_cast<std::uint16_t>(room_.env.platforms.CurrentId()))) {
        room_.SystemLine(gift_text::kNotToSelf);
        return false;
    }
    if (!OwnCanPay(kWorldMinBalance) || OwnIsGuest()) return false;
    GiftRecord g = Record(targetId, giftId, 1, message, kSendWorld);
    g.targetPlatform = platform;
    // World gifts are never anonymous and are always shown on the broadcast.
    g.anonymous = 0;
    g.showOnBroadcast = 1;
    room_.env.handler.SendGift(g);
    return true;
}

bool CGiftSender::SendGroupGift(int giftId, int recipientClass, std::span<const std::uint32_t> receivers,
                                std::string_view message) {
    // An empty receiver list sends nothing and writes no line.
    if (receivers.empty()) return false;
    if (!OwnCanPay(kMinBalance) || OwnIsGuest()) return false;
    const RoomUser& own = room_.users.Own();
    room_.env.handler.SendGroupGift(room_.info.roomId, own.channelId, static_cast<std::uint32_t>(giftId),
                                    static_cast<std::uint8_t>(recipientClass), own.userId, receivers, message);
    return true;
}

}  // namespace zv
