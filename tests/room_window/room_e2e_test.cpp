// Two clients in one room of the reference room server, each with its real
// main frame, lobby and room window on one deterministic loop, entering by
// the site's room link: each sees the other arrive, one leaves and the other
// gets the leave line, and a connection the server drops comes back by itself.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/app_context.h"
#include "app/main_frm.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/test_loop.h"
#include "room/room_messages.h"
#include "tests/app/devserver_process.h"

namespace zv::testing {
namespace {

constexpr std::uint32_t kRoom = 1001;

// One client: its program folder, context and main frame, as a login leaves them.
struct Client {
    Client(TestLoop& loop, std::uint32_t id, const char* password, const char* nickUtf8) {
        std::filesystem::create_directories(dir.path() / "data");
        app = std::make_unique<AppContext>(loop, dialogs);
        SetProgramPaths(app->config, dir.path() / "zorvik");
        // The deployment's tables and texts; the per-user files stay in the temporary folder.
        if (const char* program = std::getenv("ZV_PROGRAM_DIR")) {
            GlobalConfig deployed;
            SetProgramPaths(deployed, std::filesystem::path(program) / "zorvik");
            LoadClientData(app->data, deployed);
            app->textInfo.Load(deployed.DataDirectory());
        }
        app->EnsureMainFrame();
        app->roomEntryUser.userId = id;
        app->roomEntryUser.level = 1;
        app->roomEntryUser.nickname = ToCodePage(Utf8ToWide(nickUtf8));
        std::strncpy(app->roomEntryUser.loginPassword.data(), password, 31);
    }
    ~Client() {
        app->roomSocket.Close();
        app.reset();
    }

    // A click on the room's link as the site's room list writes it: both network lines.
    bool ClickRoom(const DevServer& server) {
        const std::u16string link = u"tryroom://" + Utf8ToWide(std::to_string(kRoom)) + u";127.0.0.1:" +
                                    Utf8ToWide(std::to_string(server.roomPort(0))) + u";127.0.0.1:" +
                                    Utf8ToWide(std::to_string(server.roomPort(1))) + u";1";
        return frame().lobby().OnBeforeNavigate(link, u"");
    }
    CMainFrm& frame() { return *app->mainFrm; }
    CWndRoom& room() { return frame().room(); }
    bool Lists(std::uint32_t id) {
        for (const ListRow& row : room().userList().GetTab(kTabAll).rows)
            if (row.user && row.id == id) return true;
        return false;
    }
    bool HasLine(const std::u16string& part) {
        for (const RoomLine& line : room().lines().Lines())
            if (line.html.find(part) != std::u16string::npos) return true;
        return false;
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<AppContext> app;
};

TEST(RoomWindowEndToEnd, TwoClientsMeetLeaveAndReconnect) {
    DevServer server("normal", "0.0.1.20", {}, R"("room_sim_interval": 0)");
    ASSERT_NE(server.roomPort(0), 0);
    TestLoop loop;
    Client first(loop, 10001, "zorvik123", "星河漫步");
    Client second(loop, 10002, "summer2026", "夏日微风");

    ASSERT_TRUE(first.ClickRoom(server));
    EXPECT_TRUE(first.frame().lobby().State().waitVisible);
    ASSERT_TRUE(loop.RunUntil([&] { return first.room().State().joined && first.Lists(10001); }));
    EXPECT_EQ(first.frame().State().displayMode, 2);
    EXPECT_FALSE(first.frame().lobby().State().waitVisible);
    EXPECT_EQ(first.room().State().caption, u"(10001)星河漫步 欢迎来到【(星光音乐厅)1001】");

    ASSERT_TRUE(second.ClickRoom(server));
    ASSERT_TRUE(loop.RunUntil([&] { return second.Lists(10001) && second.Lists(10002); }));
    ASSERT_TRUE(loop.RunUntil([&] { return first.Lists(10002); })) << "the first sees the second arrive";

    loop.Send(first.frame().Window(), UM_LEAVE_ROOM, 0, 0);
    EXPECT_EQ(first.frame().State().displayMode, 1);
    ASSERT_TRUE(loop.RunUntil([&] { return !second.Lists(10001); }));
    // The first is on the room's special list (level 1808), whose row names an icon.
    EXPECT_TRUE(second.HasLine(u"星河漫步 离开了房间"));
}

TEST(RoomWindowEndToEnd, ADroppedConnectionComesBackByItself) {
    DevServer server("normal", "0.0.1.20", {}, R"("room_sim_interval": 0, "room_fault": "drop", "room_fault_delay": 0.3)");
    ASSERT_NE(server.roomPort(0), 0);
    TestLoop loop;
    Client client(loop, 10001, "zorvik123", "星河漫步");
    ASSERT_TRUE(client.ClickRoom(server));
    ASSERT_TRUE(loop.RunUntil([&] { return client.room().State().joined; }));
    ASSERT_TRUE(loop.RunUntil([&] { return client.room().State().roomState == kRoomReconnecting; }));
    loop.Advance(2000);  // the first reconnect attempt
    ASSERT_TRUE(loop.RunUntil([&] {
        return client.room().State().roomState == kRoomActive && client.Lists(10001);
    })) << "rejoined with the list rebuilt";
    EXPECT_EQ(client.frame().State().displayMode, 2);
    EXPECT_TRUE(client.dialogs.shown.empty());
}

}  // namespace
}  // namespace zv::testing
