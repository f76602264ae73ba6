// Room links and the auto-join list: the parsing table as the site writes them.
#include <gtest/gtest.h>

#include <fstream>

#include "lobby/auto_join_list.h"
#include "lobby/lobby_link.h"
#include "tests/app/app_fixture.h"

namespace zv {
namespace {

struct LinkCase {
    const char* text;
    bool valid;
    std::uint32_t room = 0;
    std::uint32_t layout = 1;
    std::uint32_t platform = 0;
    const char* servers[4] = {};
};

std::string Server(const ServerAddress& s) { return s.Empty() ? "" : std::string(s.host) + ":" + std::to_string(s.port); }

TEST(RoomLink, ParsingTable) {
    const LinkCase cases[] = {
        {"1001;127.0.0.1:7101;127.0.0.1:7102", true, 1001, 1, 0, {"127.0.0.1:7101", "127.0.0.1:7102"}},
        {"1001;a:1;b:2;;2;3", true, 1001, 2, 8, {"a:1", "b:2"}},  // empty part 3 moves the layout to part 4
        {"1001;a:1;b:2;192.168.10.1:7103;10.0.0.9:7104;3;4", true, 1001, 3, 9,
         {"a:1", "b:2", "192.168.10.1:7103", "10.0.0.9:7104"}},  // a long part 3 is the third server
        {"1001;a:1;b:2;192.168.10.1:7103;10.0.0.9:7104;;2;1", true, 1001, 2, 6,
         {"a:1", "b:2", "192.168.10.1:7103", "10.0.0.9:7104"}},  // empty part 5 moves the layout to part 6
        {"1001;a:1;b:2;192.168.10.1:7103", true, 1001, 1, 0, {"a:1", "b:2", "192.168.10.1:7103"}},
        {"1001;a:1;b:2;7", true, 1001, 3, 0, {"a:1", "b:2"}},   // layout 7 becomes 3
        {"1001;a:1;b:2;0", true, 1001, 1, 0, {"a:1", "b:2"}},   // layout 0 becomes 1
        {"1001;a:1;b:2;2;0", true, 1001, 2, 5, {"a:1", "b:2"}},
        {"1001;a:1;b:2;;", true, 1001, 1, 0, {"a:1", "b:2"}},
        {"0;a:1;b:2", false},            // room 0
        {"abc;a:1;b:2", false},          // room not a number
        {"1001;a:1", false},             // one server only
        {"1001;a:1;", false},            // second server empty
        {"1001;a:1;b", false},           // no port
        {"1001;a:1;b:2:3", false},       // three pieces
        {"1001;:1;b:2", false},          // no host
        {"1001;a:99999;b:2", false},     // port out of range
        {"1001;a:1;b:2;host.example.net:x;c:3", false},  // a long part 3 that is no server
        {"", false},
        {";;;;;;", false},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto request = ParseRoomLink(c.text, 1);
        ASSERT_EQ(request.has_value(), c.valid);
        if (!request) continue;
        EXPECT_EQ(request->roomId, c.room);
        EXPECT_EQ(request->roomLayout, c.layout);
        EXPECT_EQ(request->platformId, c.platform);
        EXPECT_EQ(request->entryMode, 1u);
        EXPECT_EQ(request->entryParam, 0u);
        EXPECT_EQ(request->askPassword, 0u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Server(request->servers[i]), c.servers[i] ? c.servers[i] : "") << i;
    }
}

TEST(RoomLink, LongHostsAreCutTo31Bytes) {
    const std::string host(40, 'h');
    const auto request = ParseRoomLink("5;" + host + ":1;b:2", 0);
    ASSERT_TRUE(request);
    EXPECT_EQ(std::string(request->servers[0].host), host.substr(0, 31));
}

TEST(AutoJoinList, FirstLineThatParsesWins) {
    testing::TempDir dir;
    const auto path = dir.path() / "autojoin.conf";
    std::ofstream(path) << "garbage\n0,5,a:1;b:2\n1003,0,a:1;b:2\n1004,7,a:1\n" << std::string(300, 'x') << "\n"
                        << "1005,9,127.0.0.1:7101;127.0.0.1:7102\r\n1006,1,c:3;d:4\n";
    const auto request = ReadAutoJoinList(path);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->roomId, 1005u);
    EXPECT_EQ(request->entryParam, 9u);
    EXPECT_EQ(request->roomLayout, 1u);
    EXPECT_EQ(Server(request->servers[1]), "127.0.0.1:7102");
    EXPECT_FALSE(ReadAutoJoinList(dir.path() / "missing.conf"));
}

}  // namespace
}  // namespace zv
