#pragma once
// Fixed records the room server and the client exchange. Packed, little-endian,
// copied to and from the wire as they sit in memory; offsets are within the record.
#include <cstddef>
#include <cstdint>

namespace zv {

#pragma pack(push, 1)

// One user as the server lists him (events 10 and 11).
struct RoomUserRecord {
    std::uint32_t userId;  // 0 ends a list
    std::uint32_t reserved;
    std::uint32_t level;
    std::uint32_t familyId;
    std::uint32_t vestColor;
    std::int16_t listValue;
    std::uint16_t sealId;
    std::uint32_t sealExpiry;  // seconds since 1970
    std::uint32_t ipAddress;   // network byte order
    std::uint32_t userFlags;
    std::uint32_t value36;
    std::uint32_t badges;
    std::int16_t chargeParam1;
    std::uint16_t chargeParam2;
    std::int8_t micSlot;
    std::int8_t gender;  // 0 female, 1 male; negative taken as 0
    std::uint16_t flowerCount;
    std::uint32_t channelId;
    char nickname[32];  // last byte forced to 0 on receipt
};
static_assert(sizeof(RoomUserRecord) == 88);
static_assert(offsetof(RoomUserRecord, channelId) == 52);

// Head of a chat line (request 17, event 19); the text follows.
struct ChatRecord {
    std::uint32_t roomId;
    std::uint32_t reserved1;
    std::uint32_t platformId;
    std::uint32_t senderId;
    std::uint32_t targetId;  // 0: everybody
    std::uint8_t reserved2[8];
    std::uint8_t kind;       // ChatKind
    std::uint8_t isPrivate;  // 1: whisper
    std::uint16_t textLength;
    char senderName[32];
    char targetName[32];
    std::uint32_t senderLevel;
};
static_assert(sizeof(ChatRecord) == 100);
inline constexpr std::size_t kMaxChatText = 760;

// A gift (request 20, events 16, 23, 229).
// Kinds of sending: in the room, world-wide, and the price of a charge-mic
// holder's video, which opens it to the sender.
enum GiftSendKind : std::uint8_t { kSendInRoom = 2, kSendWorld = 3, kSendWatchVideo = 5 };

struct GiftRecord {
    std::uint32_t roomId;
    std::uint32_t reserved1;
    std::uint16_t reserved2;
    std::uint16_t targetPlatform;
    std::uint32_t senderId;
    std::uint32_t targetId;
    std::uint32_t giftId;
    std::uint32_t count;
    std::uint8_t sendKind;  // GiftSendKind
    std::uint8_t flag29;
    std::uint8_t anonymous;
    std::uint8_t showOnBroadcast;
    std::uint8_t serverFields[12];  // filled by the server in events; slot (s16) at 40
    char senderName[32];
    char targetName[32];
    std::uint32_t targetChannel;
    char message[40];
};
static_assert(sizeof(GiftRecord) == 152);
static_assert(offsetof(GiftRecord, senderName) == 44 && offsetof(GiftRecord, message) == 112);
// The track slot an event-16 record names (s16 at record offset 40).
inline std::int16_t GiftSlot(const GiftRecord& g) {
    return static_cast<std::int16_t>(g.serverFields[8] | g.serverFields[9] << 8);
}

// A microphone change (request 59, event 62).
struct MicChange {
    std::uint32_t roomId;
    std::uint32_t operatorId;
    std::uint32_t targetId;
    std::uint16_t param1;  // charge mic: gift id
    std::uint16_t param2;  // charge mic: gift count
    std::uint8_t micState;  // 0 off, 1 public, 2 private, 4 secret, 8 queued, 16 charge mic
    std::uint8_t micSlot;   // public position 1..3, or 0
    std::uint8_t zero[2];
};
static_assert(sizeof(MicChange) == 20);

// Manager, temporary-manager, blacklist and channel operations (request 75, event 78).
struct ListOperationRecord {
    std::uint32_t roomId;
    std::uint32_t operatorId;
    std::uint32_t targetId;  // user, or channel id
    std::uint8_t action;
    std::uint8_t list;
    std::uint32_t channelId;  // the target user's channel, manager operations only
    char channelName[32];
    char channelPassword[32];  // plain
    std::uint8_t zero82;
    std::uint8_t iconKind;
};
static_assert(sizeof(ListOperationRecord) == 84);

// Room information (request 32; events 35/36 add the special list behind it).
struct RoomInfoRecord {
    std::uint32_t roomId;
    std::uint32_t headId;
    std::uint32_t value8;
    std::uint16_t roomWord10;
    std::uint16_t value14;
    std::uint16_t passwordChanged;  // bit 0: the password field is meant
    std::uint16_t zero18;
    std::uint32_t ownerId;
    std::uint32_t deputyId1;
    std::uint32_t deputyId2;
    std::uint32_t roomSwitches;
    char roomName[32];
    char password[32];  // scrambled on the wire
    char roomText[64];
    std::uint8_t tail;  // events 35/36: the special-list count; the request sends 0
};
static_assert(sizeof(RoomInfoRecord) == 165);

// Manager list of a channel (requests 37/42, event 40, channel operation '8'); ids follow.
struct ManagerListRecord {
    std::uint32_t roomId;
    std::uint8_t listKind;
    std::uint32_t channelId;
    char channelName[32];
    std::uint8_t reserved[35];
    std::uint16_t count;
};
static_assert(sizeof(ManagerListRecord) == 78);
inline constexpr std::size_t kMaxManagers = 200;

// Head of a room notice (request 47, events 50/51); `length` text bytes follow.
struct NoticeRecord {
    std::uint32_t roomId;
    std::uint16_t slot;    // 0..2
    std::uint16_t length;  // text bytes including the NUL
};
static_assert(sizeof(NoticeRecord) == 8);
inline constexpr std::size_t kMaxNoticeText = 512;

// Watch requests of a private mic (requests and events 56-58).
struct ConnectRecord {
    std::uint32_t roomId;
    std::uint32_t requesterId;
    std::uint32_t holderId;
    std::uint8_t op;  // 1 ask / accepted / refused, 3 withdrawn
};
static_assert(sizeof(ConnectRecord) == 13);

// An invitation to a channel (event 230) and its answer (request and event 231).
struct InviteRecord {
    std::uint32_t inviterId;
    std::uint32_t inviteeId;
    std::uint32_t roomId;
    std::uint32_t channelId;
    std::uint8_t refused;  // answers only
    std::uint8_t zero[3];
};
static_assert(sizeof(InviteRecord) == 20);

// The reply to saved user information (event 30).
struct UserInfoReply {
    std::uint32_t userId;
    std::uint32_t vestColor;
    std::uint8_t gender;
    char nickname[32];
    char signature[64];
};
static_assert(sizeof(UserInfoReply) == 105);

// The own account's fields (event 233), offsets from the payload start.
struct AccountUpdate {
    std::uint32_t ownId;
    std::uint32_t level;
    std::uint32_t familyId;
    std::uint32_t vestColor;
    std::uint16_t profileCode;
    std::uint8_t reserved;
    char nickname[32];
    char signature[64];
};
static_assert(sizeof(AccountUpdate) == 115);

// Head of the join reply (event 6), offsets from the payload start; the
// manager ids and the optional special list follow.
struct JoinReplyHead {
    std::uint32_t ownId;
    std::uint32_t roomId;
    std::int8_t roomByte8;
    std::uint8_t treasureBoxes;
    std::uint16_t roomWord10;
    std::uint32_t headId;        // room role 1056
    std::uint32_t roomSwitches;
    std::uint32_t ownerId;       // room role 800
    std::uint32_t deputyId1;     // room role 544
    std::uint32_t deputyId2;     // room role 544
    std::uint16_t itemId;
    std::uint16_t reserved34;
    std::uint16_t managerCount;
    std::uint16_t flowerCount;
    std::uint32_t bankBalance;
    std::uint32_t coins;
    std::uint32_t points;
    std::uint32_t roomOption;
    char roomName[32];
    char roomText[64];
    char mediaServers[128];
    std::uint8_t ownChannel;
    std::uint8_t reserved281[3];
};
static_assert(sizeof(JoinReplyHead) == 284);
static_assert(offsetof(JoinReplyHead, ownChannel) == 292 - 12);

// A treasure-box result (events 118, 120); its fields belong to the gift display.
struct TreasureRecord {
    std::uint8_t bytes[56];
};

#pragma pack(pop)

}  // namespace zv
