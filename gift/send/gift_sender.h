#pragma once
// Sending gifts from the room: the checks made before anything is sent and
// the gift record that goes out (one user, the room, the whole platform, or
// a group of users in one request). Refusals are system lines and send
// nothing; the coin balance changes only by the server's answer.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "gift/catalogue/gift_catalogue.h"
#include "room/session/room_context.h"

namespace zv {

// Catalogue numbers with a meaning of their own.
enum SpecialGift : int {
    kSealGift = 100,
    kRemoveSealGift = 101,
    kChequeGift = 250,
    kMultiUserGift = 500,
    kFirstRoomGift = 401,
    kLastRoomGift = 420,
};

// Windows other parts own that a gift opens; the room fills them.
struct GiftWindowHooks {
    std::function<void(std::uint32_t userId)> openSeal;    // the seal window for that user
    std::function<void(std::uint32_t userId)> removeSeal;  // the seal action with seal 0
    std::function<void(std::uint32_t userId)> openCheque;  // the cheque window for that user
};

class CGiftSender {
public:
    static constexpr std::uint32_t kMinBalance = 10;            // this much or less cannot send
    static constexpr std::uint32_t kWorldMinBalance = 999999;   // world gifts cost a million
    static constexpr std::size_t kMessageBytes = 39;

    CGiftSender(RoomContext& room, const CGiftCatalogue& catalogue) : room_(room), catalogue_(catalogue) {}

    // Rule S; `message` in code-page bytes. 0 when sent or another window opened, -1 refused.
    int SendGift(bool showOnBroadcast, std::uint32_t targetId, int giftId, std::uint32_t count,
                 std::string_view message, std::uint8_t sendKind);
    // Rule R: a gift addressed to the room itself.
    void SendRoomGift(bool showOnBroadcast, int giftId, std::uint32_t count, std::string_view message);
    // The world-gift window's send (its own checks passed). True when sent.
    bool SendGlobalGift(std::uint16_t platform, std::uint32_t targetId, int giftId, std::string_view message);
    // The multi-recipient window's send: one request for everyone in `receivers`. True when sent.
    bool SendGroupGift(int giftId, int recipientClass, std::span<const std::uint32_t> receivers,
                       std::string_view message);

    // What the panels pass as showOnBroadcast: on unless the user turned gifts off the small speaker.
    bool ShowOnBroadcast() const { return !room_.env.userEnv.shiledgiftonsmallspeaker; }

    const CGiftCatalogue& catalogue() const { return catalogue_; }
    RoomContext& room() { return room_; }
    GiftWindowHooks hooks;

private:
    bool OwnCanPay(std::uint32_t minBalance);
    bool OwnIsGuest();
    GiftRecord Record(std::uint32_t targetId, int giftId, std::uint32_t count, std::string_view message,
                      std::uint8_t sendKind) const;

    RoomContext& room_;
    const CGiftCatalogue& catalogue_;
};

}  // namespace zv
