// A room visit through the main frame on the deterministic loop against a
// room server played by the test: entering, join failures, keep-alive,
// reconnecting, removals, channel passwords and the own information saved.
#include <gtest/gtest.h>

#include "room_session_fixture.h"

namespace zv::testing {
namespace {

constexpr const char16_t* kNoConnection = u"无法与房间服务器建立连接, 请检查本地网络或与官方客服联系！";

TEST_F(RoomSessionFixture, EnterRoomSteps) {
    EXPECT_EQ(Enter(Request(0, server.port())), kEnterRefused);
    EnterAndJoin();
    EXPECT_EQ(frame().State().displayMode, 2);
    EXPECT_TRUE(roomState().visible);
    EXPECT_EQ(roomState().layoutStyle, 2);
    EXPECT_EQ(roomState().caption, u"(10001)me 欢迎来到【(Room)8001】");
    EXPECT_EQ(frame().State().caption, roomState().caption);
    EXPECT_EQ(Rows(), "#1 10001 20001 #2");
    Received();

    // The same room again: brought forward and flashed, nothing sent.
    const unsigned flashes = roomState().flashes;
    EXPECT_EQ(Enter(Request(kRoomId, server.port())), kEnterAlreadyThere);
    EXPECT_EQ(roomState().flashes, flashes + 1);
    EXPECT_TRUE(Received().empty());

    // Another room, answered "no": the room stays as it was.
    dialogs.answers.push_back(IDNO);
    EXPECT_EQ(Enter(Request(8002, server.port())), kEnterStayed);
    EXPECT_EQ(dialogs.shown.back().text, u"您正在聊天室里, 是否要关闭原来的聊天室？");
    EXPECT_TRUE(roomState().joined);
    EXPECT_EQ(Rows(), "#1 10001 20001 #2");
    EXPECT_TRUE(Received().empty());

    // "Yes": the old room is left by name, and a second later the new one is dialled.
    dialogs.answers.push_back(IDYES);
    EXPECT_EQ(Enter(Request(8002, server.port())), kEnterConnecting);
    const Bytes leave = ReadPacket(peer);
    ASSERT_EQ(leave.size(), 28u);
    EXPECT_EQ(leave[5], 12);
    std::uint32_t leftRoom = 0;
    std::memcpy(&leftRoom, leave.data() + 12, 4);
    EXPECT_EQ(leftRoom, kRoomId);
    EXPECT_TRUE(frame().roomRelay().leftRoomMark);
    EXPECT_TRUE(loop.HasTimer(frame().Window(), CRoomEntry::kConnectAfterLeaveTimer));
    loop.Advance(1000);
    const Bytes join = AcceptJoin();
    ASSERT_EQ(join.size(), 124u);
    std::uint32_t joinedRoom = 0;
    std::memcpy(&joinedRoom, join.data() + 16, 4);
    EXPECT_EQ(joinedRoom, 8002u);
}

TEST_F(RoomSessionFixture, PasswordAskedBeforeConnecting) {
    RoomEntryRequest r = Request(kRoomId, server.port());
    r.askPassword = 1;
    dialogs.texts.push_back(std::nullopt);
    EXPECT_EQ(Enter(r), kEnterRefused);
    EXPECT_EQ(dialogs.shown.back().text, u"请您输入房间密码");
    dialogs.texts.push_back(u"it's");
    EXPECT_EQ(Enter(r), kEnterConnecting);
    EXPECT_EQ(std::string(app->joinParams.roomPassword.data()), "it`s");  // "'" becomes "`"
}

TEST_F(RoomSessionFixture, FailedConnectsRotateTheServersThenGiveUp) {
    RoomEntryRequest r = Request(kRoomId, ClosedPort());
    ASSERT_EQ(Enter(r), kEnterConnecting);
    std::vector<int> dialled{frame().roomEntry().ServerIndex()};
    loop.RunUntil([&] {
        if (dialled.back() != frame().roomEntry().ServerIndex()) dialled.push_back(frame().roomEntry().ServerIndex());
        return !dialogs.shown.empty();
    });
    EXPECT_EQ(dialled, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kNoConnection);
    EXPECT_EQ(roomState().roomState, kRoomIdle);
}

TEST_F(RoomSessionFixture, SecondTimeoutOfTheWaitEndsTheEntry) {
    int waits = 0, ended = 0, restarts = 0;
    frame().roomEntry().wait = {[&] { ++ended; }, [&] { ++restarts; }, [&] { return waits; }};
    ASSERT_EQ(Enter(Request(kRoomId, server.port())), kEnterConnecting);
    // The lobby's first wait runs out: the next server is dialled.
    waits = 1;
    loop.Send(frame().Window(), UM_ROOM_SOCKET_ERROR, 0, 0);
    EXPECT_EQ(frame().roomEntry().ServerIndex(), 1);
    EXPECT_EQ(restarts, 1);
    waits = 2;
    loop.Send(frame().Window(), UM_ROOM_SOCKET_ERROR, 0, 0);
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, u"提示");
}

TEST_F(RoomSessionFixture, JoinFailureTexts) {
    const std::pair<std::uint32_t, const char16_t*> cases[] = {
        {405, u"当前用户名密码不对，请关闭客户端后重新登录客户端。"},
        {406, u"您违返了本站规定，账号已经被封号，请与客服联系！"},
        {0x10000 + 407, u"您违返了本站规定，账号已经被封号，请与客服联系！"},
        {409, u"帐号已经被冻结不能使用，请联系该房间房主或网站客服人员。"},
        {410, u"因为某些原因, 您在该房间的黑名单内,不能进入.请联系该房间房主或网站客服人员。"},
        {501, u"该房间已被关闭或未成功运行, 请与官方客服联系！"},
        {502, u"房间人员已满, VIP会员不受人数限制.请办理VIP会员"},
        {411, u"加入房间失败，请与管理员联系."},
    };
    for (const auto& [code, text] : cases) {
        dialogs.shown.clear();
        ASSERT_EQ(Enter(Request(kRoomId, server.port())), kEnterConnecting);
        loop.Advance(1000);  // after a refusal the next entry waits a second
        AcceptJoin();
        Deliver(ServerError(code));
        ASSERT_EQ(dialogs.shown.size(), 1u) << code;
        EXPECT_EQ(dialogs.shown[0].text, text) << code;
        EXPECT_EQ(dialogs.shown[0].caption, u"提示");
        EXPECT_EQ(frame().State().displayMode, 1);
        EXPECT_FALSE(roomState().visible);
    }
}

TEST_F(RoomSessionFixture, WrongRoomPasswordAsksAgainAndRetries) {
    ASSERT_EQ(Enter(Request(kRoomId, server.port())), kEnterConnecting);
    AcceptJoin();
    dialogs.texts.push_back(u"second");
    Deliver(ServerError(503));
    EXPECT_EQ(dialogs.shown.back().text, u"请您输入房间密码");
    const Bytes join = AcceptJoin();
    ASSERT_EQ(join.size(), 124u);
    EXPECT_EQ(join, [&] {
        Bytes expected = join;
        const Field f = Scrambled(88, "second");
        std::copy(f.bytes.begin(), f.bytes.end(), expected.begin() + 88);
        return expected;
    }());
    // Cancelling leaves the user in the lobby with nothing more sent.
    dialogs.texts.push_back(std::nullopt);
    Deliver(ServerError(503));
    EXPECT_TRUE(Received().empty());
}

TEST_F(RoomSessionFixture, KeepAliveEveryFiveSecondsForTenMinutes) {
    EnterAndJoin();
    Received();
    loop.Advance(10 * 60 * 1000);
    WaitForBytes(120 * 20);
    const std::vector<int> types = Received();
    EXPECT_EQ(std::count(types.begin(), types.end(), 194), 120);
    EXPECT_EQ(types.size(), 120u);
}

TEST_F(RoomSessionFixture, DroppedConnectionReconnectsAndRebuildsTheList) {
    EnterAndJoin();
    ClosePeer();  // the server drops the connection
    loop.RunUntil([&] { return roomState().roomState == kRoomReconnecting; });
    ASSERT_EQ(roomState().roomState, kRoomReconnecting);
    EXPECT_FALSE(loop.HasTimer(room().Window(), kKeepAliveTimer));
    loop.Advance(2000);  // the first attempt
    const Bytes join = AcceptJoin();
    ASSERT_EQ(join.size(), 124u);
    EXPECT_EQ(roomState().reconnectAttempts, 0) << "connected: the reconnect timer stops";
    Deliver(JoinReply(kRoomId));
    Deliver(UserList({User(kOwnId), User(20001), RoomUserRecord{}}));  // 20002 left meanwhile
    EXPECT_EQ(roomState().roomState, kRoomActive);
    EXPECT_EQ(Rows(), "#1 10001 20001 #2");
    EXPECT_TRUE(loop.HasTimer(room().Window(), kKeepAliveTimer));
}

TEST_F(RoomSessionFixture, ReconnectStopsAfterTheLastAttempt) {
    EnterAndJoin();
    server.Close();
    ClosePeer();
    loop.RunUntil([&] { return roomState().roomState == kRoomReconnecting; });
    loop.Advance(2000);
    for (int i = 1; i < 11; ++i) loop.Advance(3000);
    EXPECT_EQ(roomState().reconnectAttempts, 11);
    EXPECT_NE(LastLine().find(u"你的网络不稳定, 正在优化你的网络并自动切换到最佳网络....."), std::u16string::npos);
    loop.Advance(3000);
    EXPECT_EQ(roomState().roomState, kRoomIdle);
    EXPECT_EQ(frame().State().displayMode, 1);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, u"网络异常断开连接,请检查本地网络或与官方客服联系！");
}

