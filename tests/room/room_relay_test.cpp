// The handler's OnPacket and the main frame's relay together: refusals,
// synchronous and posted events, what the main frame keeps itself, and what
// reaches the room window.
#include <gtest/gtest.h>

#include "net/caccclient_socket.h"
#include "net/reassembly_buffer.h"
#include "platform/test_loop.h"
#include "room/room_messages.h"
#include "room/room_relay.h"
#include "room/room_svr_client_handler.h"
#include "room/room_window_standin.h"
#include "room/server_error_text.h"
#include "tests/room/relay_frame.h"
#include "tests/room/room_wire.h"

namespace zv::testing {
namespace {

// Checks CRoomSvrClientHandler::OnPacket together with RoomRelay, which receives the handler's
// events through a test window built on RelayFrame and hands them to a RoomWindowStandIn that
// records every call. OnPacket refuses a packet (returns -1) if the room is not open or if the
// length is wrong. It quietly drops unknown or short events and posts the rest, except a server
// error, which reaches the room before OnPacket returns. Deliver runs the loop after each packet
// so that posted events arrive. Some events stay in the relay itself: the join marks, the channel
// table and account updates.
class RoomRelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        relay.SetRoomWindow(&room);
        handler.SetMainFrame(frameWindow);
        handler.SetRoomOpen([this] { return relay.RoomOpen(); });
    }
    int Deliver(const Bytes& p) {
        const int r = handler.OnPacket(p.data(), int(p.size()), socket);
        loop.RunPending();
        return r;
    }

    TestLoop loop;
    JoinParams join;
    CACCClientSocket socket{loop};
    CRoomSvrClientHandler handler{loop, socket, join};
    RoomRelay relay{join};
    RoomWindowStandIn room;
    RelayFrame frame{relay};
    WindowId frameWindow = loop.CreateWindow(frame);
};

// A chat payload keeps a u32 at 12 and the text length as a u16 at 30, and its text starts at
// offset 100. The test at 143 reads the relayed copy's text from that same offset.
Bytes ChatPayload(const std::string& text) {
    Bytes payload(100, 0);
    Poke<std::uint32_t>(payload, 12, 4242);
    Poke<std::uint16_t>(payload, 30, std::uint16_t(text.size()));
    payload.insert(payload.end(), text.begin(), text.end());
    return payload;
}

// Each refusal condition is tried alone: not in the room, the room not open, a header length one
// more than the bytes given, and 11 bytes, which is fewer than the 12-byte header.
TEST_F(RoomRelayTest, RefusesWithoutAnOpenRoomOrWithAWrongLength) {
    const Bytes chat = EventPacket(19, ChatPayload("hi"));
    room.inRoom = false;
    EXPECT_EQ(Deliver(chat), -1);
    room.inRoom = true;
    room.open = false;
    EXPECT_EQ(Deliver(chat), -1);
    room.open = true;
    Bytes wrong = chat;
    Poke<std::int32_t>(wrong, 0, std::int32_t(chat.size() + 1));
    EXPECT_EQ(Deliver(wrong), -1);
    EXPECT_EQ(handler.OnPacket(chat.data(), 11, socket), -1);
    EXPECT_TRUE(room.received.empty());
}

// A user record is 88 bytes, so a payload of 87 bytes is dropped. Dropped packets still return 0,
// and only the chat that follows reaches the room.
TEST_F(RoomRelayTest, DroppedPacketsLeaveTheNextOneReadable) {
    EXPECT_EQ(Deliver(EventPacket(99, Bytes(40, 1))), 0);   // unknown type
    EXPECT_EQ(Deliver(EventPacket(11, Bytes(87, 1))), 0);   // one byte short of a user
    EXPECT_EQ(Deliver(EventPacket(19, ChatPayload("hello"))), 0);
    const auto chats = room.With(RW_CHAT);
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(room.received.size(), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chats[0]->bytes.data()) + 100), "hello");
}

// The reassembly buffer consumes all 40 bytes of a packet whose length field is 0, -1 or 4097 and
// keeps nothing, so the chat fed next is parsed from its own header. All three chats get through.
TEST_F(RoomRelayTest, BadLengthsAreDroppedAndTheNextPacketIsRead) {
    ReassemblyBuffer buffer;
    auto deliver = [this](const std::uint8_t* p, int n) { return handler.OnPacket(p, n, socket); };
    for (const std::int32_t length : {0, -1, 4097}) {
        Bytes bad(40, 0x55);
        Poke<std::int32_t>(bad, 0, length);
        EXPECT_EQ(buffer.Feed(bad.data(), int(bad.size()), deliver), int(bad.size())) << length;
        EXPECT_EQ(buffer.fill(), 0) << length;  // dropped, the connection stays
        const Bytes good = EventPacket(19, ChatPayload("after " + std::to_string(length)));
        EXPECT_EQ(buffer.Feed(good.data(), int(good.size()), deliver), int(good.size()));
        loop.RunPending();
    }
    EXPECT_EQ(room.With(RW_CHAT).size(), 3u);
    // Shorter than a header: refused, which ends the connection through its receive error.
    Bytes tiny(11, 0);
    Poke<std::int32_t>(tiny, 0, 11);
    EXPECT_EQ(buffer.Feed(tiny.data(), int(tiny.size()), deliver), -1);
    // Five bytes whose length field is 1, shorter than a header, are also refused.
    Bytes one{1, 0, 0, 0, 0};
    EXPECT_EQ(buffer.Feed(one.data(), int(one.size()), deliver), -1);
}

