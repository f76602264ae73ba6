/*
 * Turns one complete room-server packet into a RoomEvent by looking up its type in a 256-entry
 * rule table built at compile time. Each Rule names the UM_ message, how bytes are copied into a
 * heap block and what goes in wParam. Decoder applies one rule to one packet, checks every read
 * against the packet's end and cuts claimed counts and lengths to what arrived. Every copy sits
 * behind a 16-byte CopyHead, so FreeRoomEventCopy and RoomEventCopySize step back from the LParam
 * to find it. RoomEvent owns that block until Release hands it on.
 */
#include "room/room_events.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "net/packet_header.h"
#include "room/room_messages.h"
#include "room/room_records.h"

namespace zv {
namespace {

// What an event type copies.
enum class Copy : std::uint8_t {
    None,        // no copy
    Fixed,       // `size` bytes from offset 12
    Payload,     // the payload, at least `size` bytes
    Packet,      // the whole packet, at least `size` bytes
    ChatText,    // the payload and one added zero; textLength kept inside the packet
    Records,     // itemCount records of `size` bytes, clamped to the packet
    CountedIds,  // a `size`-byte head with a u16 count at `at`, then count u32 ids
    LengthText,  // a `size`-byte head with a 16-bit length at `at`, then that many bytes
    MicQueue,    // s16 count at 12, the rest from 14
};

// What goes in wParam.
enum class Param : std::uint8_t { Zero, PayloadLength, ItemCount, Type, UserList };

// One event type's handling. A msg of 0 marks a type that yields no event. `size` is the fixed or
// minimum byte count, and `at` is the offset of a count or length inside the copied head.
struct Rule {
    unsigned msg = 0;
    Copy copy = Copy::None;
    std::uint16_t size = 0;
    std::uint8_t at = 0;
    Param param = Param::Zero;
    bool synchronous = false;
};

constexpr int kHead = kPacketHeaderSize;

// Types not set here keep a default Rule with msg 0, which Decode rejects. fixed() copies exactly
// `size` payload bytes and drops any beyond them; bare() copies nothing.
constexpr std::array<Rule, 256> MakeRules() {
    std::array<Rule, 256> r{};
    auto fixed = [&r](int type, unsigned msg, std::uint16_t size) { r[type] = {msg, Copy::Fixed, size}; };
    auto bare = [&r](int type, unsigned msg) { r[type] = {msg, Copy::None}; };
    // Types 5 and 8 are the only ones marked synchronous.
    r[5] = {UM_ROOM_ERROR, Copy::Fixed, 4, 0, Param::Zero, true};
    r[6] = {UM_ROOM_JOINED, Copy::Payload, sizeof(JoinReplyHead), 0, Param::PayloadLength};
    r[8] = {UM_ROOM_IDLE, Copy::None, 0, 0, Param::Zero, true};
    // A user list passes its clamped count and the header's sub-type through the CopyHead record,
    // not as a plain number.
    r[10] = {UM_ROOM_USER_LIST, Copy::Records, sizeof(RoomUserRecord), 0, Param::UserList};
    fixed(11, UM_ROOM_USER_ENTERED, sizeof(RoomUserRecord));
    fixed(15, UM_ROOM_USER_REMOVED, 16);
    r[16] = {UM_ROOM_GIFT_SLOTS, Copy::Records, sizeof(GiftRecord), 0, Param::ItemCount};
    fixed(18, UM_ROOM_EVENT18, 4);
    r[19] = {UM_ROOM_CHAT, Copy::ChatText, sizeof(ChatRecord)};
    bare(21, UM_ROOM_EVENT21);
    fixed(22, UM_ROOM_GIFT_NO_MONEY, 4);
    fixed(23, UM_ROOM_GIFT, sizeof(GiftRecord));
    fixed(25, UM_ROOM_BALANCE, 20);
    fixed(30, UM_ROOM_USER_INFO, sizeof(UserInfoReply));
    bare(33, UM_ROOM_INFO_SAVED);
    // The copy is the whole payload, so the special-list bytes behind the record come along.
    r[35] = r[36] = {UM_ROOM_INFO_CHANGED, Copy::Payload, sizeof(RoomInfoRecord)};
    bare(38, UM_ROOM_MANAGERS_SAVED);
    r[40] = {UM_ROOM_MANAGERS, Copy::CountedIds, sizeof(ManagerListRecord), offsetof(ManagerListRecord, count)};
    fixed(45, UM_ROOM_MEDIA_SERVERS, 132);
    fixed(46, UM_ROOM_MEDIA_SERVERS, 132);
    // With a minimum of 0, a notice accepts any payload, even an empty one. Its wParam is the
    // header's itemCount as it came, not clamped.
    r[50] = r[51] = {UM_ROOM_NOTICES, Copy::Payload, 0, 0, Param::ItemCount};
    fixed(55, UM_ROOM_SWITCHES, 8);
    fixed(56, UM_ROOM_CONNECT_REQUEST, sizeof(ConnectRecord));
    fixed(57, UM_ROOM_CONNECT_ACCEPTED, sizeof(ConnectRecord));
    fixed(58, UM_ROOM_CONNECT_REFUSED, sizeof(ConnectRecord));
    fixed(62, UM_ROOM_MIC_CHANGED, sizeof(MicChange));
    fixed(66, UM_ROOM_MEDIA_STATE, 12);
    fixed(70, UM_ROOM_NICKNAME, 40);
    fixed(74, UM_ROOM_VEST_COLOR, 12);
    fixed(78, UM_ROOM_LIST_CHANGED, sizeof(ListOperationRecord));
    // A 12-byte head with an s16 text length at offset 8, then the text. Types 128 and 130 use the
    // same layout.
    r[80] = {UM_ROOM_IP, Copy::LengthText, 12, 8};
    fixed(87, UM_ROOM_LORDS, 88);
    fixed(88, UM_ROOM_LORDS, 88);
    fixed(90, UM_ROOM_SEAL, 16);
    fixed(92, UM_ROOM_MUTE, 16);
    r[95] = {UM_ROOM_FAVOURITE, Copy::Packet, 20};
    fixed(97, UM_ROOM_ITEM, 12);
    r[108] = {UM_ROOM_MIC_QUEUE, Copy::MicQueue, 2};
    fixed(112, UM_ROOM_PASSWORD_CHANGED, 39);
    bare(113, UM_ROOM_PASSWORD_FAILED);
    fixed(114, UM_ROOM_LUCKY_GIFT, 16);
    fixed(115, UM_ROOM_EVENT115, 4);
    fixed(116, UM_ROOM_EVENT116, 12);
    fixed(118, UM_ROOM_TREASURE, sizeof(TreasureRecord));
    fixed(120, UM_ROOM_TREASURE_ALL, sizeof(TreasureRecord));
    fixed(122, UM_ROOM_FLOWER, 14);
    fixed(123, UM_ROOM_FRIEND_ADDED, 12);
    fixed(125, UM_ROOM_BANK, 16);
    r[128] = {UM_ROOM_SIGNATURE, Copy::LengthText, 12, 8};
    r[130] = {UM_ROOM_USER_LOCATION, Copy::LengthText, 12, 8};
    // Type 133's head is 23 bytes, with the u16 id count at offset 21.
    r[133] = {UM_ROOM_CHANNEL_SWITCHED, Copy::CountedIds, 23, 21};
    fixed(134, UM_ROOM_USER_CHANNEL, 12);
    r[189] = {UM_ROOM_MARQUEE, Copy::LengthText, 4, 2};
    bare(195, UM_ROOM_EVENT195);
    r[215] = {UM_ROOM_CHANNELS, Copy::Packet, 16};
    // These copy the whole packet, so each minimum adds the header size to the record size. wParam
    // carries the type so that the one message can tell 229, 230 and 231 apart.
    r[229] = {UM_ROOM_NOTIFY, Copy::Packet, kHead + sizeof(GiftRecord), 0, Param::Type};
    r[230] = {UM_ROOM_NOTIFY, Copy::Packet, kHead + 16, 0, Param::Type};
    r[231] = {UM_ROOM_NOTIFY, Copy::Packet, kHead + sizeof(InviteRecord), 0, Param::Type};
    r[233] = {UM_ROOM_ACCOUNT, Copy::Payload, sizeof(AccountUpdate), 0, Param::PayloadLength};
    return r;
}

constexpr std::array<Rule, 256> kRules = MakeRules();

// Every copy sits in a block behind this head: its size, and the user list's
// wParam record.
struct CopyHead {
    // Counts the bytes after the head, including any added zeros.
    std::uint64_t size;
    UserListCount userList;
};
// HeadOf steps back by exactly sizeof(CopyHead), so this size must match what CopyOf places in
// front.
static_assert(sizeof(CopyHead) == 16);

// Valid only for an LParam that CopyOf made, because the head lies directly in front of it.
CopyHead* HeadOf(LParam copy) { return reinterpret_cast<CopyHead*>(copy) - 1; }

// Little-endian byte by byte, so odd offsets inside records read correctly.
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void WriteU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Copies `n` bytes of `from` into a fresh block with `extra` zero bytes behind.
std::uint8_t* CopyOf(const std::uint8_t* from, std::size_t n, std::size_t extra = 0) {
    // The () zero-fills the block, so the extra bytes and the head's userList start as 0.
    auto* block = new std::uint8_t[sizeof(CopyHead) + n + extra]();
    reinterpret_cast<CopyHead*>(block)->size = n + extra;
    if (n) std::memcpy(block + sizeof(CopyHead), from, n);
    // The caller gets the address past the head, so the block must be freed through
    // FreeRoomEventCopy.
    return block + sizeof(CopyHead);
}

class Decoder {
public:
    // DecodeRoomEvent has already checked length against kHead, so payloadSize_ cannot wrap.
    Decoder(const std::uint8_t* packet, int length)
        : packet_(packet), length_(std::size_t(length)), header_(ReadPacketHeader(packet)),
          payload_(packet + kHead), payloadSize_(length_ - kHead) {}

