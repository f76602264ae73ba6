#pragma once
// What the chat asks of the room it lives in: who is present, what the own
// user may do, and the requests it sends. The room window implements it over
// its user list, privilege table and room connection.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chat/chat_message.h"

namespace zv {

// The facts about one present user that chat lines and rules read.
struct ChatUser {
    std::uint32_t id = 0;
    std::uint32_t level = 0;      // level code
    std::uint32_t userFlags = 0;  // room user flags
    std::int32_t rank = 0;        // room role (800 owner, 544 deputy, …)
    std::uint32_t channelId = 0;
    std::uint32_t sealId = 0;      // 0: none
    std::uint32_t sealExpiry = 0;  // seconds since 1970
    std::string nickname;          // code-page bytes
};

// User flags the chat reads.
inline constexpr std::uint32_t kChatFlagMayChatFast = 0x20;
inline constexpr std::uint32_t kChatFlagInvisible = 0x800;
inline constexpr std::uint32_t kChatFlagLordTitle = 0x2000;
inline constexpr std::uint32_t kChatFlagPartnerTitle = 0x4000;

// Level codes with rules of their own.
inline constexpr std::uint32_t kGuestLevel = 0;
inline constexpr std::uint32_t kRegisteredLevel = 64;
inline bool IsGuestOrRegistered(std::uint32_t level) { return level == kGuestLevel || level == kRegisteredLevel; }

// Room switches (room flags).
inline constexpr std::uint32_t kRoomWhispersClosed = 0x01;
inline constexpr std::uint32_t kRoomDiceClosed = 0x10;

// Privilege actions the chat asks about.
inline constexpr int kActChat = 0;
inline constexpr int kActWhisper = 3;
inline constexpr int kActSpeaker = 4;
inline constexpr int kActSpecialMark = 11;
inline constexpr int kActVipWelcome = 15;
inline constexpr int kActSeeInvisible = 31;

class IChatRoom {
public:
    virtual std::uint32_t RoomId() const = 0;
    virtual std::u16string RoomName() const = 0;
    virtual std::uint32_t RoomFlags() const = 0;
    virtual const ChatUser& Own() const = 0;
    virtual std::optional<ChatUser> FindUser(std::uint32_t id) const = 0;
    // Everybody present, the own user included.
    virtual std::vector<ChatUser> Users() const = 0;
    // HasPrivilege(action, own user).
    virtual bool OwnHasPrivilege(int action) const = 0;
    // HasPrivilegeOver(action, own user, that user).
    virtual bool OwnHasPrivilegeOver(int action, std::uint32_t userId) const = 0;
    // The own user is one of the three the room information names with rank 800 or 544.
    virtual bool OwnHoldsRoomRank() const = 0;
    virtual std::uint32_t OwnCoins() const = 0;

    // Requests to the room server.
    virtual void SendChatMessage(const ChatMessage& message) = 0;
    virtual void SendColourBarRequest(std::uint32_t targetId) = 0;
    virtual void SendSeal(std::uint32_t userId, std::uint16_t sealNumber) = 0;
    // Stores a user's seal in the user list (and repaints it).
    virtual void SetUserSeal(std::uint32_t userId, std::uint32_t sealNumber, std::uint32_t expiry) = 0;

protected:
    ~IChatRoom() = default;
};

}  // namespace zv
