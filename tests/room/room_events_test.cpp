// Decoding of every room event: its message, the copy at its minimum size,
// nothing at one byte short, counts cut to what the packet holds.
#include <gtest/gtest.h>

#include "room/room_events.h"
#include "room/room_messages.h"
#include "room/room_records.h"
#include "tests/room/room_wire.h"

namespace zv::testing {
namespace {

// One row per event type: the shortest payload accepted, the message it decodes to, the copy size
// at that length, and its synchronous flag.
struct EventCase {
    std::uint8_t type;
    std::size_t minPayload;  // the shortest payload the event is taken with
    unsigned msg;
    std::size_t copySize;    // the copy at that size
    bool synchronous = false;
};

// Lets gtest print a failing case by its type.
void PrintTo(const EventCase& c, std::ostream* os) { *os << "type " << int(c.type); }

std::vector<EventCase> Cases() {
    // Where copySize exceeds minPayload by 12 the copy is the whole packet with its 12-byte
    // header, as type 95 shows below; chat's extra byte is its added terminator, and type 108's
    // two bytes are only a count with no ids after it, so nothing is copied.
    return {
        {5, 4, UM_ROOM_ERROR, 4, true},         {6, 284, UM_ROOM_JOINED, 284},
        {8, 0, UM_ROOM_IDLE, 0, true},          {10, 0, UM_ROOM_USER_LIST, 0},
        {11, 88, UM_ROOM_USER_ENTERED, 88},     {15, 16, UM_ROOM_USER_REMOVED, 16},
        {16, 0, UM_ROOM_GIFT_SLOTS, 0},         {18, 4, UM_ROOM_EVENT18, 4},
        {19, 100, UM_ROOM_CHAT, 101},           {21, 0, UM_ROOM_EVENT21, 0},
        {22, 4, UM_ROOM_GIFT_NO_MONEY, 4},      {23, 152, UM_ROOM_GIFT, 152},
        {25, 20, UM_ROOM_BALANCE, 20},          {30, 105, UM_ROOM_USER_INFO, 105},
        {33, 0, UM_ROOM_INFO_SAVED, 0},         {35, 165, UM_ROOM_INFO_CHANGED, 165},
        {36, 165, UM_ROOM_INFO_CHANGED, 165},   {38, 0, UM_ROOM_MANAGERS_SAVED, 0},
        {40, 78, UM_ROOM_MANAGERS, 78},         {45, 132, UM_ROOM_MEDIA_SERVERS, 132},
        {46, 132, UM_ROOM_MEDIA_SERVERS, 132},  {50, 0, UM_ROOM_NOTICES, 0},
        {51, 0, UM_ROOM_NOTICES, 0},            {55, 8, UM_ROOM_SWITCHES, 8},
        {56, 13, UM_ROOM_CONNECT_REQUEST, 13},  {57, 13, UM_ROOM_CONNECT_ACCEPTED, 13},
        {58, 13, UM_ROOM_CONNECT_REFUSED, 13},  {62, 20, UM_ROOM_MIC_CHANGED, 20},
        {66, 12, UM_ROOM_MEDIA_STATE, 12},      {70, 40, UM_ROOM_NICKNAME, 40},
        {74, 12, UM_ROOM_VEST_COLOR, 12},       {78, 84, UM_ROOM_LIST_CHANGED, 84},
        {80, 12, UM_ROOM_IP, 12},               {87, 88, UM_ROOM_LORDS, 88},
        {88, 88, UM_ROOM_LORDS, 88},            {90, 16, UM_ROOM_SEAL, 16},
        {92, 16, UM_ROOM_MUTE, 16},             {95, 8, UM_ROOM_FAVOURITE, 20},
        {97, 12, UM_ROOM_ITEM, 12},             {108, 2, UM_ROOM_MIC_QUEUE, 0},
        {112, 39, UM_ROOM_PASSWORD_CHANGED, 39}, {113, 0, UM_ROOM_PASSWORD_FAILED, 0},
        {114, 16, UM_ROOM_LUCKY_GIFT, 16},      {115, 4, UM_ROOM_EVENT115, 4},
        {116, 12, UM_ROOM_EVENT116, 12},        {118, 56, UM_ROOM_TREASURE, 56},
        {120, 56, UM_ROOM_TREASURE_ALL, 56},    {122, 14, UM_ROOM_FLOWER, 14},
        {123, 12, UM_ROOM_FRIEND_ADDED, 12},    {125, 16, UM_ROOM_BANK, 16},
        {128, 12, UM_ROOM_SIGNATURE, 12},       {130, 12, UM_ROOM_USER_LOCATION, 12},
        {133, 23, UM_ROOM_CHANNEL_SWITCHED, 23}, {134, 12, UM_ROOM_USER_CHANNEL, 12},
        {189, 4, UM_ROOM_MARQUEE, 4},           {195, 0, UM_ROOM_EVENT195, 0},
        {215, 4, UM_ROOM_CHANNELS, 16},         {229, 152, UM_ROOM_NOTIFY, 164},
        {230, 16, UM_ROOM_NOTIFY, 28},          {231, 20, UM_ROOM_NOTIFY, 32},
        {233, 115, UM_ROOM_ACCOUNT, 115},
    };
}

class RoomEventSizes : public ::testing::TestWithParam<EventCase> {};

TEST_P(RoomEventSizes, TakenAtItsMinimumDroppedOneByteShort) {
    const EventCase& c = GetParam();
    // The 0x41 fill makes any count or length read from the payload nonzero.
    const Bytes packet = EventPacket(c.type, Bytes(c.minPayload, 0x41));
    auto event = DecodeRoomEvent(packet.data(), int(packet.size()));
    ASSERT_TRUE(event);
    EXPECT_EQ(event->msg, c.msg);
    EXPECT_EQ(event->copySize, c.copySize);
    EXPECT_EQ(event->synchronous, c.synchronous);
    // Notify events share one message and carry their type in wParam.
    if (c.msg == UM_ROOM_NOTIFY) EXPECT_EQ(event->wParam, c.type);
    // Events taken with an empty payload have no shorter case.
    if (c.minPayload == 0) return;
    const Bytes shorter = EventPacket(c.type, Bytes(c.minPayload - 1, 0x41));
    EXPECT_FALSE(DecodeRoomEvent(shorter.data(), int(shorter.size())));
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, RoomEventSizes, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return "type" + std::to_string(info.param.type); });

// The copy is held as an integer; this views it as bytes.
const std::uint8_t* Copy(const RoomEvent& e) { return reinterpret_cast<const std::uint8_t*>(e.copy); }

TEST(RoomEvents, EventsWithoutPayloadCarryNoCopy) {
    for (int type : {8, 21, 33, 38, 113, 195}) {
        // Even with 8 payload bytes these types carry no copy.
        const Bytes p = EventPacket(std::uint8_t(type), Bytes(8, 1));
        auto e = DecodeRoomEvent(p.data(), int(p.size()));
        ASSERT_TRUE(e) << type;
        EXPECT_EQ(e->copy, 0) << type;
    }
}

TEST(RoomEvents, UnknownTypesAndShortPacketsGiveNothing) {
    // Unknown types fail despite a 200-byte payload; a size of 11 is below the 12-byte header and
    // fails too.
    for (int type : {0, 1, 2, 7, 99, 190, 255}) {
        const Bytes p = EventPacket(std::uint8_t(type), Bytes(200, 0));
        EXPECT_FALSE(DecodeRoomEvent(p.data(), int(p.size()))) << type;
    }
    const Bytes p = EventPacket(21, {});
    EXPECT_FALSE(DecodeRoomEvent(p.data(), 11));
}

TEST(RoomEvents, UserListCountIsCutToTheRecordsPresent) {
    // 216 bytes: two whole 88-byte records plus 40 extra, so the count 9 given to EventPacket is
    // cut to 2 and the copy to 176 bytes.
    Bytes payload(2 * 88 + 40, 0x7A);  // two whole records and a part
    Poke<std::uint32_t>(payload, 0, 10);
    Poke<std::uint32_t>(payload, 88, 0);
    const Bytes p = EventPacket(10, payload, 3, 9);
    auto e = DecodeRoomEvent(p.data(), int(p.size()));
    ASSERT_TRUE(e);
    const auto* count = reinterpret_cast<const UserListCount*>(e->wParam);
    EXPECT_EQ(count->subType, 3u);
    EXPECT_EQ(count->itemCount, 2u);
    EXPECT_EQ(e->copySize, 2u * 88);
    // Each nickname's last byte is forced to 0.
    EXPECT_EQ(Copy(*e)[87], 0);
    EXPECT_EQ(Copy(*e)[86], 0x7A);
    EXPECT_EQ(Copy(*e)[175], 0);
}

TEST(RoomEvents, GiftSlotsCountCutToTheRecordsPresent) {
    // 162 bytes hold one 152-byte record, so the given count 4 becomes 1.
    const Bytes p = EventPacket(16, Bytes(152 + 10, 1), 0, 4);
    auto e = DecodeRoomEvent(p.data(), int(p.size()));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->wParam, 1u);
    EXPECT_EQ(e->copySize, 152u);
}