    std::optional<RoomEvent> Decode() {
        const Rule& rule = kRules[header_.type];
        if (rule.msg == 0) return std::nullopt;
        event_.msg = rule.msg;
        event_.synchronous = rule.synchronous;
        // Keep refuses before it allocates, so a failed copy leaves no block behind.
        if (!CopyBy(rule)) return std::nullopt;
        SetParam(rule.param);
        // Moving hands ownership of the copy to the returned event.
        return std::move(event_);
    }

private:
    bool CopyBy(const Rule& rule) {
        switch (rule.copy) {
            case Copy::None: return true;
            case Copy::Fixed: return Keep(payload_, rule.size, rule.size);
            case Copy::Payload: return Keep(payload_, payloadSize_, rule.size);
            case Copy::Packet: return Keep(packet_, length_, rule.size);
            case Copy::ChatText: return CopyChat();
            case Copy::Records: return CopyRecords(rule.size);
            case Copy::CountedIds: return CopyCountedIds(rule.size, rule.at);
            case Copy::LengthText: return CopyLengthText(rule.size, rule.at);
            case Copy::MicQueue: return CopyMicQueue();
        }
        // Reached only for a Copy value the switch does not list.
        return false;
    }

    bool Keep(const std::uint8_t* from, std::size_t n, std::size_t minimum, std::size_t extra = 0) {
        // For example, a Fixed rule of 20 bytes fails on a 16-byte payload. The end check also
        // keeps `from + n` inside the packet.
        if (n < minimum || from + n > packet_ + length_) return false;
        event_.copy = reinterpret_cast<LParam>(CopyOf(from, n, extra));
        event_.copySize = n + extra;
        return true;
    }
    std::uint8_t* Copied() { return reinterpret_cast<std::uint8_t*>(event_.copy); }

