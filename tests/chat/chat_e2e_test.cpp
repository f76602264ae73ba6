// Two clients in one room of the reference room server on loopback, each with
// a real room window and its chat: they chat, whisper and send emotions to
// each other, and the simulated users' chat floods in.
#include <gtest/gtest.h>

#include "config/global_config.h"
#include "config/tables/client_data.h"
#include "net/caccclient_socket.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/test_loop.h"
#include "room/room_messages.h"
#include "room/room_relay.h"
#include "room/window/wnd_room.h"
#include "tests/app/devserver_process.h"

namespace zv::testing {
namespace {

// The room both clients join. The second test's room_load config names the same number, so its
// flood lands in this room.
constexpr std::uint32_t kRoom = 1001;

// The tables every client needs, loaded once per test and handed to each ChatClient by const
// reference. The program directory comes from the ZV_PROGRAM_DIR environment variable.
struct Deployment {
    GlobalConfig config;
    ClientData data;
    CTextInfoMgr texts;
    Deployment() {
        // The paths must be set first: LoadClientData and the text load both read their
        // directories from config.
        SetProgramPaths(config, std::filesystem::path(std::getenv("ZV_PROGRAM_DIR")) / "zorvik");
        LoadClientData(data, config);
        texts.Load(config.DataDirectory());
    }
};

// One client: the room connection, the main frame's relay and a room window.
class ChatClient final : public IWindowProc {
public:
    // Members are built in declaration order, so dialogs, env, join and handler exist before room
    // takes references to them. frame is declared last, so the window that routes the loop's
    // messages to OnMessage is created once the socket, handler and relay are ready.
    ChatClient(TestLoop& loop, const Deployment& d, std::uint32_t user, const char* password)
        : loop_(loop),
          room(RoomEnv{loop, dialogs, handler, join, d.data.levels, d.data.privileges, d.data.families, d.data.platforms, d.texts, env,
                       d.config}) {
        // The join parameters are filled before Connect. The handler keeps a reference to join and
        // reads them when it sends the join request.
        join.userId = user;
        join.roomId = kRoom;
        std::strncpy(join.loginPassword.data(), password, 31);
        // Socket events go to the handler, the relay forwards room traffic to this window, and the
        // handler asks the relay whether the room is open.
        socket.SetHandler(&handler);
        relay.SetRoomWindow(&room);
        handler.SetMainFrame(frame);
        handler.SetRoomOpen([this] { return relay.RoomOpen(); });
        room.Create();
        room.Reset();
    }
    // Closing the socket first stops further events reaching the handler and room while the
    // members are being destroyed.
    ~ChatClient() { socket.Close(); }

    // The relay gets each message first and swallows what it handles. Raw socket events are then
    // passed to the socket. Once connected, the client check is sent before the join request, in
    // that order.
    LResult OnMessage(unsigned msg, WParam w, LParam l) override {
        if (relay.OnMessage(msg, w, l)) return 0;
        if (msg == UM_ROOM_SOCKET_EVENT) return socket.OnSocketEvent(w, l);
        if (msg == UM_ROOM_CONNECTED) {
            handler.SendClientCheck();
            handler.SendJoinRoom();
        }
        return 0;
    }
    // Socket events are posted to this client's frame window as UM_ROOM_SOCKET_EVENT, which
    // OnMessage hands back to the socket.
    void Connect(std::uint16_t port) { socket.Connect(frame, "127.0.0.1", port, UM_ROOM_SOCKET_EVENT); }
    // Joined only once the server has set the own user to this id and that user also appears in
    // the room's user list.
    bool Joined() { return room.users().Own().userId == join.userId && room.users().Find(join.userId); }
    // The lines in `view` that hold `text`.
    int Lines(int view, const std::u16string& text) {
        int n = 0;
        // Each bool adds 0 or 1, so n counts the lines that are in the view and contain the text.
        for (const RoomLine& l : room.lines().Lines()) n += l.view == view && l.html.find(text) != std::u16string::npos;
        return n;
    }

