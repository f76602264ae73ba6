// The user list's order, tabs, visibility, roles, rights and menus.
#include <gtest/gtest.h>

#include "room/user_list/privilege_check.h"
#include "room/user_list/room_roles.h"
#include "room/user_list/user_order.h"
#include "user_list_fixture.h"

namespace zv::testing {
namespace {

// Channel 5 is pinned by its fourth SetChannel argument and comes first. Within a channel, users
// sort by the weight of their level-table row, highest first, and then by id. For example, 12 (row
// -206, 6500) comes before 13 (6400), and 10, 11 and 1000 (all 200) come in id order ahead of 17,
// whose -1 counts as 0.
TEST_F(UserListFixture, OrdersChannelsThenWeightThenId) {
    users.SetChannel(5, u"置顶", "", 1, 0);
    users.SetChannel(2, u"二", "", 0, 0);
    // Only the own channel starts expanded, so each channel is opened here to give its users rows
    // in the all tab.
    for (auto& c : users.Channels()) c->collapsed = false;
    // Roles are set before anyone enters because Enter runs Prepare, which gives each new record
    // its room role from these ids.
    users.roles.ownerId = 14;
    users.roles.managerIds = {15, 16};
    list.Relayout();
    Enter(11, 64);                    // 200
    Enter(10, 64);                    // 200: equal weights by id
    Enter(12, 0, 1, kLordTitle);      // row -206: 6500
    Enter(13, 0, 1, kPartnerTitle);   // row -205: 6400
    Enter(14, 272);                   // owner, row -203: 6000
    Enter(15, 272);                   // manager of a VIP level, row -400: 5000
    Enter(16, 1088);                  // manager of a top wealth level sorts by it: 3300
    Enter(17, 320);                   // weight -1 counts as 0
    Enter(18, 64, 5);                 // pinned channel first
    Enter(19, 999, 2);                // no row: 0
    // Channel 2 comes last with 19, whose level 999 has no table row and so weighs 0.
    EXPECT_EQ(Order(kTabAll), "#5 18 #1 12 13 14 15 16 10 11 1000 17 #2 19");

    // A full relayout gives the same order as placing users one by one.
    const std::string incremental = Order(kTabAll);
    // Relayout rebuilds every row from the stored users, so a match shows that one-by-one
    // placement and a full rebuild order the same way.
    list.Relayout();
    EXPECT_EQ(Order(kTabAll), incremental);
}

// With redraw off, placements are batched; entering id 12 a second time updates its stored record
// instead of adding a second row.
TEST_F(UserListFixture, UsersPlacedTogetherKeepOneRowEach) {
    users.SetChannel(2, u"二", "", 0, 0).collapsed = false;
    list.Relayout();
    list.SetRedraw(false);
    Enter(12, 272);
    Enter(11, 64, 2);
    Enter(13, 0);
    Enter(12, 1088);  // the same id again, now at another level
    list.SetRedraw(true);
    // 12 is now at level 1088 (3300) and sorts above 1000 (200) and 13 (level 0, weight 100); 11
    // is alone in the expanded channel 2.
    EXPECT_EQ(Order(kTabAll), "#1 12 1000 13 #2 11");
    // With redraw on, 12 drops to level 64 (200) but stays above 1000 because equal weights fall
    // back to the lower id.
    Enter(12, 64);  // and once more, placed alone
    EXPECT_EQ(Order(kTabAll), "#1 12 1000 13 #2 11");
    list.Relayout();
    EXPECT_EQ(Order(kTabAll), "#1 12 1000 13 #2 11");
    list.UnlistUser(12);
    users.Remove(12);
    EXPECT_EQ(Order(kTabAll), "#1 1000 13 #2 11");
}

// SortWeightRow picks the level-table row that a user sorts by, from level, room role and title
// flags together. Both titles give -206, a level-32 owner keeps 32, and a manager at 1296 gets
// -404 while one at 1552 keeps 1552.
TEST_F(UserListFixture, SortWeightRows) {
    struct Case {
        std::uint32_t level, role, flags;
        std::int32_t row;
    } cases[] = {
        {64, 0, kLordTitle | kPartnerTitle, -206}, {64, 0, kPartnerTitle, -205}, {32, kOwner, 0, 32},
        {2368, kManager, 0, 2368},                 {64, kOwner, 0, -203},        {64, kDeputyOwner, 0, -202},
        {1552, kManager, 0, 1552},                 {1296, kManager, 0, -404},    {528, kTempManager, 0, -401},
        {272, kManager, 0, -400},                  {832, kManager, 0, -407},     {320, kManager, 0, -405},
        {64, kManager, 0, 64},                     {0, kTempManager, 0, 0},      {1808, kManager, 0, -400},
        {2, kManager, 0, -408},
        {1808, 0, 0, 1808},
    };
    // The records are built by hand without Prepare, so roomRole is whatever the case sets.
    for (const Case& c : cases) {
        RoomUser u;
        u.level = c.level;
        u.roomRole = c.role;
        u.userFlags = c.flags;
        EXPECT_EQ(SortWeightRow(u), c.row) << "level " << c.level << " role " << c.role;
    }
}

// Channel 2 is not the own channel, so it is created collapsed and its users get no rows in the
// all tab.
TEST_F(UserListFixture, TabMembership) {
    users.SetChannel(2, u"二", "", 0, 0);  // not the own channel: collapsed
    list.Relayout();
    users.roles.managerIds = {21};
    RoomUser& member = Enter(20, 64);
    Enter(21, 64);        // manager: all and management
    Enter(22, 32, 2);     // staff in a collapsed channel: management only
    Enter(23, 64, 9);     // unknown channel: nowhere
    // The queue names 20 twice and 23, whose channel is unknown; the mic order tab shows 20 once
    // and leaves 23 out.
    list.SetMicQueue({20, 23, 20});
    EXPECT_EQ(Order(kTabAll), "#1 20 21 1000 #2");
    EXPECT_EQ(Order(kTabManagement), "21 22");  // channel first, then weight
    EXPECT_EQ(Order(kTabMicOrder), "20");
    // Each caption's count is that tab's number of rows, channel rows included: "#1 20 21 1000 #2"
    // is 5.
    EXPECT_EQ(list.Caption(kTabAll), u"全部/5");
    EXPECT_EQ(list.Caption(kTabManagement), u"管理/2");
    EXPECT_EQ(list.Caption(kTabMicOrder), u"麦序/1");

    // Expanding the channel from its menu lists its users.
    list.OnMenu(kTabAll, 4, ID_CHANNEL_TOGGLE);
    EXPECT_EQ(Order(kTabAll), "#1 20 21 1000 #2 22");

    // A refreshed user keeps one row; a removed one leaves every tab.
    list.ListUser(member);
    list.ListUser(member);
    EXPECT_EQ(Order(kTabAll), "#1 20 21 1000 #2 22");
    list.UnlistUser(20);
    users.Remove(20);
    EXPECT_EQ(Order(kTabAll), "#1 21 1000 #2 22");
    EXPECT_EQ(Order(kTabMicOrder), "");
}

// The privilege-31 table lets staff (32) over anyone, the owner (-203) over guests and members,
// and a member (64) over guests only. For example, a member sees an invisible guest (64 over 0)
// but not an invisible member (64 over 64).
TEST_F(UserListFixture, InvisibleUsersOnlyForThoseWithPrivilege31OverThem) {
    struct Case {
        std::uint32_t ownLevel, ownRole, targetLevel;
        bool listed;
    } cases[] = {
        {0, 0, 64, false},  {32, 0, 64, true},   {32, 0, 1312, true}, {64, kOwner, 64, true},
        {64, kOwner, 272, false}, {64, 0, 0, true}, {64, 0, 64, false},
    };
    for (const Case& c : cases) {
        users.Own().level = c.ownLevel;
        users.Own().roomRole = c.ownRole;
        // The same id 30 can be entered on each pass because the end of the loop unlists and
        // removes it.
        RoomUser& u = Enter(30, c.targetLevel, 1, kInvisible);
        EXPECT_EQ(users.IsListed(u), c.listed) << c.ownLevel << "/" << c.ownRole << " over " << c.targetLevel;
        EXPECT_EQ(Order(kTabAll).find("30") != std::string::npos, c.listed);
        list.UnlistUser(30);
        users.Remove(30);
    }
    // The own user always sees himself.
    users.Own().level = 0;
    users.Own().userFlags = kInvisible;
    EXPECT_TRUE(users.IsListed(users.Own()));
}

// Prepare assigns each role by matching the id against the roles' ids, and users on the special
// list get kSpecialLevel in place of their level.
TEST_F(UserListFixture, PreparedEntriesTakeRolesAndTheSpecialLevel) {
    users.roles = RoomRoles{.headId = 40, .ownerId = 41, .deputyId1 = 42, .deputyId2 = 43, .managerIds = {44}};
    users.roles.specialList = {45};
    EXPECT_EQ(Enter(40, 64).roomRole, kDistrictHead);
    EXPECT_EQ(Enter(41, 64).roomRole, kOwner);
    EXPECT_EQ(Enter(43, 64).roomRole, kDeputyOwner);
    EXPECT_EQ(Enter(44, 64).roomRole, kManager);
    EXPECT_EQ(Enter(46, 64, 1, kTempManagerFlag).roomRole, kTempManager);
    EXPECT_EQ(Enter(47, 64).roomRole, kNoRole);
    EXPECT_EQ(Enter(45, 64).level, kSpecialLevel);
    EXPECT_EQ(RoleLine(*users.Find(41)), u"房间等级：房主");
    // For a level-0 guest, RoleLine puts the level's name first and then one name for each title
    // flag set.
    RoomUser guest;
    guest.userFlags = kLordTitle | kPartnerTitle;
    EXPECT_EQ(RoleLine(guest), u"房间等级：游客+城主+城主夫人");
}

// A record carrying the own id updates the own entry in place: the level comes from the record,
// while the coins and bank balance already held are kept.
TEST_F(UserListFixture, RecordOfTheOwnIdKeepsOwnBalances) {
    users.Own().coins = 5000;
    users.Own().bankBalance = 70;
    RoomUser& own = Enter(1000, 272);
    EXPECT_EQ(&own, &users.Own());
    EXPECT_EQ(own.level, 272u);
    EXPECT_EQ(own.coins, 5000u);
    EXPECT_EQ(own.bankBalance, 70u);
    EXPECT_EQ(Order(kTabAll), "#1 1000");
    // The own entry is never pooled.
    users.Remove(1000);
    EXPECT_EQ(users.Find(1000), &users.Own());
}

// EffectiveRank is the rank used for privilege checks. A level-64 owner ranks -203, or -205 with
// the lord title, and a level-288 owner keeps 288. Managers at 1808 and temporary managers rank as
// 1088, and a manager at 2368 keeps 2368.
TEST(PrivilegeCheck, EffectiveRank) {
    struct Case {
        std::uint32_t level, role, flags;
        std::int32_t rank;
    } cases[] = {
        {288, kOwner, kLordTitle, 288}, {64, kOwner, kLordTitle, -205}, {64, kDistrictHead, 0, -204},
        {64, kOwner, 0, -203},          {64, kDeputyOwner, 0, -202},    {1808, kManager, 0, 1088},
        {64, kTempManager, 0, 1088},    {2368, kManager, 0, 2368},      {272, 0, 0, 272},
    };
    for (const Case& c : cases) {
        RoomUser u;
        u.level = c.level;
        u.roomRole = c.role;
        u.userFlags = c.flags;
        EXPECT_EQ(EffectiveRank(u), c.rank) << c.level << "/" << c.role;
    }
}

// Action 0 needs 64, action 11 needs 1296, actions 13 and 14 need -203, and pair action 111 lets
// -203 act over 64.
TEST(PrivilegeCheck, SingleAndPairActions) {
    PrivilegeTable table;
    table.LoadText(R"([privilege]
0;0;chat
64
[privilege]
0;11;mark
1296
[privilege]
0;13;points
-203
[privilege]
0;14;info
-203
[privilege]
1;111;ip
-203:64
)");
    // The owner passes action 0 on his raw level 64 and action 14 on his effective rank -203, but
    // fails action 11, which a title grants to a plain member.
    RoomUser owner;
    owner.userId = 1;
    owner.level = 64;
    owner.roomRole = kOwner;
    RoomUser member;
    member.userId = 2;
    member.level = 64;
    EXPECT_TRUE(HasPrivilege(table, kPrivChat, owner));       // raw level
    EXPECT_TRUE(HasPrivilege(table, kPrivRoomInfo, owner));   // effective rank -203
    EXPECT_FALSE(HasPrivilege(table, kPrivRoomInfo, member));
    EXPECT_TRUE(HasPrivilege(table, kPrivPointsExchange, owner));
    EXPECT_FALSE(HasPrivilege(table, kPrivSpecialMark, owner));
    member.userFlags = kLordTitle;  // titles hold action 11 outright
    EXPECT_TRUE(HasPrivilege(table, kPrivSpecialMark, member));
    member.userFlags = 0;
    EXPECT_FALSE(HasPrivilege(table, 99, owner));  // unknown id
    EXPECT_TRUE(HasPrivilegeOver(table, kPrivQueryAddress, &owner, &member));
    EXPECT_FALSE(HasPrivilegeOver(table, kPrivQueryAddress, &member, &owner));
    // A pair check against oneself passes, a null target fails, and a single action asked as a
    // pair fails.
    EXPECT_TRUE(HasPrivilegeOver(table, kPrivQueryAddress, &member, &member));  // oneself
    EXPECT_FALSE(HasPrivilegeOver(table, kPrivQueryAddress, &owner, nullptr));
    EXPECT_FALSE(HasPrivilegeOver(table, kPrivChat, &owner, &member));  // not a pair action
}

// CanInvite takes no table. For example, 528 may invite 272 but not the reverse, and a member (64)
// may invite a guest (0) but not another member.
TEST(PrivilegeCheck, CanInvite) {
    struct Case {
        std::uint32_t own, ownRole, target, targetRole;
        bool yes;
    } cases[] = {
        {0, 0, 0, 0, false},          {32, 0, 1312, 0, true},     {1808, 0, 64, 0, true},
        {1808, 0, 32, 0, false},      {64, kOwner, 272, 0, true}, {64, kTempManager, 0, 0, true},
        {272, 0, 32, 0, false},       {272, 0, 64, kManager, false}, {272, 0, 1808, 0, false},
        {528, 0, 272, 0, true},       {272, 0, 528, 0, false},    {272, 0, 64, 0, true},
        {272, 0, 0, 0, true},         {1088, 0, 64, 0, true},     {64, 0, 0, 0, true},
        {64, 0, 64, 0, false},        {320, 0, 1088, 0, false},
    };
    for (const Case& c : cases) {
        RoomUser own, target;
        own.level = c.own;
        own.roomRole = c.ownRole;
        target.level = c.target;
        target.roomRole = c.targetRole;
        EXPECT_EQ(CanInvite(own, target), c.yes) << c.own << "/" << c.ownRole << " -> " << c.target;
    }
}

// Every user menu id gets an action that records the item and the user, so an item's enabled state
// depends on privileges alone.
struct MenuFixture : UserListFixture {
    std::vector<std::pair<unsigned, std::uint32_t>> used;
    MenuFixture() {
        for (unsigned id = kFirstUserMenuId; id < kFirstUserMenuId + kUserMenuItemCount; ++id)
            list.SetUserAction(id, [this, id](std::uint32_t user) { used.emplace_back(id, user); });
    }
    // Returns the index of the user row with this id in the all tab, or -1 when he has none.
    int RowOf(std::uint32_t id) const {
        const auto& rows = list.GetTab(kTabAll).rows;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].user && rows[i].id == id) return int(i);
        return -1;
    }
    // Separators have id 0 and are skipped; each enabled item's text is followed by a comma.
    std::u16string Enabled(std::uint32_t id) const {
        std::u16string out;
        for (const MenuItem& item : list.MenuFor(kTabAll, RowOf(id)))
            if (item.id && item.enabled) out += item.text + u",";
        return out;
    }
};