    bool CopyChat() {
        // For example, a 110-byte payload claiming textLength 500: present is 10, so 10 is written
        // back, and the copy is 111 bytes, ending in the added zero.
        if (!Keep(payload_, payloadSize_, sizeof(ChatRecord), 1)) return false;
        // A length beyond the text that came is cut to it, so readers stay inside.
        auto* head = Copied();
        const std::size_t textAt = offsetof(ChatRecord, textLength);
        const std::size_t present = payloadSize_ - sizeof(ChatRecord);
        WriteU16(head + textAt, static_cast<std::uint16_t>(std::min<std::size_t>(ReadU16(head + textAt), present)));
        return true;
    }

    bool CopyRecords(std::size_t size) {
        // For example, itemCount 5 with 300 payload bytes and 88-byte records gives min(5, 3) = 3.
        // That copies 264 bytes, and the nickname ends are forced at 87, 175 and 263.
        count_ = std::min<std::size_t>(header_.itemCount, payloadSize_ / size);
        Keep(payload_, count_ * size, 0);
        if (size == sizeof(RoomUserRecord)) {
            // Each nickname's last byte is forced to 0.
            for (std::size_t i = 1; i <= count_; ++i) Copied()[i * size - 1] = 0;
            // The block's own head carries the user-list wParam, so freeing the copy also frees
            // it.
            HeadOf(event_.copy)->userList = {header_.subType, static_cast<std::uint32_t>(count_)};
        }
        return true;
    }