// 0x10000 + 503 arrives as code 503 to the room. It is delivered during OnPacket itself and sets
// both joinRefused and leftRoomMark, and while those are set, a removal (type 15) does not reach
// the room.
TEST_F(RoomRelayTest, ServerErrorIsSentAtOnceAndHoldsBackRemovals) {
    Bytes code;
    Poke<std::uint32_t>(code, 0, 0x10000 + 503);
    EXPECT_EQ(handler.OnPacket(EventPacket(5, code).data(), 16, socket), 0);  // no loop run needed
    EXPECT_EQ(room.serverErrors, std::vector<std::uint16_t>{503});
    EXPECT_TRUE(relay.joinRefused && relay.leftRoomMark);
    EXPECT_EQ(ServerErrorText(0x10000 + 503), u"房间的密码错误！(ROOMPWD_ERROR)");
    EXPECT_TRUE(ServerErrorText(777).empty());

    Deliver(EventPacket(15, Bytes(16, 0)));
    EXPECT_TRUE(room.With(RW_USER_REMOVED).empty());

    // The join reply carries own id 555 at 0, room 1001 at 4 and channel 2 at 280. Handling it
    // clears both marks, stores the ids and posts RW_JOINED, whose wParam is the payload size,
    // 290.
    Bytes reply(290, 0);
    Poke<std::uint32_t>(reply, 0, 555);  // own id
    Poke<std::uint32_t>(reply, 4, 1001);
    reply[280] = 2;  // own channel
    const Bytes joinPacket = EventPacket(6, reply);
    Deliver(joinPacket);
    EXPECT_FALSE(relay.joinRefused || relay.leftRoomMark);
    EXPECT_EQ(join.ownId, 555u);
    EXPECT_EQ(relay.ownChannel, 2u);
    const auto joined = room.With(RW_JOINED);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0]->wParam, 290u);

    // With the marks cleared, the same removal now reaches the room.
    Deliver(EventPacket(15, Bytes(16, 0)));
    EXPECT_EQ(room.With(RW_USER_REMOVED).size(), 1u);
}

TEST_F(RoomRelayTest, EveryRelayedEventReachesItsRoomOperation) {
    Bytes users(2 * 88, 0);
    Poke<std::uint32_t>(users, 0, 10);
    // A user list with a count of 2 reaches the room as one copy of 2 × 88 bytes.
    Deliver(EventPacket(10, users, 0, 2));
    Deliver(EventPacket(62, Bytes(20, 0)));
    Deliver(EventPacket(95, Bytes(8, 0)));
    Deliver(EventPacket(21, {}));
    const auto list = room.With(RW_USER_LIST);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->bytes.size(), 2u * 88);
    EXPECT_EQ(room.With(RW_MIC_CHANGED).size(), 1u);
    EXPECT_EQ(room.With(RW_FAVOURITE).size(), 1u);
    EXPECT_EQ(room.With(RW_EVENT21).size(), 1u);
}

// Two events are posted while the room is open, but the room closes before the loop runs. Neither
// reaches the room, and the relay frees their copies.
TEST_F(RoomRelayTest, CopiesAreFreedWhenTheRoomWindowWentAway) {
    Deliver(EventPacket(19, ChatPayload("x")));
    room.received.clear();
    // Posted while open, relayed after the window lost its native window.
    handler.OnPacket(EventPacket(10, Bytes(88, 0), 0, 1).data(), 100, socket);
    handler.OnPacket(EventPacket(19, ChatPayload("y")).data(), 113, socket);
    room.open = false;
    loop.RunPending();
    EXPECT_TRUE(room.received.empty());  // and the sanitizer sees no leak
}

// Builds a channel operation (type 215) of size bytes in total, carrying the operation character,
// a u32 channel id at payload offset 0 and the name at offset 4.
Bytes ChannelPacket(char op, std::uint32_t id, const std::string& name, std::size_t size = 80) {
    Bytes payload(size - 12, 0);
    Poke<std::uint32_t>(payload, 0, id);
    std::copy(name.begin(), name.end(), payload.begin() + 4);
    return EventPacket(215, payload, std::uint8_t(op));
}

