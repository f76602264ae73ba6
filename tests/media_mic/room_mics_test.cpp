// Taking, giving and leaving microphones, the server's mic changes with their
// lines, the mic-order list and the watch requests of a holder.
#include "tests/media_mic/media_fixture.h"

namespace zv::testing {
namespace {

using Calls = std::vector<std::string>;

// ---- asking for a mic --------------------------------------------------------

struct AskCase {
    // Used both by PrintTo and by the suite's name generator, so each name must be unique and a
    // valid test name.
    const char* name;
    std::uint32_t ownLevel;
    bool owner;
    // Mic flags for the target user, or for the own user when self is set (see the Enter call and
    // the line after it).
    std::uint32_t targetFlags;
    bool self;
    // Mic kind passed to SetMicFor; the fourth SetMic field is a flag bit rather than the kind,
    // e.g. kind 4 sends 8 and kind 2 sends 2.
    int kind;
    std::u16string refusal;  // empty: SetMic sent
    // Expected last engine call, checked only when refusal is empty.
    std::string request;
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const AskCase& c, std::ostream* os) { *os << c.name; }

class SetMicFor : public MediaFixture, public ::testing::WithParamInterface<AskCase> {};

TEST_P(SetMicFor, SendsOrRefuses) {
    const AskCase& c = GetParam();
    // When self is set the target gets no flags, so targetFlags lands only on the own user.
    Enter(c.ownLevel, {User(20001, "夜色温柔", 272, 1, c.self ? 0 : c.targetFlags)});
    // OR keeps whatever flags Enter already gave the own user.
    if (c.self) Own().userFlags |= c.targetFlags;
    if (c.owner) Own().roomRole = kOwner;
    // The two zeros and the trailing 2 come back as the second, third and fifth SetMic fields,
    // e.g. kind 1 for the own user sends SetMic(10001,0,0,1,2).
    mics.SetMicFor(c.self, c.self ? kOwn : 20001, c.kind, 0, 0, 2);
    if (c.refusal.empty()) {
        // Asserted first because log.back() on an empty vector is undefined.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), c.request);
        EXPECT_TRUE(Lines().empty());
    } else {
        // A refusal sends nothing and writes exactly one line.
        EXPECT_EQ(log, Calls{});
        ASSERT_EQ(Lines().size(), 1u);
        EXPECT_TRUE(Has(Lines()[0], c.refusal));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mics, SetMicFor,
    ::testing::Values(
        AskCase{"OwnPublic", 64, false, 0, true, 1, u"", "SetMic(10001,0,0,1,2)"},
        AskCase{"OwnQueueNeedsNoRight", 0, false, 0, true, 4, u"", "SetMic(10001,0,0,8,2)"},
        AskCase{"QueuedMayTakeTheMic", 64, false, kMicrophoneOff | 0x08, true, 1, u"", "SetMic(10001,0,0,1,2)"},
        AskCase{"OwnSecretWithoutRight", 272, false, 0, true, 3, u"没有权限操作!", ""},
        AskCase{"AlreadyOnAMic", 1552, false, 0x04, true, 1, u"已经在麦上!", ""},
        AskCase{"OwnerPutsOnPrivate", 64, true, 0, false, 2, u"", "SetMic(20001,0,0,2,2)"},
        AskCase{"MemberCannotPutOthersOn", 64, false, 0, false, 1, u"没有权限操作!", ""},
        AskCase{"NobodyQueuesAnother", 64, true, 0, false, 4, u"没有权限操作!", ""},
        AskCase{"NobodyPutsAnotherOnACharge", 800, true, 0, false, 5, u"没有权限操作!", ""},
        AskCase{"KindZero", 1552, true, 0, true, 0, u"没有权限操作!", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaFixture, TakingAMicSwitchesTheMicrophoneOffFirst) {
    Enter(64);
    int refreshed = 0;
    mics.onOwnMediaChanged = [&] { ++refreshed; };
    // Unlike the suite's calls, the last argument here is 0, and it reappears as the last SetMic
    // field.
    mics.SetMicFor(true, kOwn, 1, 0, 0, 0);
    // Before SetMic the media sending is disabled, capture stopped and the state sent, in this
    // order, and onOwnMediaChanged fires once.
    EXPECT_EQ(log, (Calls{"SetEnableSendMedia(1,0)", "StopAudioCap()", "MediaState(1,2)", "SetMic(10001,0,0,1,0)"}));
    EXPECT_EQ(refreshed, 1);
}

TEST_F(MediaFixture, ChargeMicCountIsChecked) {
    Enter(1552);
    // 60001, 0 and a negative count are each refused with a dialog and send nothing; 60000 is the
    // largest count accepted here.
    for (int count : {60001, 0, -3}) EXPECT_FALSE(mics.RequestChargeMic(7, count));
    EXPECT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0].text, u"对不起, 礼物数量不合法, 请重新输入");
    EXPECT_EQ(log, Calls{});
    EXPECT_TRUE(mics.RequestChargeMic(7, 60000));
    // A charge request puts the gift id and count in fields two and three and the flag 16 in the
    // fourth.
    EXPECT_EQ(log.back(), "SetMic(10001,7,60000,16,0)");
}

struct LeaveCase {
    const char* name;
    bool owner;
    std::uint32_t targetFlags;
    // Empty means a SetMic with all zeros after the target is expected.
    std::u16string refusal;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeaveMic : public MediaFixture, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveMic, SendsOrRefuses) {
    const LeaveCase& c = GetParam();
    // Staff rank goes before the room role: the owner is a member here.
    Enter(c.owner ? 64 : 800, {User(20001, "夜色温柔", 272, 1, c.targetFlags)});
    if (c.owner) Own().roomRole = kOwner;
    // Leaving is judged by the target's flags: the owner may take off the public, queued and
    // secret holders.
    mics.LeaveMic(20001);
    if (c.refusal.empty()) {
        EXPECT_EQ(log, Calls{"SetMic(20001,0,0,0,0)"});
    } else {
        EXPECT_EQ(log, Calls{});
        EXPECT_TRUE(Has(LastLine(), c.refusal));
    }
}

INSTANTIATE_TEST_SUITE_P(Mics, LeaveMic,
                         ::testing::Values(LeaveCase{"OwnerTakesOffPublic", true, 0x01, u""},
                                           LeaveCase{"OwnerTakesOffQueued", true, 0x08, u""},
                                           LeaveCase{"OwnerTakesOffSecret", true, 0x04, u""},
                                           LeaveCase{"StaffWithoutTheRight", false, 0x02, u"没有权限操作!"},
                                           LeaveCase{"ChargeMicWhateverTheRights", true, 0x10, u"没有权限操作!"},
                                           LeaveCase{"NotOnAMic", true, 0, u"不在麦上,不能下麦!"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaFixture, TakeOffFromTheMenu) {
    Enter(64, {User(20001, "夜色温柔", 272, 1, 0x01)});
    Own().userFlags |= 0x02;
    // A private holder may not take another holder off from the menu, and the message differs from
    // LeaveMic's refusal.
    mics.TakeOff(20001);
    EXPECT_TRUE(Has(LastLine(), u"对不起,您没有足够的权限!"));
    // Taking himself off needs no right and sends an all-zero SetMic.
    mics.TakeOff(kOwn);
    EXPECT_EQ(log, Calls{"SetMic(10001,0,0,0,0)"});
}

// ---- the up-mic menu -------------------------------------------------------

TEST_F(MediaFixture, UpMicMenu) {
    Enter(64, {User(20001, "甲", 272, 1, 0x01, 1), User(20002, "乙", 272, 1, 0x01, 2)}, 3);
    // Items with id zero are skipped, so each character is one mic item in menu order, the order
    // named in the comment below.
    auto enabled = [&] {
        std::string out;
        const auto menu = mics.UpMicMenu();
        for (const MenuItem& item : *menu)
            if (item.id) out += item.enabled ? '1' : '0';
        return out;
    };
    // Public, private, secret, charge, queue, leave: two of three large-layout
    // windows in use, and a member has only the public mic's right.
    EXPECT_EQ(enabled(), "000010");
    // Freeing a window enables the public item; the queue item was enabled already.
    Mic(20002, kMicOff);
    EXPECT_EQ(enabled(), "100010");
    // A queued own user gets all six items.
    Own().userFlags |= 0x08;
    EXPECT_EQ(enabled(), "111111");
    Own().userFlags = 0x02;
    // On the private mic only the leave item is enabled.
    EXPECT_EQ(enabled(), "000001");
    Own().userFlags = 0;
    Own().level = 1552;  // a purple VIP may take every mic, the charge mic among them
    EXPECT_EQ(enabled(), "111110");
    Own().userFlags = kInvisible;
    // An invisible user gets no menu but a dialog.
    EXPECT_FALSE(mics.UpMicMenu().has_value());
    EXPECT_EQ(dialogs.shown.back().text, u"隐身用户不能上麦");
    EXPECT_EQ(dialogs.shown.back().caption, u"提示");
}

TEST_F(MediaFixture, EmptyPublicWindowAsksForItsPosition) {
    Enter(64);
    // Asking for a public position sends kind 1 with a last field of 2, while the menu's queue
    // item sends 8 with 0.
    mics.TakePublicPosition(1);
    EXPECT_EQ(log.back(), "SetMic(10001,0,0,1,2)");
    mics.OnUpMicMenu(media::ID_MIC_QUEUE);
    EXPECT_EQ(log.back(), "SetMic(10001,0,0,8,0)");
}

// ---- the server's mic changes: lines and the mic-order list --------------

TEST_F(MediaFixture, MicChangeLines) {
    // 20003 is in another channel, so his change below writes no line.
    Enter(64, {User(20001, "夜色温柔", 1552), User(20002, "小鱼<儿>", 272), User(20003, "别处", 272, 2)});
    Own().roomRole = kOwner;
    Mic(20002, kMicPublic, 1);
    Mic(20002, kMicOff, 0, 20001);
    Mic(kOwn, kMicPrivate, 0, 20001);
    Mic(20001, kMicSecret);
    Mic(20003, kMicPublic, 1);  // another channel: no line
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    // Names are HTML-escaped; a user taking the mic himself is bolded, while lines with another
    // actor are not.
    EXPECT_TRUE(Has(lines[0], u"<B>小鱼&lt;儿&gt;</B>(20002) 上了公麦"));
    EXPECT_TRUE(Has(lines[1], u"小鱼&lt;儿&gt;(20002) 被 夜色温柔(20001) 抱下了麦"));
    EXPECT_TRUE(Has(lines[2], u"你 被 夜色温柔(20001) 抱上了私麦!"));
    EXPECT_TRUE(Has(lines[3], u"夜色温柔(20001) 上了密麦"));
    // The line about the own user goes to the private view, the rest to the public view.
    EXPECT_EQ(room.lines.Lines()[2].view, kPrivateView);
    EXPECT_EQ(room.lines.Lines()[0].view, kPublicView);
}

TEST_F(MediaFixture, MicOrderList) {
    Enter(800, {User(20001, "甲", 64), User(20002, "乙", 64), User(20003, "丙", 64, 1, 0x01, 1),
                User(20004, "别处", 64, 2), User(20005, "隐身", 64, 1, kInvisible)});
    // The server's queue first, in its order, then the holders not in it.
    const std::uint32_t queue[] = {20002, 20004, 20001, 99999, 20005};
    // The queue is passed as raw bytes with its count of five entries.
    mics.OnMicQueue(5, reinterpret_cast<const std::uint8_t*>(queue));
    // Traced: 20002 and 20001 stay in queue order, 20004 (other channel) and 99999 (unknown) drop,
    // invisible 20005 stays, and holder 20003 is appended.
    EXPECT_EQ(MicOrder(), (std::vector<std::uint32_t>{20002, 20001, 20005, 20003}));
    // A charge-mic holder is not added; leaving takes him out even with mic lines hidden.
    Mic(20001, kMicCharge, 0, 0, 9, 3);
    // The fifth Mic argument lands in the holder's chargeParam1.
    EXPECT_EQ(Find(20001).chargeParam1, 9);
    EXPECT_EQ(MicOrder(), (std::vector<std::uint32_t>{20002, 20001, 20005, 20003}));
    userEnv.hideMicLines = true;
    room.lines.Clear();
    // Leaving removes 20002 from the order even though no line is written.
    Mic(20002, kMicOff);
    EXPECT_EQ(MicOrder(), (std::vector<std::uint32_t>{20001, 20005, 20003}));
    EXPECT_TRUE(Lines().empty());
    Mic(20002, kMicQueued);
    // Queueing again appends him at the end rather than at his old place.
    EXPECT_EQ(MicOrder().back(), 20002u);
}

// ---- watch requests to the own user ----------------------------------------

struct RequestCase {
    const char* name;
    // Mic flag OR-ed into the own user's flags.
    std::uint32_t ownMic;
    std::uint32_t requesterLevel;
    bool friendOfOwn;
    Calls expected;
    // Whether the requester ends up in the viewer set.
    bool viewer;
    // Whether a request line with accept and refuse links is written.
    bool line;
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class WatchRequest : public MediaFixture, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(WatchRequest, AcceptsRefusesOrAsks) {
    const RequestCase& c = GetParam();
    // The requester's name holds markup so the line's escaping is checked.
    Enter(64, {User(20001, "看客<b>", c.requesterLevel)});
    Own().userFlags |= c.ownMic;
    if (c.friendOfOwn) room.friends.Add(20001);
    mics.OnConnectRequest(Connect(20001, kOwn));
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(mics.Viewers().contains(20001), c.viewer);
    ASSERT_EQ(Lines().size(), c.line ? 1u : 0u);
    if (c.line) {
        // Request lines are kind 4 and go to the private view.
        EXPECT_EQ(room.lines.Lines()[0].kind, 4);
        EXPECT_EQ(room.lines.Lines()[0].view, kPrivateView);
        EXPECT_TRUE(Has(Lines()[0], u"<B>看客&lt;b&gt;</B>(20001) 请求观看你的视频"));
        EXPECT_TRUE(Has(Lines()[0], u"href=\"agreeconnect://20001\""));
        EXPECT_TRUE(Has(Lines()[0], u"href=\"refuseconnect://20001\""));
        // Request ids count up from 1, so a second request gets RS2.
        EXPECT_TRUE(Has(Lines()[0], u"id=\"RS1-ok\""));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mics, WatchRequest,
    ::testing::Values(RequestCase{"PublicAcceptsAtOnce", 0x01, 64, false, {"AcceptConnect(20001)"}, false, false},
                      RequestCase{"PrivateAcceptsPurple", 0x02, 1552, false, {"AcceptConnect(20001)"}, true, false},
                      RequestCase{"PrivateAsksOthers", 0x02, 272, false, {}, false, true},
                      RequestCase{"SecretAcceptsWithRight", 0x04, 1552, false, {"AcceptConnect(20001)"}, true, false},
                      RequestCase{"SecretAsksOthers", 0x04, 272, false, {}, false, true},
                      RequestCase{"ChargeAcceptsAFriend", 0x10, 64, true, {"AcceptConnect(20001)"}, true, false},
                      RequestCase{"ChargeRefusesAStranger", 0x10, 1552, false, {"RefuseConnect(20001)"}, false, false},
                      RequestCase{"NoMicIgnores", 0, 1552, false, {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaFixture, RequestLinksAndTheViewerSet) {
    Enter(64, {User(20001, "看客", 272), User(20002, "另一位", 272)});
    Own().userFlags |= 0x04;
    mics.OnConnectRequest(Connect(20001, kOwn));
    mics.OnConnectRequest(Connect(20002, kOwn));
    // The second request line carries the next id, RS2.
    EXPECT_TRUE(Has(Lines()[1], u"id=\"RS2\""));
    mics.AcceptLink(20001);
    mics.RefuseLink(20002);
    // An unknown user sends nothing and leaves the set alone.
    mics.AcceptLink(55555);  // not in the room
    EXPECT_EQ(log, (Calls{"AcceptConnect(20001)", "RefuseConnect(20002)"}));
    EXPECT_EQ(mics.Viewers(), (std::set<std::uint32_t>{20001}));
    // A request from 20001 with a third argument of 3 empties the viewer set.
    mics.OnConnectRequest(Connect(20001, kOwn, 3));
    EXPECT_TRUE(mics.Viewers().empty());
    // On the private mic the accept link only counts the viewer; refusing sends nothing.
    Own().userFlags = 0x02;
    log.clear();
    mics.AcceptLink(20002);
    mics.RefuseLink(20001);
    EXPECT_EQ(log, Calls{});
    EXPECT_EQ(mics.Viewers(), (std::set<std::uint32_t>{20002}));
    // Any mic-off event clears the set.
    Mic(20001, kMicOff);
    EXPECT_TRUE(mics.Viewers().empty());
}

TEST_F(MediaFixture, WatchVideoRefusals) {
    Enter(64, {User(20001, "公麦", 64, 1, 0x01, 1), User(20002, "私麦", 64, 1, 0x02), User(20003, "无麦", 64)});
    // A level-64 user is refused the private holder.
    mics.WatchVideo(20002);
    mics.WatchVideo(20003);
    mics.WatchVideo(20001);
    // The own user and id 0 write no line at all, so three lines remain.
    mics.WatchVideo(kOwn);
    mics.WatchVideo(0);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Has(lines[0], u"不能连接私麦和收费麦,紫色VIP以上用户可观看!"));
    EXPECT_TRUE(Has(lines[1], u"对方没有上麦,请求视频失败!"));
    EXPECT_TRUE(Has(lines[2], u"已经打开了对方视频!"));  // already shown in a public window
}

TEST_F(MediaFixture, WatchFromMenuOnAChargeHolderShowsTheGiftHint) {
    Enter(1552, {User(20001, "收费", 64, 1, 0x10)});
    std::uint32_t hinted = 0;
    mics.showChargeHint = [&](std::uint32_t id) { hinted = id; };
    // A charge holder from the menu only calls showChargeHint, sending nothing.
    mics.WatchFromMenu(20001);
    EXPECT_EQ(hinted, 20001u);
    EXPECT_EQ(log, Calls{});
}

// The paid gift stands for the holder's consent: a member without the right to
// watch private mics receives him at once, asking nothing and without a line.
TEST_F(MediaFixture, PaidChargeMicGiftWatchesTheHolderAtOnce) {
    Enter(64, {User(20001, "收费", 64, 1, 0x10), User(20002, "私麦", 64, 1, 0x02)});
    mics.WatchPaidChargeMic(20001);
    // Video then audio stream, then one receiver and ARQ mode per stream, in this order.
    EXPECT_EQ(log, (Calls{"AddVideoStream(20001,1,pri0,1)", "AddAudioStream(20001,1,pri0)",
                          "AddRTPRecver(0,20001,99,1000)", "SetRTPRecverARQMode(20001,99,1)",
                          "AddRTPRecver(0,20001,97,1000)", "SetRTPRecverARQMode(20001,97,1)"}));
    // The holder is shown in the first private window.
    EXPECT_TRUE(pool.privates[0].visible);
    log.clear();
    mics.WatchPaidChargeMic(20001);  // already watched
    mics.WatchPaidChargeMic(20002);  // not on the charge mic
    mics.WatchPaidChargeMic(55555);  // not in the room
    mics.WatchPaidChargeMic(kOwn);
    EXPECT_EQ(log, Calls{});
    EXPECT_TRUE(Lines().empty());
}

TEST_F(MediaFixture, OtherUsersMediaSwitches) {
    // Event 66 in order on a public holder: his marks, and what his window shows.
    struct Step {
        std::uint8_t audio, video;
        std::uint32_t marks;
        bool micMuted, cameraOff;
    } steps[] = {
        {1, 2, kMicrophoneOff | kCameraOn, true, false},
        {2, 1, kCameraOff, false, true},
        {0, 0, 0, false, true},  // neither told: the window keeps what it showed
        {1, 0, kMicrophoneOff, true, true},
        {2, 2, kCameraOn, false, false},
    };
    Enter(64, {User(20001, "夜色温柔", 272), User(20002, "听众", 64)});
    Mic(20001, kMicPublic, 1);
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << int(s.audio) << "/" << int(s.video));
        mics.OnMediaState(20001, s.audio, s.video);
        // Audio 1 sets kMicrophoneOff and video 1 kCameraOff, 2 gives kCameraOn; each step
        // replaces all marks in 0x700, so {0,0} clears them while the window keeps its state.
        EXPECT_EQ(Find(20001).userFlags & 0x700, s.marks);
        EXPECT_EQ(pool.publics[0].micMuted, s.micMuted);
        EXPECT_EQ(pool.publics[0].cameraOff, s.cameraOff);
    }
    // A user on no mic keeps the marks only; a holder's window opens with them.
    mics.OnMediaState(20002, 1, 1);
    // Off-mic users keep only the marks; taking a mic opens the window with them.
    EXPECT_EQ(Find(20002).userFlags & 0x700, kMicrophoneOff | kCameraOff);
    Mic(20002, kMicPublic, 2);
    EXPECT_TRUE(pool.publics[1].micMuted);
    EXPECT_TRUE(pool.publics[1].cameraOff);
    // Unknown users are ignored.
    mics.OnMediaState(29999, 1, 1);
}

TEST_F(MediaFixture, OwnMediaStateMarksTheOwnRowAndWindow) {
    // The server tells everybody but him: the own row shows what he sent.
    Enter(64, {});
    Mic(kOwn, kMicPublic, 1);
    EXPECT_TRUE(pool.publics[0].micMuted);  // he arrives muted
    EXPECT_FALSE(pool.publics[0].cameraOff);
    // Own changes come from his own calls, not from event 66.
    media.SetMicrophoneOpen(true);
    media.SetCameraSending(false, true);
    EXPECT_EQ(Own().userFlags & 0x700, kCameraOff);
    EXPECT_FALSE(pool.publics[0].micMuted);
    EXPECT_TRUE(pool.publics[0].cameraOff);
    media.SetCameraSending(true, true);
    media.SetMicrophoneOpen(false);
    // Opening the microphone clears kMicrophoneOff and sending the camera sets kCameraOn.
    EXPECT_EQ(Own().userFlags & 0x700, kMicrophoneOff | kCameraOn);
    EXPECT_TRUE(pool.publics[0].micMuted);
    EXPECT_FALSE(pool.publics[0].cameraOff);
}

TEST_F(MediaFixture, LeavingTheRoomStopsTheHoldersMedia) {
    Enter(64, {User(20001, "夜色温柔", 272, 1, 0x01, 1)});
    ASSERT_EQ(pool.publics[0].shown, 20001u);
    log.clear();
    userEvents.OnUserLeft(20001, 0);
    // Receivers are deleted before streams, then ConnectPrivate follows, and the window is
    // cleared.
    EXPECT_EQ(log, (Calls{"DelRTPRecver(20001,99)", "DelRTPRecver(20001,97)", "DelVideoStream(20001)",
                          "DelAudioStream(20001)", "ConnectPrivate(20001,3)"}));
    EXPECT_EQ(pool.publics[0].shown, 0u);
}

TEST_F(MediaFixture, UnknownMicStateChangesNothing) {
    Enter(64, {User(20001, "夜色温柔", 272, 1, 0x08)});
    // Mic state 3 is not a known state and leaves the flags alone.
    Mic(20001, 3);
    Mic(55555, kMicPublic, 1);
    // The low five bits hold the mic flags 0x01 to 0x10, so the queued 0x08 must survive.
    EXPECT_EQ(Find(20001).userFlags & 0x1F, 0x08u);
    EXPECT_EQ(log, Calls{});
}

}  // namespace
}  // namespace zv::testing
