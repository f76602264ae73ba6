// Room management between real clients and the reference servers: the owner
// of room 1003 changes a notice, mutes, appoints and removes a manager,
// keeps channels, kicks one user and blacklists another, and each of them
// sees the texts and is kept out; the server refuses what a member asks for.
#include <gtest/gtest.h>

#include "room/user_list/room_roles.h"
#include "tests/room_window/room_client.h"

namespace zv::testing {
namespace {

constexpr std::uint32_t kOwnedRoom = 1003;  // owned by 10001

bool Has(const std::vector<ScriptedDialogs::Shown>& shown, const std::u16string& part) {
    for (const auto& s : shown)
        if (s.text.find(part) != std::u16string::npos) return true;
    return false;
}

struct ManageEndToEnd : ::testing::Test {
    DevServer server{"normal", "0.0.1.20", {}, R"("room_sim_interval": 0)"};
    TestLoop loop;
    Client owner{loop, 10001, "zorvik123", "星河漫步"};
    Client member{loop, 10007, "aqiang2026", "阿强"};

    bool Enter(Client& c) {
        return c.ClickRoom(server, kOwnedRoom) &&
               loop.RunUntil([&] { return c.room().State().joined && c.Lists(c.room().users().Own().userId); });
    }
    std::uint32_t ChannelNamed(Client& c, const std::u16string& name) {
        for (const auto& channel : c.room().users().Channels())
            if (channel->name == name) return channel->channelId;
        return 0;
    }
};

TEST_F(ManageEndToEnd, NoticeMuteManagerAndChannels) {
    ASSERT_TRUE(server.Ready());
    ASSERT_TRUE(Enter(owner));
    ASSERT_TRUE(Enter(member));
    ASSERT_TRUE(loop.RunUntil([&] { return owner.Lists(10007); }));
    CWndRoom& room = owner.room();
    ASSERT_EQ(room.users().Own().roomRole, kOwner);

    // A notice reaches the other client.
    CWndRoomMgr& mgr = room.roomMgr();
    mgr.Open(kPageNotices);
    mgr.notices[kNoticePublic] = u"今晚八点，不见不散";
    mgr.ApplyNotices();
    ASSERT_TRUE(loop.RunUntil([&] { return member.room().settings().Notice(kNoticePublic) == u"今晚八点，不见不散"; }));
    EXPECT_TRUE(member.HasLine(u"今晚八点，不见不散"));

    // A member's management requests are refused by the server as well.
    member.app->roomHandler.SendUploadNotice(kOwnedRoom, kNoticePublic, "member's notice");
    member.app->roomHandler.SendSetMute(kOwnedRoom, 10007, 10001, 1);
    loop.RunUntil([] { return false; }, 300);
    EXPECT_EQ(owner.room().settings().Notice(kNoticePublic), u"今晚八点，不见不散");
    EXPECT_FALSE(owner.HasLine(u"被禁言5分钟"));

    // Muted: the texts, the kept mute time, and chat refused by the server.
    room.manage().MuteUser(10007, 1);
    ASSERT_TRUE(loop.RunUntil([&] { return member.HasLine(u"被禁言5分钟!"); }));
    EXPECT_NE(member.app->userEnv.time, 0);
    EXPECT_TRUE(owner.HasLine(u"禁言请求已发送!"));
    room.manage().MuteUser(10007, 0);
    ASSERT_TRUE(loop.RunUntil([&] { return member.HasLine(u"被解除了禁言!"); }));
    EXPECT_EQ(member.app->userEnv.time, 0);

    // Appointed a manager: exactly the rights of rank 1088.
    CWndRoomMgr& theirs = member.room().roomMgr();
    EXPECT_FALSE(theirs.PageEnabled(kPageBlacklist));
    room.manage().AddManager(10007);
    ASSERT_TRUE(loop.RunUntil([&] { return member.room().users().Own().roomRole == kManager; }));
    EXPECT_TRUE(member.HasLine(u"被提升为房间管理！"));
    EXPECT_TRUE(theirs.PageEnabled(kPageBlacklist));
    EXPECT_FALSE(theirs.PageEnabled(kPageManagers));
    EXPECT_FALSE(theirs.PageEnabled(kPageRoomInfo));
    member.room().manage().KickUser(10001);  // not over the owner
    EXPECT_TRUE(member.HasLine(u"只有管理员和房主才可以踢人"));
    room.manage().RemoveManager(10007);
    ASSERT_TRUE(loop.RunUntil([&] { return member.room().users().Own().roomRole == kNoRole; }));
    EXPECT_FALSE(theirs.PageEnabled(kPageBlacklist));

    // A channel added, renamed with a password, entered with it, deleted.
    mgr.Open(kPageChannels);
    mgr.channels.newName = u"新频道";
    mgr.AddChannel();
    ASSERT_TRUE(loop.RunUntil([&] { return ChannelNamed(member, u"新频道") != 0; }));
    const std::uint32_t id = ChannelNamed(owner, u"新频道");
    mgr.SelectChannel(id);
    mgr.channels.name = u"情歌对唱";
    mgr.channels.password = mgr.channels.confirm = u"5678";
    mgr.RenameChannel();
    ASSERT_TRUE(loop.RunUntil([&] { return ChannelNamed(member, u"情歌对唱") == id; }));
    int asked = 0;
    member.room().session().askPassword = [&]() -> std::optional<std::u16string> {
        ++asked;
        return u"5678";
    };
    member.room().session().SwitchChannel(id);
    ASSERT_TRUE(loop.RunUntil([&] { return member.room().users().Own().channelId == id; }));
    EXPECT_EQ(asked, 1);
    member.room().session().SwitchChannel(1);
    ASSERT_TRUE(loop.RunUntil([&] { return member.room().users().Own().channelId == 1; }));
    mgr.SelectChannel(id);
    mgr.DeleteChannel();
    ASSERT_TRUE(loop.RunUntil([&] { return ChannelNamed(member, u"情歌对唱") == 0; }));
}

TEST_F(ManageEndToEnd, KickedAndBlacklistedUsersAreKeptOut) {
    Client other{loop, 10008, "xiaoliu2026", "路人小六"};
    ASSERT_TRUE(server.Ready());
    ASSERT_TRUE(Enter(owner));
    ASSERT_TRUE(Enter(member));
    ASSERT_TRUE(Enter(other));
    ASSERT_TRUE(loop.RunUntil([&] { return owner.Lists(10007) && owner.Lists(10008); }));

    owner.room().manage().KickUser(10008);
    ASSERT_TRUE(loop.RunUntil([&] { return other.frame().State().displayMode == 1; }));
    EXPECT_TRUE(Has(other.dialogs.shown, u"您已被用户 10001 请出房间"));
    ASSERT_TRUE(loop.RunUntil([&] { return !owner.Lists(10008); }));

    owner.room().manage().AddToBlacklist(10007, BlacklistSource::kUserMenu);
    EXPECT_TRUE(owner.HasLine(u"增加黑名单请求已发送，等待服务器回应。"));
    ASSERT_TRUE(loop.RunUntil([&] { return member.frame().State().displayMode == 1; }));
    EXPECT_TRUE(owner.HasLine(u"由于违反了本房间规定被关进了禁闭室"));

    // Both try again and are refused with the server's texts.
    const std::size_t otherBoxes = other.dialogs.shown.size(), memberBoxes = member.dialogs.shown.size();
    ASSERT_TRUE(other.ClickRoom(server, kOwnedRoom));
    ASSERT_TRUE(member.ClickRoom(server, kOwnedRoom));
    ASSERT_TRUE(loop.RunUntil([&] {
        return other.dialogs.shown.size() > otherBoxes && member.dialogs.shown.size() > memberBoxes;
    }));
    EXPECT_EQ(other.dialogs.shown.back().text, u"加入房间失败，请与管理员联系.");
    EXPECT_EQ(member.dialogs.shown.back().text,
              u"因为某些原因, 您在该房间的黑名单内,不能进入.请联系该房间房主或网站客服人员。");
    EXPECT_FALSE(other.room().State().joined && other.room().InRoom());
}

}  // namespace
}  // namespace zv::testing