    bool CopyCountedIds(std::size_t head, std::size_t countAt) {
        if (payloadSize_ < head) return false;
        // For example, ManagerListRecord (78 bytes, count at 76) in a 90-byte payload claiming 10:
        // (90 - 78) / 4 = 3. So 90 bytes are copied and 3 is written back as the count.
        const std::size_t count = std::min<std::size_t>(ReadU16(payload_ + countAt), (payloadSize_ - head) / 4);
        Keep(payload_, head + 4 * count, head);
        WriteU16(Copied() + countAt, static_cast<std::uint16_t>(count));
        return true;
    }

    bool CopyLengthText(std::size_t head, std::size_t lengthAt) {
        if (payloadSize_ < head) return false;
        // A negative s16 counts as no text. For example, head 12 with claimed 20 in a 25-byte
        // payload gives text min(20, 13) = 13. That copies 25 bytes, zeroes byte 24 and writes 13
        // back.
        const auto claimed = static_cast<std::int16_t>(ReadU16(payload_ + lengthAt));
        const std::size_t text = std::min<std::size_t>(claimed < 0 ? 0 : std::size_t(claimed), payloadSize_ - head);
        Keep(payload_, head + text, head);
        Copied()[head + text - 1] = 0;
        WriteU16(Copied() + lengthAt, static_cast<std::uint16_t>(text));
        return true;
    }

    bool CopyMicQueue() {
        if (payloadSize_ < 2) return false;
        const auto claimed = static_cast<std::int16_t>(ReadU16(payload_));
        // For example, a claimed 5 with a 14-byte payload gives min(5, 12 / 4) = 3. The copy still
        // takes all 12 bytes after the count, and the count reaches the handler through wParam.
        count_ = std::min<std::size_t>(claimed < 0 ? 0 : std::size_t(claimed), (payloadSize_ - 2) / 4);
        return Keep(payload_ + 2, payloadSize_ - 2, 0);
    }

    void SetParam(Param param) {
        switch (param) {
            case Param::Zero: break;
            case Param::PayloadLength: event_.wParam = payloadSize_; break;
            // Gift slots (type 16) report the clamped record count. Other ItemCount types report
            // the header value.
            case Param::ItemCount: event_.wParam = header_.type == 16 ? count_ : header_.itemCount; break;
            case Param::Type: event_.wParam = header_.type; break;
            case Param::UserList:
                event_.wParam = reinterpret_cast<WParam>(&HeadOf(event_.copy)->userList);
                break;
        }
        // The mic queue's clamped count overrides the rule's Zero parameter.
        if (header_.type == 108) event_.wParam = count_;
    }

