// The real room handler and relay against the reference room server on
// loopback: join, the user list, chat from a simulated user and from another
// connection, leaving.
#include <gtest/gtest.h>

#include "net/caccclient_socket.h"
#include "platform/code_page.h"
#include "platform/test_loop.h"
#include "room/room_events.h"
#include "room/room_messages.h"
#include "room/room_relay.h"
#include "room/room_svr_client_handler.h"
#include "room/room_window_standin.h"
#include "tests/app/devserver_process.h"

namespace zv::testing {
namespace {

// Sender ids at or above kFirstSimulatedId are counted as the server's simulated users.
constexpr std::uint32_t kRoom = 1001;
constexpr std::uint32_t kFirstSimulatedId = 80000000;

// One client's room connection: socket, handler, the main frame's relay and
// the stand-in room window, with the frame sending the join once connected.
class RoomClient final : public IWindowProc {
public:
    // Wiring: socket events go to the handler, the relay is given the room window object, and the
    // handler reports to frame and asks the relay whether the room is open.
    RoomClient(TestLoop& loop, std::uint32_t user, const char* password) : loop_(loop) {
        join.userId = user;
        join.roomId = kRoom;
        // At most 31 characters are copied into the password field.
        std::strncpy(join.loginPassword.data(), password, 31);
        socket.SetHandler(&handler);
        relay.SetRoomWindow(&room);
        handler.SetMainFrame(frame);
        handler.SetRoomOpen([this] { return relay.RoomOpen(); });
    }
    // Closes the socket before the members it uses are destroyed.
    ~RoomClient() { socket.Close(); }

    // The relay sees each message first; on connection the client check goes out before the join,
    // and whatever the relay did not take, the connect notice included, is kept in notices.
    LResult OnMessage(unsigned msg, WParam w, LParam l) override {
        if (relay.OnMessage(msg, w, l)) return 0;
        if (msg == UM_ROOM_SOCKET_EVENT) return socket.OnSocketEvent(w, l);
        if (msg == UM_ROOM_CONNECTED) {
            handler.SendClientCheck();
            handler.SendJoinRoom();
        }
        notices.push_back(msg);
        return 0;
    }
    void Connect(std::uint16_t port) { socket.Connect(frame, "127.0.0.1", port, UM_ROOM_SOCKET_EVENT); }

    // Chat lines the room window got: sender id and text.
    std::vector<std::pair<std::uint32_t, std::string>> Chats() const {
        std::vector<std::pair<std::uint32_t, std::string>> lines;
        // Each chat record starts with a ChatRecord head, with the zero-terminated text at offset
        // 100.
        for (const auto* r : room.With(RW_CHAT)) {
            ChatRecord head;
            std::memcpy(&head, r->bytes.data(), sizeof head);
            lines.emplace_back(head.senderId, std::string(reinterpret_cast<const char*>(r->bytes.data()) + 100));
        }
        return lines;
    }
    bool ListComplete() const {
        // A record whose first four bytes are all zero marks the end of the list.
        for (const auto* r : room.With(RW_USER_LIST))
            for (std::size_t at = 0; at + sizeof(RoomUserRecord) <= r->bytes.size(); at += sizeof(RoomUserRecord))
                if (r->bytes[at] == 0 && r->bytes[at + 1] == 0 && r->bytes[at + 2] == 0 && r->bytes[at + 3] == 0)
                    return true;
        return false;
    }

    // Declaration order is construction order: socket, handler and relay are built from loop_ and
    // join above them, and frame registers this window last.
    TestLoop& loop_;
    JoinParams join;
    CACCClientSocket socket{loop_};
    CRoomSvrClientHandler handler{loop_, socket, join};
    RoomRelay relay{join};
    RoomWindowStandIn room;
    WindowId frame = loop_.CreateWindow(*this);
    std::vector<unsigned> notices;
};

TEST(RoomEndToEnd, JoinListChatAndLeave) {
    DevServer server("normal", "0.0.1.20", {}, R"("room_sim_interval": 0.05)");
    ASSERT_NE(server.roomPort(0), 0);
    TestLoop loop;
    RoomClient first(loop, 10001, "zorvik123");
    first.Connect(server.roomPort(0));
    ASSERT_TRUE(loop.RunUntil([&] { return !first.room.With(RW_JOINED).empty() && first.ListComplete(); }));
    EXPECT_EQ(first.join.ownId, 10001u);
    EXPECT_NE(first.relay.channels.Find(2), nullptr);  // the room's second channel, "包厢"
    ASSERT_TRUE(loop.RunUntil([&] {
        for (const auto& [sender, text] : first.Chats())
            if (sender >= kFirstSimulatedId && !text.empty()) return true;
        return false;
    }));

    RoomClient second(loop, 10002, "summer2026");
    second.Connect(server.roomPort(1));  // the other network line, the same room
    ASSERT_TRUE(loop.RunUntil([&] { return second.ListComplete(); }));
    // The first client must see the second one enter.
    ASSERT_TRUE(loop.RunUntil([&] { return !first.room.With(RW_USER_ENTERED).empty(); }));

    ChatRecord head{};
    head.roomId = kRoom;
    head.senderId = 10001;
    // Chat text travels in the client code page, so the receiver compares raw bytes.
    const std::string text = ToCodePage(u"你好，第二位");
    first.handler.SendChatMessage(head, text);
    ASSERT_TRUE(loop.RunUntil([&] {
        for (const auto& [sender, line] : second.Chats())
            if (sender == 10001 && line == text) return true;
        return false;
    }));

    first.handler.SendRemoveUser(first.join.ownId);
    ASSERT_TRUE(loop.RunUntil([&] {
        for (const auto* r : second.room.With(RW_USER_REMOVED)) {
            std::uint32_t target;
            // The removed user's id sits at byte 8 of the record.
            std::memcpy(&target, r->bytes.data() + 8, 4);
            if (target == 10001) return true;
        }
        return false;
    }));
}

}  // namespace
}  // namespace zv::testing
