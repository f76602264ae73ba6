#pragma once
// A room user list over small level and privilege tables whose rows the
// tests name, with helpers that put users into it as the events do.
#include <gtest/gtest.h>

#include <string>

#include "config/tables/family_table.h"
#include "config/tables/level_table.h"
#include "config/tables/privilege_table.h"
#include "platform/code_page.h"
#include "room/user_list/room_user_list.h"
#include "room/user_list/wnd_user_list.h"

namespace zv::testing {

inline std::string CodePage(const char* utf8) { return ToCodePage(Utf8ToWide(utf8)); }

// Weights: staff 7000, lord row 6500, partner row 6400, owner 6000, deputy
// 5800, VIP manager 5000, other manager 4000, special guest 3550, fourth
// wealth 3300, VIP 2600, member 200, guest 100; level 320's weight is -1.
inline constexpr const char* kLevels = R"(1;0;游客;;;;100;0
1;64;注册会员;;;;200;0
1;272;VIP会员;;;;2600;0
1;320;一富;;;;-1;0
1;1088;四富;;;;3300;0
1;1808;特邀嘉宾;;;;3550;0
1;32;巡查;;;;7000;0
1;-202;副房主;;;;5800;0
1;-203;房主;;;;6000;0
1;-205;城主;;;;6400;0
1;-206;城主夫人;;;;6500;0
1;-400;VIP管理;;;;5000;0
1;-408;管理;;;;4000;0
)";

// Staff (32) acts on everyone; the owner (-203) on members and guests; a
// member (64) may see invisible guests only.
inline constexpr const char* kPrivileges = R"([privilege]
0;9;隐身进房
32
[privilege]
0;22;管理设置
-203;32
[privilege]
0;23;黑名单
-203;32
[privilege]
0;24;临时管理
1088;-203;32
[privilege]
1;31;查看隐身用户
32:-1
-203:0;64
64:0
[privilege]
1;100;抱上公麦
32:-1
-203:0;64
[privilege]
1;107;禁言
32:-1
-203:0;64
[privilege]
1;108;踢人
32:-1
-203:0;64
[privilege]
1;111;查看IP
32:-1
)";

struct UserListFixture : ::testing::Test {
    LevelTable levels;
    PrivilegeTable privileges;
    FamilyTable families;
    RoomUserList users{privileges, families};
    CWndUserList list{users, levels, privileges};

    UserListFixture() {
        levels.LoadText(CodePage(kLevels), {});
        privileges.LoadText(CodePage(kPrivileges));
        users.SetOwnId(1000);
        users.Own().channelId = 1;
        users.Own().level = 64;
        users.Own().nicknameWide = u"我";
        users.SetChannel(1, u"大厅", "", 0, 0);
        list.Relayout();
    }

    // A user as event 11 brings him: prepared, stored and listed.
    RoomUser& Enter(std::uint32_t id, std::uint32_t level, std::uint32_t channel = 1, std::uint32_t flags = 0) {
        RoomUser* entry = users.Acquire();
        entry->userId = id;
        entry->level = level;
        entry->channelId = channel;
        entry->userFlags = flags;
        entry->nickname = "user" + std::to_string(id);
        users.Prepare(*entry);
        RoomUser* stored = nullptr;
        users.AddOrUpdate(entry, stored);
        list.ListUser(*stored);
        return *stored;
    }

    // Ids of a tab's rows in order; channel rows as "#id".
    std::string Order(int tab) const {
        std::string out;
        for (const ListRow& row : list.GetTab(tab).rows) {
            if (!out.empty()) out += ' ';
            out += (row.channel ? "#" : "") + std::to_string(row.id);
        }
        return out;
    }
};

}  // namespace zv::testing