    TestLoop& loop_;
    ScriptedDialogs dialogs;
    UserEnv env;
    JoinParams join;
    CACCClientSocket socket{loop_};
    CRoomSvrClientHandler handler{loop_, socket, join};
    RoomRelay relay{join};
    CWndRoom room;
    WindowId frame = loop_.CreateWindow(*this);
};

// Both clients join the same room from different ports of one server. Each must see the other's
// public line and whisper, with emotion codes such as "/:04" turned into pictures from the
// Emotions folder.
TEST(ChatEndToEnd, TwoClientsChatWhisperAndSendEmotions) {
    // The extra config makes the server's simulated users talk every 0.02 seconds, which is what
    // the waits below rely on.
    DevServer server("normal", "0.0.1.20", {}, R"("room_sim_interval": 0.02)");
    ASSERT_NE(server.roomPort(0), 0);
    TestLoop loop;
    Deployment d;
    ChatClient first(loop, d, 10001, "zorvik123");
    ChatClient second(loop, d, 10002, "summer2026");
    first.Connect(server.roomPort(0));
    second.Connect(server.roomPort(1));
    // Waits until each client has joined and the first also lists the second, so the public line
    // and the whisper below have a listed target.
    ASSERT_TRUE(loop.RunUntil([&] { return first.Joined() && second.Joined() && first.room.users().Find(10002); }));

    // The simulated users' chat arrives with their emotions as pictures.
    ASSERT_TRUE(loop.RunUntil([&] { return first.Lines(kPublicView, u"/Emotions/") >= 3; }, 15000));

    // Public (not private) to target 0. The text is converted to the code page before sending, as
    // the sender expects.
    ASSERT_EQ(first.room.chat().sender().SendChat(ChatKind::Normal, false, 0, ToCodePage(u"大家好/:04")), kChatSent);
    ASSERT_TRUE(loop.RunUntil([&] { return second.Lines(kPublicView, u"大家好<IMG") == 1; }));
    EXPECT_EQ(second.Lines(kPublicView, u"Emotions/se.png"), 1);
    // The sender's own line is rendered locally once. It appears in the private view and is not
    // duplicated when the server relays it back.
    EXPECT_EQ(first.Lines(kPrivateView, u"大家好"), 1) << "the own line once, in the private view";

    // A whisper from the second client to user 10001, the first client.
    ASSERT_EQ(second.room.chat().sender().SendChat(ChatKind::Normal, true, 10001, ToCodePage(u"悄悄告诉你/:21")),
              kChatSent);
    ASSERT_TRUE(loop.RunUntil([&] { return first.Lines(kPrivateView, u"悄悄告诉你") == 1; }));
    // The emotion picture's src is a file URL under the chat context's folder, so the expectation
    // is built from that folder.
    EXPECT_EQ(first.Lines(kPrivateView, u"悄悄告诉你<IMG src=\"file://" + first.room.chat().context().folder +
                                            u"/Emotions/xin.png\""),
              1);
    // A whisper to the own user appears only in the private view.
    EXPECT_EQ(first.Lines(kPublicView, u"悄悄告诉你"), 0);

    ASSERT_TRUE(loop.RunUntil([&] { return first.room.lines().Lines().size() >= 40; }, 15000))
        << "the simulated users keep talking";
}

TEST(ChatEndToEnd, ASimulatedUsersFloodIsShownAndTheRoomKeepsOnlyItsLatestLines) {
    // Forty simulated users chat at the given rate in room 1001, so the flood arrives far faster
    // than in the first test.
    DevServer server("normal", "0.0.1.20", {},
                     R"("room_sim_interval": 0, "room_load": {"room": 1001, "users": 40, "chat_rate": 400})");
    ASSERT_NE(server.roomPort(0), 0);
    TestLoop loop;
    Deployment d;
    ChatClient client(loop, d, 10001, "zorvik123");
    client.Connect(server.roomPort(0));
    ASSERT_TRUE(loop.RunUntil([&] { return client.Joined(); }));
    int shown = 0;
    // onLine sees every line as it is added, including those the room later drops, so shown counts
    // all flood lines while Lines() holds only the kept ones.
    client.room.lines().onLine = [&](const RoomLine& line) {
        shown += line.view == kPublicView && line.html.find(u"刷屏测试") != std::u16string::npos;
    };
    ASSERT_TRUE(loop.RunUntil([&] { return shown >= 800; }, 15000)) << shown;
    // After at least 800 flood lines, the room still holds no more than RoomLines::kKept, so older
    // lines were dropped.
    EXPECT_LE(client.room.lines().Lines().size(), RoomLines::kKept);
    EXPECT_GE(client.Lines(kPublicView, u"Emotions/"), 50) << "every fourth flood line carries a picture";
}

}  // namespace
}  // namespace zv::testing