TEST_F(RoomSessionFixture, KickedAndPushedOut) {
    app->textInfo.LoadText(u"11\n您已被用户 %d 请出房间\n");
    EnterAndJoin();
    // Another user kicked by a third: his rows go, a line stays.
    Deliver(Removed(kRoomId, 20002, 20001, 0));
    EXPECT_EQ(Rows(), "#1 10001 #2");
    EXPECT_NE(LastLine().find(u"u20001(20001) 被 u20002(20002) 踢出房间"), std::u16string::npos);
    // The own user kicked.
    Deliver(Removed(kRoomId, 20002, kOwnId, 0));
    EXPECT_EQ(frame().State().displayMode, 1);
    EXPECT_EQ(frame().State().caption, u"大 厅");
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, u"您已被用户 20002 请出房间");
    EXPECT_EQ(roomState().roomState, kRoomIdle);

    // A server removal with reason 522 ends the visit without a message.
    dialogs.shown.clear();
    EnterAndJoin();
    Deliver(Removed(kRoomId, 0, kOwnId, 522));
    EXPECT_EQ(frame().State().displayMode, 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(RoomSessionFixture, ServerErrorWhileReconnectingEndsTheRoom) {
    EnterAndJoin();
    ClosePeer();
    loop.RunUntil([&] { return roomState().roomState == kRoomReconnecting; });
    loop.Advance(2000);
    AcceptJoin();
    Deliver(ServerError(411));
    EXPECT_EQ(roomState().roomState, kRoomIdle);
    EXPECT_EQ(frame().State().displayMode, 1);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, u"用户已经被踢出房间（暂时不能进入房间）！(USERID_ONKICK)");
    EXPECT_EQ(dialogs.shown.back().caption, u"错误");
}