// The 26 entries include separators, so indexes count them: entry 2 is a separator.
TEST_F(MenuFixture, ItemsInOrderWithSeparators) {
    const auto menu = list.MenuFor(kTabAll, RowOf(1000));
    ASSERT_EQ(menu.size(), 26u);
    EXPECT_EQ(menu[0].text, u"加为密友");
    EXPECT_EQ(menu[2].id, 0u);
    EXPECT_EQ(menu[6].text, u"盖  章");
    EXPECT_EQ(menu[25].text, u"查看IP");
}

TEST_F(MenuFixture, EnabledPerPrivilege) {
    users.SetChannel(2, u"二", "", 0, 0).collapsed = false;
    list.Relayout();
    Enter(50, 64);
    Enter(51, 64, 2, kOnPrivateMic);
    Enter(52, 32);
    // The own row: only the chat, gift and seal items, user info and the address.
    EXPECT_EQ(Enabled(1000), u"选为聊天对象,选为赠送对象,发送赠言,盖  章,用户信息,查看IP,");
    // A member over a member: no rights over him.
    EXPECT_EQ(Enabled(50), u"加为密友,选为聊天对象,选为赠送对象,发送赠言,盖  章,用户信息,");
    // The owner over a member in another channel on a private mic.
    users.Own().roomRole = kOwner;
    // From the owner over a member, the entries for invite to the current channel, the mic, gag,
    // kick and blacklist are enabled, following his -203:0;64 rights in privileges 100, 107 and
    // 108.
    EXPECT_EQ(Enabled(51),
              u"加为密友,邀请到当前频道,选为聊天对象,选为赠送对象,发送赠言,盖  章,观看视频,抱上公麦,抱下麦,"
              u"加为临时管理,取消临时管理,加为管理,取消管理,踢出房间,禁言5分钟,取消禁言,加入黑名单,用户信息,");
    // The owner has no rights over staff.
    EXPECT_EQ(Enabled(52), u"加为密友,选为聊天对象,选为赠送对象,发送赠言,盖  章,加为临时管理,取消临时管理,加为管理,"
                           u"取消管理,加入黑名单,用户信息,");
    // A seal enables clearing it; a chosen item reaches its action with the user.
    users.Find(50)->sealId = 3;
    EXPECT_NE(Enabled(50).find(u"清除印章"), std::u16string::npos);
    // Only clear seal reaches its action; query IP is disabled for the owner, since privilege 111
    // in this table belongs to staff (32) alone.
    list.OnMenu(kTabAll, RowOf(50), ID_USER_CLEAR_SEAL);
    list.OnMenu(kTabAll, RowOf(50), ID_USER_QUERY_IP);  // disabled: nothing
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0], std::make_pair(unsigned(ID_USER_CLEAR_SEAL), 50u));
}