TEST(RoomEvents, ChatGetsATerminatorAndAnHonestLength) {
    Bytes payload(100, 0);
    Poke<std::uint16_t>(payload, 30, 500);  // claims more text than came
    payload.insert(payload.end(), {'h', 'i'});
    const Bytes p = EventPacket(19, payload);
    auto e = DecodeRoomEvent(p.data(), int(p.size()));
    ASSERT_TRUE(e);
    // Traced: the 100-byte head, the 2 bytes that came and an added terminator make 103, and
    // textLength is rewritten from 500 to 2.
    ASSERT_EQ(e->copySize, 103u);
    ChatRecord head;
    std::memcpy(&head, Copy(*e), sizeof head);
    EXPECT_EQ(head.textLength, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Copy(*e)) + 100), "hi");
}

// An event whose head ends in a 16-bit id count at countAt.
struct CountedCase {
    std::uint8_t type;
    std::size_t head;
    std::size_t countAt;
};

TEST(RoomEvents, IdCountsBeyondThePacketAreCut) {
    for (const CountedCase c : {CountedCase{40, 78, 76}, CountedCase{133, 23, 21}}) {
        // Room for three 4-byte ids plus two stray bytes; the claimed 1000 must shrink to 3 and
        // the partial id be left out, giving head + 12.
        Bytes payload(c.head + 3 * 4 + 2, 0);
        Poke<std::uint16_t>(payload, c.countAt, 1000);
        const Bytes p = EventPacket(c.type, payload);
        auto e = DecodeRoomEvent(p.data(), int(p.size()));
        ASSERT_TRUE(e) << int(c.type);
        EXPECT_EQ(e->copySize, c.head + 12) << int(c.type);
        std::uint16_t count;
        std::memcpy(&count, Copy(*e) + c.countAt, 2);
        EXPECT_EQ(count, 3) << int(c.type);
    }
}