    const std::uint8_t* packet_;
    std::size_t length_;
    PacketHeader header_;
    const std::uint8_t* payload_;
    std::size_t payloadSize_;
    std::size_t count_ = 0;
    RoomEvent event_;
};

}  // namespace

// Frees this event's own copy first, then takes the other's through Release so its destructor
// won't free it. The self check keeps a self-move from freeing the block it would keep.
RoomEvent& RoomEvent::operator=(RoomEvent&& o) noexcept {
    if (this != &o) {
        Reset();
        msg = o.msg;
        synchronous = o.synchronous;
        wParam = o.wParam;
        copySize = o.copySize;
        copy = o.Release();
    }
    return *this;
}

// Leaves 0 behind, so the destructor then does nothing.
LParam RoomEvent::Release() { return std::exchange(copy, 0); }

// Clears the field before freeing, so a later Reset or the destructor never frees the same block
// twice.
void RoomEvent::Reset() { FreeRoomEventCopy(std::exchange(copy, 0)); }

std::optional<RoomEvent> DecodeRoomEvent(const std::uint8_t* packet, int length) {
    // Packets shorter than the header yield nothing before the header is read.
    if (length < kHead) return std::nullopt;
    return Decoder(packet, length).Decode();
}

void FreeRoomEventCopy(LParam copy) {
    // Deletes from the head's address, the start of the array that CopyOf allocated.
    if (copy) delete[] reinterpret_cast<std::uint8_t*>(HeadOf(copy));
}

// Includes added zeros, such as the chat copy's extra byte.
std::size_t RoomEventCopySize(LParam copy) { return copy ? std::size_t(HeadOf(copy)->size) : 0; }

unsigned RoomWindowMessageFor(unsigned msg) {
    // Messages not listed here, such as UM_ROOM_ERROR, UM_ROOM_NOTIFY and UM_ROOM_ACCOUNT, give 0.
    switch (msg) {
        case UM_ROOM_JOINED: return RW_JOINED;
        case UM_ROOM_USER_ENTERED: return RW_USER_ENTERED;
        case UM_ROOM_NOTICES: return RW_NOTICES;
        case UM_ROOM_USER_LIST: return RW_USER_LIST;
        case UM_ROOM_MIC_QUEUE: return RW_MIC_QUEUE;
        case UM_ROOM_GIFT_SLOTS: return RW_GIFT_SLOTS;
        case UM_ROOM_LORDS: return RW_LORDS;
        case UM_ROOM_USER_REMOVED: return RW_USER_REMOVED;
        case UM_ROOM_CHAT: return RW_CHAT;
        case UM_ROOM_EVENT18: return RW_EVENT18;
        case UM_ROOM_BALANCE: return RW_BALANCE;
        case UM_ROOM_SEAL: return RW_SEAL;
        case UM_ROOM_ITEM: return RW_ITEM;
        case UM_ROOM_INFO_SAVED: return RW_INFO_SAVED;
        case UM_ROOM_INFO_CHANGED: return RW_INFO_CHANGED;
        case UM_ROOM_MANAGERS_SAVED: return RW_MANAGERS_SAVED;
        case UM_ROOM_MANAGERS: return RW_MANAGERS;
        case UM_ROOM_MEDIA_SERVERS: return RW_MEDIA_SERVERS;
        case UM_ROOM_SWITCHES: return RW_SWITCHES;
        case UM_ROOM_LIST_CHANGED: return RW_LIST_CHANGED;
        case UM_ROOM_CONNECT_REQUEST: return RW_CONNECT_REQUEST;
        case UM_ROOM_CONNECT_ACCEPTED: return RW_CONNECT_ACCEPTED;
        case UM_ROOM_CONNECT_REFUSED: return RW_CONNECT_REFUSED;
        case UM_ROOM_USER_INFO: return RW_USER_INFO;
        case UM_ROOM_EVENT195: return RW_EVENT195;
        case UM_ROOM_MUTE: return RW_MUTE;
        case UM_ROOM_EVENT21: return RW_EVENT21;
        case UM_ROOM_GIFT_NO_MONEY: return RW_GIFT_NO_MONEY;
        case UM_ROOM_GIFT: return RW_GIFT;
        case UM_ROOM_MEDIA_STATE: return RW_MEDIA_STATE;
        case UM_ROOM_MIC_CHANGED: return RW_MIC_CHANGED;
        case UM_ROOM_NICKNAME: return RW_NICKNAME;
        case UM_ROOM_VEST_COLOR: return RW_VEST_COLOR;
        case UM_ROOM_PASSWORD_CHANGED: return RW_PASSWORD_CHANGED;
        case UM_ROOM_PASSWORD_FAILED: return RW_PASSWORD_FAILED;
        case UM_ROOM_LUCKY_GIFT: return RW_LUCKY_GIFT;
        case UM_ROOM_IP: return RW_IP;
        case UM_ROOM_TREASURE: return RW_TREASURE;
        case UM_ROOM_TREASURE_ALL: return RW_TREASURE_ALL;
        case UM_ROOM_EVENT115: return RW_EVENT115;
        case UM_ROOM_EVENT116: return RW_EVENT116;
        case UM_ROOM_MARQUEE: return RW_MARQUEE;
        case UM_ROOM_FLOWER: return RW_FLOWER;
        case UM_ROOM_FRIEND_ADDED: return RW_FRIEND_ADDED;
        case UM_ROOM_BANK: return RW_BANK;
        case UM_ROOM_SIGNATURE: return RW_SIGNATURE;
        case UM_ROOM_USER_LOCATION: return RW_USER_LOCATION;
        case UM_ROOM_CHANNEL_SWITCHED: return RW_CHANNEL_SWITCHED;
        case UM_ROOM_USER_CHANNEL: return RW_USER_CHANNEL;
        case UM_ROOM_FAVOURITE: return RW_FAVOURITE;
        default: return 0;
    }
}

}  // namespace zv
