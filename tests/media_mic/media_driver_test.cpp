// The engine calls of each media moment, in order, with their arguments:
// a recording engine and recording room requests write one log per case.
#include "tests/media_mic/media_fixture.h"

namespace zv::testing {
namespace {

using Calls = std::vector<std::string>;

// ---- room start --------------------------------------------------------------

struct StartCase {
    // Used as the test name by the name generator and by PrintTo, so it must stay a valid
    // identifier and unique.
    const char* name;
    // Camera names the fake reports. An empty list means no camera, and the expected log then has
    // no InitVideoCap2.
    std::vector<std::string> cameras;
    // drvindex is the chosen camera; out of range or negative falls back to the first.
    // cameraResult is what opening it returns, 1 meaning success. netmode is the network line: 1
    // and 2 pick a line, while 0 leaves it to automaticLine.
    int drvindex, cameraResult, netmode;
    bool automaticLine;
    Calls expected;
};

// Makes gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class RoomStart : public MediaFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(RoomStart, CreatesTheEngineOpensTheCameraAndSendsTheMediaState) {
    const StartCase& c = GetParam();
    cameras = c.cameras;
    cameraResult = c.cameraResult;
    userEnv.drvindex = c.drvindex;
    userEnv.netmode = c.netmode;
    // micMuted starts at 0 and videoOff at 1, so the checks below prove that StartRoom writes
    // both.
    userEnv.micMuted = 0;
    userEnv.videoOff = 1;
    media.automaticLine = [&] { return c.automaticLine; };
    room.users.SetOwnId(kOwn);
    media.StartRoom();
    EXPECT_EQ(log, c.expected);
    // Entering leaves the microphone off until the user opens it.
    EXPECT_EQ(userEnv.micMuted, 1);
    EXPECT_EQ(userEnv.videoOff, 0);
    // True only when a camera was listed and opening it returned 1; the NoCamera case has
    // cameraResult 1 and still expects false.
    EXPECT_EQ(userEnv.cameraReady, c.cameraResult == 1 && !c.cameras.empty());
}

// Expected start log: the session is set up and pointed at the server (given as ip,port), the
// camera is opened only when one is named, then audio capture, the own id's RTP parameters for
// payloads 99 and 97, and the state call last.
Calls StartCalls(const std::string& server, const std::string& camera, const std::string& state) {
    Calls calls{"Init()", "CreateRTPSession(0)", "SetServerAddr2(" + server + ",1)", "StartRTPSession()"};
    if (!camera.empty()) calls.push_back("InitVideoCap2(3,224,176,13,96000," + camera + ",1)");
    for (const char* c : {"InitAudioCap(32000)", "SetMediaRTPparam(2,10001,99)", "SetMediaRTPparam(1,10001,97)"})
        calls.push_back(c);
    calls.push_back(state);
    return calls;
}

INSTANTIATE_TEST_SUITE_P(
    Media, RoomStart,
    ::testing::Values(
        StartCase{"ChosenCamera", {"A", "B"}, 1, 1, 1, false, StartCalls("127.0.0.1,7200", "B", "MediaState(1,2)")},
        StartCase{"IndexBeyondTheListOpensTheFirst", {"A", "B"}, 2, 1, 1, false,
                  StartCalls("127.0.0.1,7200", "A", "MediaState(1,2)")},
        StartCase{"NegativeIndexOpensTheFirst", {"A"}, -1, 1, 1, false,
                  StartCalls("127.0.0.1,7200", "A", "MediaState(1,2)")},
        StartCase{"CameraThatFailsToOpen", {"A"}, 0, 0, 1, false,
                  StartCalls("127.0.0.1,7200", "A", "MediaState(1,0)")},
        StartCase{"NoCamera", {}, 0, 1, 1, false, StartCalls("127.0.0.1,7200", "", "MediaState(1,0)")},
        // Item 3 of the text serves line 1.
        StartCase{"SecondLine", {"A"}, 0, 1, 2, false, StartCalls("127.0.0.3,7400", "A", "MediaState(1,2)")},
        StartCase{"AutomaticLineChosenByLogin", {"A"}, 0, 1, 0, true,
                  StartCalls("127.0.0.3,7400", "A", "MediaState(1,2)")},
        StartCase{"AutomaticLineDefault", {"A"}, 0, 1, 0, false,
                  StartCalls("127.0.0.1,7200", "A", "MediaState(1,2)")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaFixture, SecondLineWithoutItsServerUsesTheFirst) {
    // With a single server in the text, the second line falls back to it. at(2) is the third call,
    // right after Init and CreateRTPSession, and throws rather than reading past a short log.
    room.info.mediaServers = "127.0.0.1:7200";
    userEnv.netmode = 2;
    media.StartRoom();
    EXPECT_EQ(log.at(2), "SetServerAddr2(127.0.0.1,7200,1)");
}

// ---- microphone moments ----------------------------------------------------

const Calls kOwnSending{
    "SetEnableSendMedia(2,1)",
    "AddVideoStream0(pub0)",
    "AddAudioStream0(pub0)",
    "AddRTPSender(0,10001,99,10,1,13,10,2)",
    "ResetRTPSender(10001,99,1)",
    "AddRTPSender(0,10001,97,10,1,7,5,2)",
    "ResetRTPSender(10001,97,1)",
    "StartVideoCap()",
};

// Copies head and appends tail; used to chain expected sequences.
Calls With(Calls head, const Calls& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Replaces every exact match in a copy; used to move the window name from pub0 to pub1 or pri0.
Calls Replace(Calls calls, const std::string& from, const std::string& to) {
    for (auto& c : calls)
        if (c == from) c = to;
    return calls;
}

// Own media taken down: captures stopped, both window streams set to none, then the senders for
// payloads 99 and 97 removed.
const Calls kOwnStop{"StopAudioCap()",        "StopVideoCap()",         "AddVideoStream0(none)",
                     "AddAudioStream0(none)", "DelRTPSender(10001,99)", "DelRTPSender(10001,97)"};

// Receiving another user in a window: both streams attached to it, ConnectPrivate with 1, then a
// receiver with ARQ for payload 99 and then for 97.
Calls OtherPublic(const std::string& id, const std::string& window) {
    return {"AddVideoStream(" + id + ",1," + window + ",1)", "AddAudioStream(" + id + ",1," + window + ")",
            "ConnectPrivate(" + id + ",1)",            "AddRTPRecver(0," + id + ",99,1000)",
            "SetRTPRecverARQMode(" + id + ",99,1)",    "AddRTPRecver(0," + id + ",97,1000)",
            "SetRTPRecverARQMode(" + id + ",97,1)"};
}

// The reverse of OtherPublic: receivers dropped first, then the streams, then ConnectPrivate with
// 3.
Calls OtherStop(const std::string& id) {
    return {"DelRTPRecver(" + id + ",99)", "DelRTPRecver(" + id + ",97)", "DelVideoStream(" + id + ")",
            "DelAudioStream(" + id + ")", "ConnectPrivate(" + id + ",3)"};
}

struct MicCase {
    const char* name;
    // Passed to Enter. In layout 1, slots 1 and 2 get windows pub0 and pub1 and slot 3 gets none.
    int layout;
    std::vector<MicChange> events;  // roomId unused; operatorId 0 means the target himself
    Calls expected;
};

void PrintTo(const MicCase& c, std::ostream* os) { *os << c.name; }

// The operator is the target himself. As the cases use them, micState 1 is a public mic, 2
// private, 8 queued and 0 off. micSlot counts from 1, with slot 1 going to window pub0.
MicChange Ev(std::uint32_t target, std::uint8_t state, std::uint8_t slot = 0) {
    MicChange c{};
    c.targetId = target;
    c.operatorId = target;
    c.micState = state;
    c.micSlot = slot;
    return c;
}

class MicMoments : public MediaFixture, public ::testing::WithParamInterface<MicCase> {};

TEST_P(MicMoments, MakeTheEngineCallsInOrder) {
    const MicCase& c = GetParam();
    // The own user enters at level 64 with three others. Only 20003 gets a fourth argument of 2,
    // and the case naming him another channel's holder expects no calls.
    Enter(64, {User(20001, "夜色温柔", 272), User(20002, "清风徐来", 272), User(20003, "别处的人", 272, 2)}, c.layout);
    for (const MicChange& e : c.events) mics.OnMicChanged(e);
    EXPECT_EQ(log, c.expected);
}

// Slot 1 is position zero. In layout 3, taking it stops and reopens the camera at 320x240 before
// sending. Slot 2 in layout 3, and slot 1 in layout 2, keep the 224x176 capture.
INSTANTIATE_TEST_SUITE_P(
    Media, MicMoments,
    ::testing::Values(
        // The microphone stays off: pictures only, no sound captured.
        MicCase{"OwnPublicMicSendsPicturesOnly", 1, {Ev(10001, 1, 1)}, kOwnSending},
        MicCase{"OwnPublicPositionZeroInLargeLayoutReopensTheCamera", 3, {Ev(10001, 1, 1)},
                With({"StopVideoCap()", "UninitVideoCap()", "InitVideoCap2(3,320,240,13,96000,USB Camera A,1)"},
                     kOwnSending)},
        MicCase{"OwnPublicPositionOneInLargeLayoutKeepsTheCamera", 3, {Ev(10001, 1, 2)},
                Replace(Replace(kOwnSending, "AddVideoStream0(pub0)", "AddVideoStream0(pub1)"),
                        "AddAudioStream0(pub0)", "AddAudioStream0(pub1)")},
        MicCase{"OwnPositionZeroInUsualLayoutKeepsTheCamera", 2, {Ev(10001, 1, 1)}, kOwnSending},
        MicCase{"OwnPrivateMicUsesAPrivateWindow", 1, {Ev(10001, 2)},
                Replace(Replace(kOwnSending, "AddVideoStream0(pub0)", "AddVideoStream0(pri0)"),
                        "AddAudioStream0(pub0)", "AddAudioStream0(pri0)")},
        MicCase{"OwnLeaves", 1, {Ev(10001, 1, 1), Ev(10001, 0)}, With(kOwnSending, kOwnStop)},
        MicCase{"OwnQueuedAndBackStreamsNothing", 1, {Ev(10001, 8), Ev(10001, 0)}, {}},
        MicCase{"OtherPublic", 1, {Ev(20001, 1, 2)}, OtherPublic("20001", "pub1")},
        MicCase{"OtherLeaves", 1, {Ev(20001, 1, 1), Ev(20001, 0)},
                With(OtherPublic("20001", "pub0"), OtherStop("20001"))},
        MicCase{"HolderInAnotherChannelGetsNoWindow", 1, {Ev(20003, 1, 1)}, {}},
        MicCase{"PositionBeyondTheLayoutGetsNoWindow", 1, {Ev(20001, 1, 3)}, {}},
        // A stale holder of the position goes first, with his media.
        MicCase{"NewHolderOfAShownPosition", 1, {Ev(20001, 1, 1), Ev(20002, 1, 1)},
                With(With(OtherPublic("20001", "pub0"), OtherStop("20001")), OtherPublic("20002", "pub0"))}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- private mics: who waits for consent -----------------------------------

struct PrivateCase {
    // ownLevel and holderLevel are the two users' levels, and ownIsOwner gives the own user
    // kOwner. holderState is kOnPrivateMic or kOnSecretMic, and asked says whether watching sends
    // ConnectPrivate(...,1) instead of starting the receivers.
    const char* name;
    std::uint32_t ownLevel;
    bool ownIsOwner;
    std::uint32_t holderLevel;
    std::uint8_t holderState;
    bool asked;
};

void PrintTo(const PrivateCase& c, std::ostream* os) { *os << c.name; }

class PrivateWatch : public MediaFixture, public ::testing::WithParamInterface<PrivateCase> {};

TEST_P(PrivateWatch, ReceivesAtOnceOrAsksFirst) {
    const PrivateCase& c = GetParam();
    Enter(c.ownLevel, {User(20001, "小鱼儿", c.holderLevel, 1, c.holderState)});
    if (c.ownIsOwner) Own().roomRole = kOwner;
    mics.WatchVideo(20001);
    // Watching always attaches the holder to window pri0 first; only what follows differs between
    // asking and receiving.
    const Calls attach{"AddVideoStream(20001,1,pri0,1)", "AddAudioStream(20001,1,pri0)"};
    const Calls receive{"AddRTPRecver(0,20001,99,1000)", "SetRTPRecverARQMode(20001,99,1)",
                        "AddRTPRecver(0,20001,97,1000)", "SetRTPRecverARQMode(20001,97,1)"};
    EXPECT_EQ(log, With(attach, c.asked ? Calls{"ConnectPrivate(20001,1)"} : receive));
    // While a secret-mic holder is asked, his window stays hidden.
    EXPECT_EQ(pool.privates[0].visible, !(c.asked && c.holderState == kOnSecretMic));
}

// These cases alone fix the level pairs: a 1552 watcher asks a 272 holder but 800 does not, a
// level-0 holder is never asked, and an owner asks only the 1808 and 288 holders.
INSTANTIATE_TEST_SUITE_P(
    Media, PrivateWatch,
    ::testing::Values(PrivateCase{"PurpleVipAsks", 1552, false, 272, kOnPrivateMic, true},
                      PrivateCase{"StaffLevel800WatchesAtOnce", 800, false, 272, kOnPrivateMic, false},
                      PrivateCase{"GuestHolderIsWatchedAtOnce", 1552, false, 0, kOnPrivateMic, false},
                      PrivateCase{"OwnerWatchesOrdinaryLevelsAtOnce", 64, true, 1552, kOnPrivateMic, false},
                      PrivateCase{"OwnerAsksTheGuestStar", 64, true, 1808, kOnPrivateMic, true},
                      PrivateCase{"OwnerAsksStaff", 64, true, 288, kOnPrivateMic, true},
                      PrivateCase{"SecretHolderAskedWithHiddenWindow", 1552, false, 272, kOnSecretMic, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaFixture, AcceptedWatchRequestShowsTheSecretHolderAndReceivesHim) {
    Enter(1552, {User(20001, "小鱼儿", 272, 1, kOnSecretMic)});
    mics.WatchVideo(20001);
    EXPECT_EQ(LastLine().find(u"请求视频连接，等待对方的回应......") != std::u16string::npos, true);
    log.clear();
    // Acceptance shows the hidden window and starts the receivers, without a further
    // ConnectPrivate.
    mics.OnConnectAccepted(Connect(kOwn, 20001));
    EXPECT_TRUE(Has(LastLine(), u" 小鱼儿 同意了你的连接!"));
    EXPECT_TRUE(pool.privates[0].visible);
    EXPECT_EQ(log, (Calls{"AddRTPRecver(0,20001,99,1000)", "SetRTPRecverARQMode(20001,99,1)",
                          "AddRTPRecver(0,20001,97,1000)", "SetRTPRecverARQMode(20001,97,1)"}));
    // A second answer adds nothing twice.
    log.clear();
    // A duplicate acceptance finds the receivers already running and logs nothing.
    mics.OnConnectAccepted(Connect(kOwn, 20001));
    EXPECT_EQ(log, Calls{});
}

TEST_F(MediaFixture, AcceptanceWithoutAWindowStopsWatching) {
    Enter(1552, {User(20001, "小鱼儿", 272, 1, kOnPrivateMic)});
    // Without a prior WatchVideo no window is attached, so the acceptance is answered by ending
    // the connection with ConnectPrivate(...,3).
    mics.OnConnectAccepted(Connect(kOwn, 20001));
    EXPECT_EQ(log, Calls{"ConnectPrivate(20001,3)"});
    EXPECT_TRUE(Lines().empty());  // no line for a private (not secret) holder
}

TEST_F(MediaFixture, RefusalStopsTheHoldersMedia) {
    Enter(1552, {User(20001, "小鱼儿", 272, 1, kOnSecretMic)});
    mics.WatchVideo(20001);
    log.clear();
    // Refusal runs the full OtherStop sequence and clears the window, whose shown id returns to 0.
    mics.OnConnectRefused(Connect(kOwn, 20001));
    EXPECT_TRUE(Has(LastLine(), u" 小鱼儿 拒绝了你的连接!"));
    EXPECT_EQ(log, OtherStop("20001"));
    EXPECT_EQ(pool.privates[0].shown, 0u);
}

TEST_F(MediaFixture, TwelvePrivateHoldersOpenOnlyTheFirstNineAutomatically) {
    // With this flag set, entering opens private holders without being asked.
    userEnv.autopenprimic = true;
    std::vector<RoomUserRecord> holders;
    // Ids run from 20012 down to 20001. The expected nine are the lowest ids in ascending order,
    // so the opening order is not the order of this list.
    for (std::uint32_t i = 0; i < 12; ++i) holders.push_back(User(20012 - i, "私麦", 272, 1, kOnPrivateMic));
    std::vector<std::uint32_t> opened;
    // A window for every user asked for.
    struct Pool : FakePool {
        std::vector<std::unique_ptr<FakeWindow>> extra;
        // Returns a fresh window for any id, owned by extra, so the supply of windows is not what
        // stops the opening at nine.
        media::IVideoWindow* PrivateWindow(std::uint32_t) override {
            extra.push_back(std::make_unique<FakeWindow>("x"));
            return extra.back().get();
        }
    } many;
    media.SetWindowPool(&many);
    Enter(1552, holders);
    for (auto& w : many.extra) opened.push_back(w->shown);
    EXPECT_EQ(opened, (std::vector<std::uint32_t>{20001, 20002, 20003, 20004, 20005, 20006, 20007, 20008, 20009}));
    // Reset before many is destroyed at the end of the test, so media is not left holding its
    // address.
    media.SetWindowPool(nullptr);
}

// ---- switches --------------------------------------------------------------

TEST_F(MediaFixture, MicrophoneSwitch) {
    Enter(64);
    // Own user on public slot 1. In these logs the first argument of SetEnableSendMedia is 1 for
    // the microphone switch and 2 for the camera.
    Mic(kOwn, kMicPublic, 1);
    log.clear();
    media.SetMicrophoneOpen(true);
    EXPECT_EQ(log, (Calls{"SetEnableSendMedia(1,1)", "StartAudioCap()", "MediaState(2,2)"}));
    EXPECT_FALSE(pool.publics[0].micMuted);
    log.clear();
    media.SetMicrophoneOpen(false);
    EXPECT_EQ(log, (Calls{"SetEnableSendMedia(1,0)", "StopAudioCap()", "MediaState(1,2)"}));
    EXPECT_TRUE(pool.publics[0].micMuted);
    // Off a mic, opening the microphone captures nothing.
    Mic(kOwn, kMicOff);
    log.clear();
    media.SetMicrophoneOpen(true);
    // Off a mic the send flag and state still change, but StartAudioCap is left out.
    EXPECT_EQ(log, (Calls{"SetEnableSendMedia(1,1)", "MediaState(2,2)"}));
}

TEST_F(MediaFixture, TakingAMicWithTheMicrophoneOpenSwitchesItOffFirst) {
    Enter(64);
    media.SetMicrophoneOpen(true);
    log.clear();
    Mic(kOwn, kMicPublic, 1);
    // The open microphone is switched off, with its state sent, before the sending sequence.
    // Taking a mic therefore begins with sound off.
    EXPECT_EQ(log, With({"SetEnableSendMedia(1,0)", "StopAudioCap()", "MediaState(1,2)"}, kOwnSending));
}

TEST_F(MediaFixture, CameraSpeakerAndCameraChange) {
    Enter(64);
    media.SetCameraSending(false, true);
    media.SetCameraSending(true, false);
    media.SetSpeakerMuted(true);
    EXPECT_EQ(log, (Calls{"SetEnableSendMedia(2,0)", "MediaState(1,1)", "SetEnableSendMedia(2,1)", "SetMuteSpeaker(1)"}));
    EXPECT_EQ(userEnv.speakerMuted, 1);
    log.clear();
    // drvindex 1 selects USB Camera B. Off a mic the camera is reopened but not started; on a mic
    // the reopening ends with StartVideoCap.
    userEnv.drvindex = 1;
    media.CameraChanged();
    EXPECT_EQ(log, (Calls{"StopVideoCap()", "UninitVideoCap()", "InitVideoCap2(3,224,176,13,96000,USB Camera B,1)"}));
    Mic(kOwn, kMicPublic, 1);
    log.clear();
    media.CameraChanged();
    EXPECT_EQ(log.back(), "StartVideoCap()");
}

TEST_F(MediaFixture, MutingOneUser) {
    Enter(64, {User(20001, "夜色温柔", 272), User(20002, "静音的人", 272, 1, kMicrophoneOff)});
    // The return value is whether the user is silenced afterwards: true, false, then true for
    // 20002. His own microphone is off, so his muter is added anyway.
    EXPECT_TRUE(media.SetUserSilenced(20001, true));
    EXPECT_FALSE(media.SetUserSilenced(20001, false));
    // A user who switched his own microphone off cannot be heard again.
    EXPECT_TRUE(media.SetUserSilenced(20002, false));
    EXPECT_EQ(log, (Calls{"AddAudioMuters(20001)", "RemoveAudioMuters(20001)", "AddAudioMuters(20002)"}));
    // A silenced user stays silenced when his streams are attached.
    media.SetUserSilenced(20001, true);
    log.clear();
    Mic(20001, kMicPublic, 1);
    // The third call, right after the video and audio streams are attached, so the muter is
    // reapplied at once.
    EXPECT_EQ(log.at(2), "AddAudioMuters(20001)");
    // The own id is the microphone switch.
    log.clear();
    // Silencing the own id goes through the microphone switch and ends with MediaState(1,2)
    // instead of a muter.
    EXPECT_TRUE(media.SetUserSilenced(kOwn, true));
    EXPECT_EQ(log.back(), "MediaState(1,2)");
}

TEST_F(MediaFixture, ClosingAnotherUsersVideoStopsPicturesNotSound) {
    Enter(64, {User(20001, "夜色温柔", 272)});
    Mic(20001, kMicPublic, 1);
    log.clear();
    media.WatchPictures(20001, false);
    media.WatchPictures(20001, true);
    // Only the payload-99 receiver is removed and re-added; the payload-97 receiver keeps running,
    // so the sound is not interrupted.
    EXPECT_EQ(log, (Calls{"DelRTPRecver(20001,99)", "AddRTPRecver(0,20001,99,1000)", "SetRTPRecverARQMode(20001,99,1)"}));
}

TEST_F(MediaFixture, NetworkLineAndMediaServerText) {
    Enter(64);
    userEnv.netmode = 2;
    media.NetworkLineChanged();
    EXPECT_EQ(log, (Calls{"StopRTPSession()", "SetServerAddr2(127.0.0.3,7400,1)", "StartRTPSession()"}));
    log.clear();
    room.info.mediaServers = "127.0.0.9:9000;10.0.0.1:9001;10.0.0.2:9002";
    media.MediaServersRenewed();
    EXPECT_EQ(log, (Calls{"SetServerAddr2(10.0.0.2,9002,1)"}));
}

TEST_F(MediaFixture, RoomEndEmptiesTheEngineAndFreesEveryWindow) {
    Enter(64, {User(20001, "夜色温柔", 272)});
    Mic(20001, kMicPublic, 2);
    Mic(kOwn, kMicPublic, 1);
    log.clear();
    media.EndRoom();
    // Captures stop, then all senders and receivers go, then the session. ~engine is logged by the
    // fake engine's destructor, so the engine object is freed as well as Destroy()ed.
    EXPECT_EQ(log, (Calls{"StopVideoCap()", "StopAudioCap()", "UnRegisterAllSender()", "UnSubscribeAllRecver()",
                          "StopRTPSession()", "Destroy()", "~engine"}));
    EXPECT_FALSE(media.HasEngine());
    EXPECT_EQ(pool.publics[0].shown + pool.publics[1].shown, 0u);
    EXPECT_EQ(userEnv.publishing, 0);
    // Without an engine the moments call nothing; the user's bits still change.
    log.clear();
    Mic(20001, kMicOff);
    media.SetSpeakerMuted(true);
    EXPECT_EQ(log, Calls{});
    // Without an engine the user record is still updated, so 20001's public-mic flag clears.
    EXPECT_FALSE(Find(20001).Has(kOnPublicMic));
}

TEST_F(MediaFixture, RejoinStopsEveryonesMediaAndKeepsTheEngine) {
    Enter(64, {User(20001, "夜色温柔", 272)});
    Mic(20001, kMicPublic, 2);
    Mic(kOwn, kMicPublic, 1);
    log.clear();
    media.StartRoom();
    // Restarting with an engine tears down own sending and each receiving holder. It then only
    // resends the RTP parameters and state, with no Init, session, server or camera calls.
    EXPECT_EQ(log, With(With(kOwnStop, OtherStop("20001")), {"SetMediaRTPparam(2,10001,99)",
                                                              "SetMediaRTPparam(1,10001,97)", "MediaState(1,2)"}));
}

}  // namespace
}  // namespace zv::testing