TEST(RoomEvents, MicQueueCountCutAndNegativeTakenAsNone) {
    // A 16-bit signed count at offset 0, then 4-byte ids; 50 claimed with two ids present gives
    // wParam 2 and 8 copied bytes.
    Bytes payload;
    Poke<std::int16_t>(payload, 0, 50);
    Poke<std::uint32_t>(payload, 2, 7);
    Poke<std::uint32_t>(payload, 6, 8);
    Bytes p = EventPacket(108, payload);
    auto e = DecodeRoomEvent(p.data(), int(p.size()));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->wParam, 2u);
    EXPECT_EQ(e->copySize, 8u);
    // A negative count is taken as no ids.
    Poke<std::int16_t>(payload, 0, -3);
    p = EventPacket(108, payload);
    e = DecodeRoomEvent(p.data(), int(p.size()));
    EXPECT_EQ(e->wParam, 0u);
}

// An event whose head of size head holds a 16-bit signed text length at lengthAt, with the text
// following the head.
struct TextCase {
    std::uint8_t type;
    std::size_t head;
    std::size_t lengthAt;
};

TEST(RoomEvents, LengthTextsStayInsideAndEndInZero) {
    for (const TextCase c : {TextCase{80, 12, 8}, TextCase{128, 12, 8}, TextCase{130, 12, 8}, TextCase{189, 4, 2}}) {
        for (const int claimed : {5, 300, -2}) {
            Bytes payload(c.head, 0);
            Poke<std::int16_t>(payload, c.lengthAt, std::int16_t(claimed));
            payload.insert(payload.end(), {'a', 'b', 'c', 'd', 'e', 'f', 'g'});
            const Bytes p = EventPacket(c.type, payload);
            auto e = DecodeRoomEvent(p.data(), int(p.size()));
            ASSERT_TRUE(e);
            // Traced: 5 keeps five text bytes, 300 is cut to the 7 present, -2 gives none; in each
            // case the last copied byte is forced to 0, so with 5 claimed the 'e' reads 0.
            const std::size_t text = claimed < 0 ? 0 : std::min(claimed, 7);
            EXPECT_EQ(e->copySize, c.head + text) << int(c.type) << " " << claimed;
            EXPECT_EQ(Copy(*e)[e->copySize - 1], 0);
        }
    }
}

TEST(RoomEvents, WholePacketAndPayloadCopies) {
    const Bytes join = EventPacket(6, Bytes(300, 3));
    auto e = DecodeRoomEvent(join.data(), int(join.size()));
    ASSERT_TRUE(e);
    // For type 6 wParam is the payload size and the copy is the payload after the 12-byte header.
    EXPECT_EQ(e->wParam, 300u);
    EXPECT_EQ(0, std::memcmp(Copy(*e), join.data() + 12, 300));
    const Bytes fav = EventPacket(95, Bytes(8, 1));
    e = DecodeRoomEvent(fav.data(), int(fav.size()));
    // Type 95 instead copies the whole packet, header included.
    EXPECT_EQ(0, std::memcmp(Copy(*e), fav.data(), fav.size()));
}

}  // namespace
}  // namespace zv::testing
