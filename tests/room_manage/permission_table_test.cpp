// Who may do what: for each room role, the user menu's management items on
// himself, on the next higher role and on the next lower one, and the
// management window's pages, as the deployment's privilege table grants them.
#include <gtest/gtest.h>

#include <map>

#include "room/user_list/room_roles.h"
#include "tests/room_manage/manage_fixture.h"

namespace zv::testing {
namespace {

enum Role { kOwnerRole, kDeputy, kManagerRole, kTemp, kVip, kMember, kGuest, kHead };

// Level and how the room gives the role to `id`.
struct RoleSpec {
    std::uint32_t level;
    std::uint32_t flags;
};
RoleSpec Spec(Role r) {
    switch (r) {
        case kVip: return {1040, 0};
        case kGuest: return {0, 0};
        case kTemp: return {64, kTempManagerFlag};
        default: return {64, 0};
    }
}
void Give(Role r, std::uint32_t id, RoomRoles& roles, std::vector<std::uint32_t>& managers) {
    if (r == kOwnerRole) roles.ownerId = id;
    if (r == kDeputy) roles.deputyId1 = id;
    if (r == kHead) roles.headId = id;
    if (r == kManagerRole) managers.push_back(id);
}

constexpr std::uint32_t kHigher = 20001, kLower = 20002;

struct Expect {
    Role own, higher, lower;
    // Items that need a single right: temporary managers, managers, blacklist.
    bool temp, managers, blacklist;
    // Kick and mute over the higher and over the lower user.
    bool overHigher, overLower;
    // Pages: information and notices, managers and channels, blacklist.
    bool infoPages, managerPages, blacklistPage;
};

const Expect kTable[] = {
    //  own           higher        lower         temp   mgrs   black  >high  >low   info   mgrP   blackP
    {kOwnerRole, kHead, kDeputy, true, true, true, false, true, true, true, true},
    {kDeputy, kOwnerRole, kManagerRole, true, true, true, false, true, true, true, true},
    {kManagerRole, kDeputy, kTemp, true, false, true, false, false, false, false, true},
    {kTemp, kManagerRole, kVip, true, false, true, false, true, false, false, true},
    {kVip, kTemp, kMember, false, false, false, false, false, false, false, false},
    {kMember, kVip, kGuest, false, false, false, false, false, false, false, false},
    {kGuest, kMember, kGuest, false, false, false, false, false, false, false, false},
};

const char* Name(Role r) {
    static const char* names[] = {"owner", "deputy", "manager", "temp", "vip", "member", "guest", "head"};
    return names[r];
}

struct PermissionTable : ManageFixture {
    void EnterAs(const Expect& e) {
        std::vector<std::uint32_t> managers;
        RoomRoles staged;
        Give(e.own, kOwn, staged, managers);
        Give(e.higher, kHigher, staged, managers);
        Give(e.lower, kLower, staged, managers);
        const RoleSpec own = Spec(e.own), higher = Spec(e.higher), lower = Spec(e.lower);
        Enter(own.level,
              {Record(kHigher, "高一级", higher.level, 1, higher.flags), Record(kLower, "低一级", lower.level, 1, lower.flags)},
              managers,
              [&](RoomRoles& roles) {
                  roles.ownerId = staged.ownerId;
                  roles.deputyId1 = staged.deputyId1;
                  roles.headId = staged.headId;
              },
              own.flags);
    }
    // Enabled management items of the menu on `id`, by item id.
    std::map<unsigned, bool> Items(std::uint32_t id) {
        const auto& rows = room->userList().GetTab(kTabAll).rows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].kind != 1 || rows[i].id != id) continue;
            std::map<unsigned, bool> items;
            for (const MenuItem& item : room->userList().MenuFor(kTabAll, int(i)))
                if (item.id >= ID_USER_ADD_TEMP_MANAGER && item.id <= ID_USER_BLACKLIST) items[item.id] = item.enabled;
            return items;
        }
        ADD_FAILURE() << "no row for " << id;
        return {};
    }
};

TEST_F(PermissionTable, MenuItemsAndPagesFollowTheRights) {
    for (const Expect& e : kTable) {
        SCOPED_TRACE(Name(e.own));
        EnterAs(e);
        for (const auto& [id, enabled] : Items(kOwn)) EXPECT_FALSE(enabled) << "own row, item " << id;
        for (const auto& [target, over] : {std::pair{kHigher, e.overHigher}, std::pair{kLower, e.overLower}}) {
            SCOPED_TRACE(target == kHigher ? "on higher" : "on lower");
            auto items = Items(target);
            EXPECT_EQ(items[ID_USER_ADD_TEMP_MANAGER], e.temp);
            EXPECT_EQ(items[ID_USER_REMOVE_TEMP_MANAGER], e.temp);
            EXPECT_EQ(items[ID_USER_ADD_MANAGER], e.managers);
            EXPECT_EQ(items[ID_USER_REMOVE_MANAGER], e.managers);
            EXPECT_EQ(items[ID_USER_BLACKLIST], e.blacklist);
            EXPECT_EQ(items[ID_USER_KICK], over);
            EXPECT_EQ(items[ID_USER_MUTE], over);
            EXPECT_EQ(items[ID_USER_UNMUTE], over);
        }
        CWndRoomMgr& mgr = room->roomMgr();
        EXPECT_EQ(mgr.PageEnabled(kPageRoomInfo), e.infoPages);
        EXPECT_EQ(mgr.PageEnabled(kPageNotices), e.infoPages);
        EXPECT_EQ(mgr.PageEnabled(kPageManagers), e.managerPages);
        EXPECT_EQ(mgr.PageEnabled(kPageChannels), e.managerPages);
        EXPECT_EQ(mgr.PageEnabled(kPageBlacklist), e.blacklistPage);
        EXPECT_TRUE(mgr.PageEnabled(kPageMedia));
        EXPECT_EQ(mgr.MediaServersEditable(), e.infoPages);
    }
}

// What the menu would not offer is refused when asked for anyway: a member
// kicking, muting or listing sends nothing and sees the refusal.
TEST_F(PermissionTable, CommandsWithoutTheRightSendNothing) {
    EnterAs(kTable[5]);  // member
    struct Case {
        std::function<void()> command;
        std::u16string line;
    };
    RoomManager& m = room->manage();
    const Case cases[] = {
        {[&] { m.KickUser(kLower); }, u"只有管理员和房主才可以踢人，其余等级只能对违反规定的用户禁言。"},
        {[&] { m.MuteUser(kLower, 1); }, u"没有权限操作!"},
        {[&] { m.AddToBlacklist(kLower, BlacklistSource::kUserMenu); },
         u"对不起, 您没有添加黑名单的权限, 请查看权限说明。"},
        {[&] { m.AddToBlacklist(55555, BlacklistSource::kWindow); }, u"没有权限!"},
        {[&] { m.RemoveFromBlacklist(kLower); }, u"没有权限!"},
        {[&] { m.AddManager(kHigher); }, u"只有管理员或房主可以加管理 。"},
        {[&] { m.AddTempManager(kLower); }, u"没有权限!"},
        {[&] { m.RemoveTempManager(kLower); }, u"对不起,没有权限!"},
    };
    for (const Case& c : cases) {
        c.command();
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_TRUE(Sent().empty());
    }
}

}  // namespace
}  // namespace zv::testing
