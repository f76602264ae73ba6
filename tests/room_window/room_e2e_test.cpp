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
#include "tests/room_window/room_client.h"

namespace zv::testing {
namespace {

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