TEST_F(RoomSessionFixture, ChannelPasswordIsRememberedForTheVisit) {
    EnterAndJoin();
    Received();
    RoomSession& session = room().session();
    dialogs.texts.push_back(u"wrong");
    session.SwitchChannel(2);
    EXPECT_EQ(dialogs.shown.back().text, u"频道密码错误，请重新输入密码！");
    EXPECT_TRUE(Received().empty());
    dialogs.texts.push_back(u"abc");
    session.SwitchChannel(2);
    EXPECT_EQ(Received(), std::vector<int>{131});
    // The reply moves the own user; going back and again asks nothing.
    Bytes reply(23, 0);
    Poke<std::uint32_t>(reply, 0, kOwnId);
    Poke<std::uint32_t>(reply, 17, 2);
    Deliver(EventPacket(133, reply));
    EXPECT_EQ(room().users().Own().channelId, 2u);
    session.SwitchChannel(1);
    Deliver([&] { Poke<std::uint32_t>(reply, 17, 1); return EventPacket(133, reply); }());
    const std::size_t asked = dialogs.shown.size();
    session.SwitchChannel(2);
    EXPECT_EQ(dialogs.shown.size(), asked);
    EXPECT_EQ(Received(), (std::vector<int>{131, 131}));
}

TEST_F(RoomSessionFixture, StaffSwitchChannelsWithoutAPassword) {
    EnterAndJoin(32);
    Received();
    room().session().SwitchChannel(2);
    EXPECT_EQ(Received(), std::vector<int>{131});
    EXPECT_TRUE(dialogs.shown.empty());
}

// A guest joins from a link naming `platformId`; the line he is shown.
struct GuestNotice : RoomSessionFixture {
    std::u16string Join(std::uint32_t platformId) {
        app->data.platforms.LoadText("[sysenv]\nplatform=2;Star\nplatform=3;Moon\nshowlist=2;3\ncurplatform=3\n");
        app->roomEntryUser.level = 0;
        RoomEntryRequest r = Request(kRoomId, server.port());
        r.platformId = platformId;
        EXPECT_EQ(Enter(r), kEnterConnecting);
        AcceptJoin();
        Deliver(JoinReply(kRoomId));
        return LastLine();
    }
};