// Only ID_USER_INFO has an action, so it is the only item enabled on row 1, the own user's row.
TEST_F(UserListFixture, ItemsWithoutAnActionAreDisabled) {
    list.SetUserAction(ID_USER_INFO, [](std::uint32_t) {});
    std::u16string enabled;
    for (const MenuItem& item : list.MenuFor(kTabAll, 1))
        if (item.enabled) enabled += item.text;
    EXPECT_EQ(enabled, u"用户信息");
}

// Selecting a user asks for his signature only while it is empty. It asks for his location only
// when the own user holds privilege 111 over him; otherwise the location text is set to the
// refusal line without asking.
TEST_F(UserListFixture, SelectingAUserAsksForWhatIsUnknown) {
    std::vector<std::uint32_t> signatures, locations;
    list.onQuerySignature = [&](std::uint32_t id) { signatures.push_back(id); };
    list.onQueryLocation = [&](std::uint32_t id) { locations.push_back(id); };
    RoomUser& other = Enter(60, 64);
    // Row 1 is user 60, not 1000: both weigh 200 and 60 is the lower id.
    list.Select(kTabAll, 1);  // row 1 is user 60 (200) before the own row? both 200: by id
    EXPECT_EQ(signatures, std::vector<std::uint32_t>{60});
    EXPECT_TRUE(locations.empty());
    EXPECT_EQ(other.locationText, u"无权获得地理位置");
    users.Own().level = 32;  // privilege 111 over him now
    other.locationText.clear();
    other.signatureWide = u"签名 ";
    // The signature is now set, so only the location is asked for: level 32 holds privilege 111
    // over everyone.
    list.Select(kTabAll, 1);
    EXPECT_EQ(signatures.size(), 1u);
    EXPECT_EQ(locations, std::vector<std::uint32_t>{60});
    EXPECT_TRUE(list.GetTab(kTabAll).IsSelected(list.GetTab(kTabAll).rows[1]));
}

}  // namespace
}  // namespace zv::testing