TEST_F(RoomRelayTest, ChannelListOperations) {
    // A full list is 1412 bytes, so the payload is 1400. It holds twenty u32 ids from 0, 32-byte
    // names from 80, and signed icon-kind bytes from 1380, so 0xFE is read as -2. It adds twenty
    // rows and does one layout.
    Bytes full(1412 - 12, 0);
    for (std::uint32_t i = 0; i < 20; ++i) {
        Poke<std::uint32_t>(full, 4 * i, 100 + i);
        full[80 + 32 * i] = 'a' + char(i);
        full[1380 + i] = 0xFE;  // icon kind -2
    }
    Deliver(EventPacket(215, full, '7'));
    EXPECT_EQ(relay.channels.entries()[19].channelId, 119u);
    EXPECT_EQ(relay.channels.entries()[3].iconKind, -2);
    EXPECT_EQ(room.With(RW_ADD_CHANNEL_ROW).size(), 20u);
    EXPECT_EQ(room.channelLayouts, 1);

    // With all twenty slots taken, an add finds no room, but removing 105 frees slot 5, and the
    // next add of 500 takes that slot.
    Deliver(ChannelPacket('4', 500, "new"));  // no free slot: dropped, rows rebuilt
    EXPECT_EQ(relay.channels.Find(500), nullptr);
    Deliver(ChannelPacket('5', 105, ""));
    Deliver(ChannelPacket('4', 500, "new"));
    ASSERT_NE(relay.channels.Find(500), nullptr);
    EXPECT_STREQ(relay.channels.entries()[5].channelName, "new");
    Deliver(ChannelPacket('6', 500, "renamed"));
    EXPECT_STREQ(relay.channels.Find(500)->channelName, "renamed");
    EXPECT_EQ(room.channelNameRefreshes, 3);

    const int layouts = room.channelLayouts;
    // A list one byte short of 1412 and an unknown operation are both ignored without a new
    // layout.
    Deliver(EventPacket(215, Bytes(1411 - 12, 0), '7'));  // wrong length
    Deliver(ChannelPacket('9', 1, "x"));                  // unknown operation
    EXPECT_EQ(room.channelLayouts, layouts);

    // A zero first id empties the table, which still counts as one more layout.
    Deliver(EventPacket(215, Bytes(1400, 0), '7'));  // first id 0: the list becomes empty
    EXPECT_EQ(relay.channels.entries()[0].channelId, 0u);
    EXPECT_EQ(room.channelLayouts, layouts + 1);
}

TEST_F(RoomRelayTest, NotificationsAndTheChannelManagerList) {
    // The invitation is four u32 fields: from 777, to 555, room 1001, channel 2. The answer is the
    // same record plus a refused byte at 16. The gift notice keeps its gift id at 20.
    Bytes invite;
    Poke<std::uint32_t>(invite, 0, 777);
    Poke<std::uint32_t>(invite, 4, 555);
    Poke<std::uint32_t>(invite, 8, 1001);
    Poke<std::uint32_t>(invite, 12, 2);
    Deliver(EventPacket(230, invite));
    ASSERT_EQ(room.invitations.size(), 1u);
    EXPECT_EQ(room.invitations[0].channelId, 2u);
    invite.resize(20, 0);
    invite[16] = 1;
    Deliver(EventPacket(231, invite));
    ASSERT_EQ(room.answers.size(), 1u);
    EXPECT_EQ(room.answers[0].refused, 1);
    Bytes gift(152, 0);
    Poke<std::uint32_t>(gift, 20, 12);
    Deliver(EventPacket(229, gift));
    ASSERT_EQ(room.giftNotices.size(), 1u);
    EXPECT_EQ(room.giftNotices[0].giftId, 12u);

    // The channel manager list keeps a u16 count at 76 and ids from 78. It claims nine, but only
    // eight bytes follow, so the list is cut to ids 31 and 32.
    Bytes managers(78 + 8, 0);
    Poke<std::uint16_t>(managers, 76, 9);  // claims nine, two came
    Poke<std::uint32_t>(managers, 78, 31);
    Poke<std::uint32_t>(managers, 82, 32);
    Deliver(EventPacket(215, managers, '8'));
    EXPECT_EQ(room.channelManagers, (std::vector<std::uint32_t>{31, 32}));
}

// Type 233 goes to the relay's onAccountUpdate callback and not to the room.
TEST_F(RoomRelayTest, AccountUpdateGoesToTheMainFrame) {
    AccountUpdate seen{};
    relay.onAccountUpdate = [&seen](const AccountUpdate& a) { seen = a; };
    Bytes account(115, 0);
    Poke<std::uint32_t>(account, 0, 555);
    Poke<std::uint32_t>(account, 4, 1040);
    Deliver(EventPacket(233, account));
    EXPECT_EQ(seen.ownId, 555u);
    EXPECT_EQ(seen.level, 1040u);
    EXPECT_TRUE(room.received.empty());
}

}  // namespace
}  // namespace zv::testing