TEST_F(GuestNotice, NamesTheRoomsPlatform) {
    EXPECT_NE(Join(2).find(u"你现在是以游客身份进入的《veze》的[Star] Room(8001)房间,请以veze身份进行登录。"),
              std::u16string::npos);
}

TEST_F(GuestNotice, ARoomOfNoListedPlatformIsOfTheCurrentOne) {
    EXPECT_NE(Join(0).find(u"的[Moon] Room(8001)房间"), std::u16string::npos);
}

TEST_F(RoomSessionFixture, EventsWithoutARoomWindowAreRefused) {
    // No entry yet: the relay has no room window to give them to.
    EXPECT_FALSE(frame().roomRelay().RoomOpen());
    EnterAndJoin();
    EXPECT_TRUE(frame().roomRelay().RoomOpen());
    loop.Send(frame().Window(), UM_LEAVE_ROOM, 0, 0);
    EXPECT_FALSE(frame().roomRelay().RoomOpen());
    EXPECT_EQ(frame().State().displayMode, 1);
}

TEST_F(RoomSessionFixture, SavedOwnInformationIsAnnouncedAndTheMediaBarFollows) {
    app->roomEntryUser.signature = ToCodePage(u"爱唱歌");
    EnterAndJoin();
    CWndMediaSetting& bar = room().mediaBar();
    ASSERT_TRUE(bar.Create());
    Received();

    // The bar's rename sends the own texts back with the new nickname; the
    // signature of the login goes along unchanged.
    bar.BeginRename();
    bar.EndRename(u"新名字");
    const Bytes update = ReadPacket(peer);
    ASSERT_EQ(update.size(), 121u);
    EXPECT_EQ(update[5], 29);
    EXPECT_EQ(FieldText(update.data() + 25, 32), ToCodePage(u"新名字"));
    EXPECT_EQ(FieldText(update.data() + 57, 64), ToCodePage(u"爱唱歌"));

    // The server's answer (event 30): the colour and the nickname differ, so
    // both are announced; the own row, the bar's label and its open rename
    // edit take the new nickname.
    bar.BeginRename();
    int barChanges = 0;
    bar.onChanged = [&] { ++barChanges; };
    UserInfoReply reply{};
    reply.userId = kOwnId;
    reply.vestColor = 3;
    reply.gender = 1;
    SetField(reply.nickname, sizeof reply.nickname, ToCodePage(u"新名字"));
    SetField(reply.signature, sizeof reply.signature, ToCodePage(u"爱唱歌"));
    Bytes payload(sizeof reply);
    std::memcpy(payload.data(), &reply, sizeof reply);
    Deliver(EventPacket(30, payload));
    EXPECT_EQ(ReadPacket(peer)[5], 71);
    const Bytes rename = ReadPacket(peer);
    ASSERT_EQ(rename.size(), 52u);
    EXPECT_EQ(rename[5], 67);
    EXPECT_EQ(FieldText(rename.data() + 20, 32), ToCodePage(u"新名字"));
    const RoomUser& own = room().users().Own();
    EXPECT_EQ(own.nicknameWide, u"新名字");
    EXPECT_EQ(own.vestColor, 3u);
    EXPECT_EQ(own.signatureWide, u"爱唱歌");
    EXPECT_EQ(bar.Nickname(), u"新名字");
    EXPECT_EQ(bar.State().renameText, u"新名字");
    EXPECT_GE(barChanges, 1);
    EXPECT_EQ(LastLine(), u" 更新个人设置成功!");
    // The lobby, the personal settings and the next entry know the new texts.
    for (const CurrentUser* user : {&app->currentUser, &app->roomEntryUser}) {
        EXPECT_EQ(user->nicknameWide, u"新名字");
        EXPECT_EQ(user->vestColor, 3u);
        EXPECT_EQ(user->signature, ToCodePage(u"爱唱歌"));
    }

    // The same answer again: nothing differs, nothing is sent, the bar is left alone.
    barChanges = 0;
    room().lines().Clear();
    Deliver(EventPacket(30, payload));
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(barChanges, 0);
    EXPECT_EQ(LastLine(), u" 更新个人设置成功!");
    bar.onChanged = nullptr;
}

}  // namespace
}  // namespace zv::testing
