// The media bar's rules on the deterministic loop: what it finds in the
// mixer, the sliders, the audio-input menu, karaoke, the switches, the quick
// rename and the latency indicator.
#include <gtest/gtest.h>

#include <cstring>

#include "config/skin/vir_button.h"
#include "net/head_image_store.h"
#include "platform/code_page.h"
#include "tests/media_audio/media_bar_parts.h"

namespace zv {
namespace {

using testing::FakeInputs;
using testing::FakeMixer;
using testing::FakeMixerSetup;

// Create builds a fresh bar each time, and the new one replaces any earlier bar. mixer_ and
// inputs_ point at the fakes from the latest Create call.
class MediaBarTest : public ::testing::Test {
protected:
    // Creates the bar over `setup` and the inputs' names and active flags.
    void Create(FakeMixerSetup setup = {}, std::vector<std::string> names = {}, std::vector<std::uint8_t> active = {}) {
        auto mixer = std::make_unique<FakeMixer>(std::move(setup));
        auto inputs = std::make_unique<FakeInputs>();
        inputs->names = std::move(names);
        inputs->active = std::move(active);
        // Taken before the unique_ptrs are moved into the device makers.
        mixer_ = mixer.get();
        inputs_ = inputs.get();
        MediaBarDevices devices;
        devices.mixer = testing::HandOver<av::ISystemMixer>(std::move(mixer));
        devices.inputs = testing::HandOver<av::IAudioHelper>(std::move(inputs));
        // Records each host probed and answers with whatever latency_ holds at that moment.
        devices.probe = [this](const char* host) {
            probed_.push_back(host);
            return latency_;
        };
        bar_ = std::make_unique<CWndMediaSetting>(parts_.context(), std::move(devices));
        bar_->hooks().profile = &profile_;
        bar_->hooks().switches = &switches_;
        // An ASSERT in this helper leaves only Create, not the calling test, so tests keep running
        // after a failed Create.
        ASSERT_TRUE(bar_->Create());
    }

    // Field order is mixer, control, minimum, maximum, current.
    static av::MixerVolume Volume(int mixer, int control, long min, long max, long current) {
        return {mixer, control, min, max, current};
    }

    TestLoop loop_;
    testing::MediaBarParts parts_{loop_};
    testing::FakeSwitches switches_{parts_.userEnv};
    testing::FakeProfileHost profile_;
    std::unique_ptr<CWndMediaSetting> bar_;
    FakeMixer* mixer_ = nullptr;
    FakeInputs* inputs_ = nullptr;
    std::vector<std::string> probed_;
    unsigned latency_ = 0;
};

// With no usable control, a slider defaults to 0 to 100 at 50. With a failing mixer 1, both stay
// at the default although mixer 0 has a microphone control. Otherwise the microphone comes from
// mixer 1 and playback from mixer 0, and mixer 1's playback is ignored.
TEST_F(MediaBarTest, SlidersTakeTheFirstMixerWithEachVolume) {
    struct Case {
        const char* name;
        FakeMixerSetup setup;
        VolumeSlider mic, play;
    } cases[] = {
        {"no mixer", {.devices = 0}, {0, 100, 50}, {0, 100, 50}},
        {"no volume controls", {.devices = 2}, {0, 100, 50}, {0, 100, 50}},
        {"a mixer that does not open",
         {.devices = 2, .failingOpen = 1, .microphone = {{0, Volume(0, 7, 0, 31, 20)}}},
         {0, 100, 50}, {0, 100, 50}},
        {"microphone on the second mixer",
         {.devices = 2, .microphone = {{1, Volume(1, 3, 0, 65535, 40000)}}, .playback = {{0, Volume(0, 4, 0, 255, 99)},
                                                                                          {1, Volume(1, 5, 0, 7, 1)}}},
         {0, 65535, 40000}, {0, 255, 99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Create(c.setup);
        const MediaSettingState& s = bar_->State();
        // std::tie compares the three slider fields in one check.
        EXPECT_EQ(std::tie(s.micVolume.minimum, s.micVolume.maximum, s.micVolume.value),
                  std::tie(c.mic.minimum, c.mic.maximum, c.mic.value));
        EXPECT_EQ(std::tie(s.playVolume.minimum, s.playVolume.maximum, s.playVolume.value),
                  std::tie(c.play.minimum, c.play.maximum, c.play.value));
        EXPECT_TRUE(inputs_->prepared);
    }
}

// The slider message carries the value first and the control id second. The microphone sets
// control 3 on mixer 1, and 300 is clamped to the playback maximum of 255.
TEST_F(MediaBarTest, MovingASliderSetsItsVolumeOnItsMixer) {
    Create({.devices = 2, .microphone = {{1, Volume(1, 3, 0, 1000, 500)}}, .playback = {{0, Volume(0, 4, 0, 255, 99)}}});
    loop_.Send(bar_->Window(), UM_VIRBTN_SLIDER, 250, IDC_MEDIA_MIC_VOLUME);
    loop_.Send(bar_->Window(), UM_VIRBTN_SLIDER, 300, IDC_MEDIA_PLAY_VOLUME);  // beyond its range
    EXPECT_EQ(mixer_->sets, (std::vector<FakeMixer::Set>{{1, 3, 250}, {0, 4, 255}}));
    EXPECT_EQ(bar_->State().micVolume.value, 250);
    EXPECT_EQ(bar_->State().playVolume.value, 255);
}

// With no mixer, the slider still moves but nothing is set and no volume poll timer is armed.
TEST_F(MediaBarTest, SlidersWithoutAControlMoveButSetNothing) {
    Create({.devices = 0});
    bar_->OnSlider(IDC_MEDIA_MIC_VOLUME, 70);
    EXPECT_EQ(bar_->State().micVolume.value, 70);
    EXPECT_TRUE(mixer_->sets.empty());
    EXPECT_FALSE(loop_.HasTimer(bar_->Window(), kVolumePollTimer));
}

TEST_F(MediaBarTest, SlidersFollowVolumesMovedElsewhereAndStayWhenTheSystemIsAway) {
    Create({.microphone = {{0, Volume(0, 1, 0, 100, 40)}}, .playback = {{0, Volume(0, 2, 0, 100, 60)}}});
    // Stands for a change made outside the program, on control 1; playback control 2 keeps its
    // current value of 60.
    mixer_->values[1] = 15;
    loop_.Advance(CWndMediaSetting::kVolumePollMs);
    EXPECT_EQ(bar_->State().micVolume.value, 15);
    EXPECT_EQ(bar_->State().playVolume.value, 60);
    // Away, the failed read leaves the microphone slider at 15, and a failed set still moves the
    // playback slider to 5.
    mixer_->away = true;
    loop_.Advance(CWndMediaSetting::kVolumePollMs);
    EXPECT_EQ(bar_->State().micVolume.value, 15);
    bar_->OnSlider(IDC_MEDIA_PLAY_VOLUME, 5);  // fails quietly
    EXPECT_EQ(bar_->State().playVolume.value, 5);
}

// Menu ids are 30000 plus the input index. Choosing checked entry 1 switches it off, choosing
// unchecked entry 0 switches it on, and id 30003 lies past the three entries.
TEST_F(MediaBarTest, InputMenuChecksTheActiveInputAndChoosingFlipsIt) {
    Create({}, {"Microphone", "Line In", "立体声混音 (Realtek)"}, {0, 1, 0});
    const auto menu = bar_->InputMenu();
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0].id, 30000u);
    EXPECT_EQ(menu[2].text, u"立体声混音 (Realtek)");
    EXPECT_FALSE(menu[0].checked);
    EXPECT_TRUE(menu[1].checked);
    bar_->OnInputMenu(30001);
    bar_->OnInputMenu(30000);
    bar_->OnInputMenu(30003);  // not in the list
    EXPECT_EQ(inputs_->switches, (std::vector<std::pair<int, int>>{{1, 0}, {0, 1}}));
}

TEST_F(MediaBarTest, InputMenuEdges) {
    Create();
    EXPECT_TRUE(bar_->InputMenu().empty());
    bar_->OnInputMenu(30000);
    EXPECT_TRUE(inputs_->switches.empty());

    // At most 128 entries; choices beyond index 100 do nothing.
    std::vector<std::string> many(130, "input");
    // 130 names are cut to kMaxInputs. Only three flags exist, so entries from index 3 on are
    // unchecked, and choosing index 100 switches it on.
    Create({}, many, std::vector<std::uint8_t>(3, 1));  // fewer flags than inputs
    const auto menu = bar_->InputMenu();
    ASSERT_EQ(menu.size(), CWndMediaSetting::kMaxInputs);
    EXPECT_TRUE(menu[2].checked);
    EXPECT_FALSE(menu[3].checked);
    bar_->OnInputMenu(30101);
    bar_->OnInputMenu(30100);
    EXPECT_EQ(inputs_->switches, (std::vector<std::pair<int, int>>{{100, 1}}));
}

// The first input with a what-you-hear name is chosen, whether it is named in English or Chinese.
// Karaoke switches it on and back off, and the karaoke flag toggles even when no such input
// exists.
TEST_F(MediaBarTest, KaraokeSwitchesTheFirstWhatYouHearInputOnly) {
    struct Case {
        std::vector<std::string> names;
        int index;  // -1: nothing switched
    } cases[] = {
        {{"Stereo Mix (Realtek High Definition Audio)", "Microphone"}, 0},
        {{"Microphone", "立体声混音 (Null_Output)", "Stereo Mix"}, 1},
        {{"Microphone", "Line In"}, -1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        Create({}, c.names);
        bar_->OnCommand(IDC_MEDIA_KARAOKE);
        EXPECT_TRUE(bar_->State().karaoke);
        bar_->OnCommand(IDC_MEDIA_KARAOKE);
        EXPECT_FALSE(bar_->State().karaoke);
        const auto expected = c.index < 0 ? std::vector<std::pair<int, int>>{}
                                          : std::vector<std::pair<int, int>>{{c.index, 1}, {c.index, 0}};
        EXPECT_EQ(inputs_->switches, expected) << ::testing::PrintToString(c.names);
    }
}

TEST_F(MediaBarTest, MuteButtonsCallTheSwitchesAndFollowTheRuntimeState) {
    Create();
    // Each button goes through the switches, which write UserEnv, and MicMuted and SpeakerMuted
    // read that state back.
    parts_.userEnv.micMuted = 1;  // as every room starts
    bar_->OnCommand(IDC_MEDIA_MIC);
    EXPECT_FALSE(bar_->MicMuted());
    bar_->OnCommand(IDC_MEDIA_MIC);
    EXPECT_TRUE(bar_->MicMuted());
    bar_->OnCommand(IDC_MEDIA_SPEAKER);
    EXPECT_TRUE(bar_->SpeakerMuted());
    bar_->OnCommand(IDC_MEDIA_SPEAKER);
    EXPECT_EQ(switches_.calls, (std::vector<std::string>{"mic open", "mic muted", "speaker muted", "speaker on"}));

    // Without a media driver the buttons do nothing.
    bar_->hooks().switches = nullptr;
    bar_->OnCommand(IDC_MEDIA_MIC);
    // With no switches hooked, the command changes nothing, so the microphone stays muted.
    EXPECT_TRUE(bar_->MicMuted());
}

TEST_F(MediaBarTest, HeadOpensPersonalSettingsForMembersOnly) {
    Create();
    int opened = 0;
    bar_->hooks().openPersonalSettings = [&] { ++opened; };
    // The click from a guest (level 0) is ignored; only the member's click, sent as a button
    // message, opens the settings.
    profile_.profile.level = 0;
    bar_->OnCommand(IDC_MEDIA_HEAD);
    profile_.profile.level = 32;
    loop_.Send(bar_->Window(), UM_VIRBTN_CLICK, IDC_MEDIA_HEAD, 0);
    EXPECT_EQ(opened, 1);
}

// A rename that is unchanged or cleared sends nothing. Quotes become backticks, and a long name is
// cut to 31 bytes. Twenty '长' keep fifteen, so each takes two bytes here and a sixteenth would
// need 32.
TEST_F(MediaBarTest, QuickRenameSendsOnlyANewNonEmptyName) {
    Create();
    profile_.roomId = 8001;
    profile_.profile = {10001, 32, 0xFF0000, 1, ToCodePage(u"小明"), ToCodePage(u"签名"), {}};
    struct Case {
        const char* name;
        std::u16string typed;
        std::optional<std::u16string> sent;
    } cases[] = {
        {"same name", u"小明", std::nullopt},
        {"cleared", u"", std::nullopt},
        {"new name", u"小红", u"小红"},
        {"quotes become backticks", u"it's", u"it`s"},
        {"cut to 31 bytes", std::u16string(20, u'长'), std::u16string(15, u'长')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile_.updates.clear();
        profile_.privateLines.clear();
        // Each rename starts with the current nickname in the edit.
        bar_->OnCommand(IDC_MEDIA_NAME);
        EXPECT_TRUE(bar_->State().renaming);
        EXPECT_EQ(bar_->State().renameText, u"小明");
        bar_->EndRename(c.typed);
        EXPECT_FALSE(bar_->State().renaming);
        ASSERT_EQ(profile_.updates.size(), c.sent ? 1u : 0u);
        if (!c.sent) continue;
        const UserInfoUpdate& u = profile_.updates[0];
        EXPECT_EQ(u.roomId, 8001u);
        EXPECT_EQ(u.ownId, 10001u);
        EXPECT_EQ(u.vestColor, 0xFF0000u);
        EXPECT_EQ(u.gender, 1);
        EXPECT_EQ(ToWide(u.nickname), *c.sent);
        EXPECT_EQ(u.signature, ToCodePage(u"签名"));
        ASSERT_EQ(profile_.privateLines.size(), 1u);
        // A sent update is followed by exactly one private line, the request-sent text for the
        // program directory.
        EXPECT_EQ(profile_.privateLines[0], UserInfoRequestSentLine(parts_.config.programDirectory));
    }
    // An edit that was not open, or a rename outside a room, sends nothing.
    profile_.updates.clear();
    // EndRename without a BeginRename sends nothing, and neither does a rename after the room
    // number is cleared.
    bar_->EndRename(u"小刚");
    profile_.roomId.reset();
    bar_->BeginRename();
    bar_->EndRename(u"小刚");
    EXPECT_TRUE(profile_.updates.empty());
}

// In a room the server's word on the own user (the room's own record) is
// what the label shows and what a rename is compared with and sent beside.
TEST_F(MediaBarTest, InARoomTheRoomsOwnRecordIsTheCurrentProfile) {
    Create();
    profile_.roomId = 8001;
    profile_.profile = {10001, 32, 0, 1, ToCodePage(u"旧名字"), ToCodePage(u"旧签名"), {}};
    RoomUser& own = parts_.context().users.Own();
    own.userId = 10001;
    own.level = 32;
    own.vestColor = 7;
    own.gender = 0;
    own.nickname = ToCodePage(u"新名字");
    own.signature = ToCodePage(u"新签名");
    EXPECT_EQ(bar_->Nickname(), u"新名字");
    bar_->BeginRename();
    EXPECT_EQ(bar_->State().renameText, u"新名字");
    bar_->EndRename(u"新名字");
    EXPECT_TRUE(profile_.updates.empty());
    bar_->BeginRename();
    bar_->EndRename(u"旧名字");
    ASSERT_EQ(profile_.updates.size(), 1u);
    EXPECT_EQ(profile_.updates[0].signature, ToCodePage(u"新签名"));
    EXPECT_EQ(profile_.updates[0].vestColor, 7u);
    EXPECT_EQ(profile_.updates[0].gender, 0);
}

TEST_F(MediaBarTest, LatencyRoundsRunWhileInARoomAndFeedTheIndicator) {
    std::memcpy(parts_.join.servers[0].host, "10.0.0.1", 9);
    std::memcpy(parts_.join.servers[1].host, "10.0.0.2", 9);
    Create();
    bar_->hooks().serverIndex = [] { return 1; };
    loop_.Advance(CWndMediaSetting::kLatencyMs);  // not in a room: no round
    EXPECT_TRUE(probed_.empty());
    EXPECT_TRUE(bar_->State().latencyText.empty());

    parts_.context().state.roomState = kRoomActive;
    latency_ = 73;
    loop_.Advance(CWndMediaSetting::kLatencyMs);
    // The probe's answer reaches the state only after the loop runs, so the test waits for the
    // text to appear.
    ASSERT_TRUE(loop_.RunUntil([&] { return !bar_->State().latencyText.empty(); }));
    EXPECT_EQ(probed_, std::vector<std::string>{"10.0.0.2"});
    EXPECT_EQ(bar_->State().latencyText, u"网络延迟: 73ms");
    // 73 ms shows the fair image, and 250 ms later shows the bad one.
    EXPECT_EQ(bar_->State().latencyImage, kLatencyFair);

    // The third slow round measures the table; the room keeps the figures.
    latency_ = 250;
    for (int round = 0; round < 3; ++round) {
        const std::size_t before = probed_.size();
        loop_.Advance(CWndMediaSetting::kLatencyMs);
        ASSERT_TRUE(loop_.RunUntil([&] { return bar_->State().latencyText == u"网络延迟: 250ms" && probed_.size() > before; }));
        // A bounded run with a predicate that is never true lets the round's remaining work finish
        // before the next advance.
        loop_.RunUntil([] { return false; }, 20);
    }
    EXPECT_EQ(bar_->State().latencyImage, kLatencyBad);
    EXPECT_EQ(parts_.join.servers[0].latency, 250);
    EXPECT_EQ(parts_.join.servers[1].latency, 250);
    // After the third 250 ms round, the first two server entries hold 250 and the third is left at
    // 0.
    EXPECT_EQ(parts_.join.servers[2].latency, 0);
}

TEST_F(MediaBarTest, HeadChangesAndNameRefreshReachTheView) {
    Create();
    profile_.profile.userId = 10001;
    int changes = 0;
    bar_->onChanged = [&] { ++changes; };
    // A head change for another id leaves headChanges at 0; only the own id counts.
    loop_.Send(bar_->Window(), UM_HEAD_IMAGE_CHANGED, 10002, 0);
    EXPECT_EQ(bar_->State().headChanges, 0u);
    loop_.Send(bar_->Window(), UM_HEAD_IMAGE_CHANGED, 10001, 0);
    EXPECT_EQ(bar_->State().headChanges, 1u);

    profile_.profile.nickname = ToCodePage(u"旧名");
    bar_->BeginRename();
    profile_.profile.nickname = ToCodePage(u"新名");
    // A name refresh during a rename updates both the edit text and Nickname, and onChanged fires
    // at least three times over the test.
    loop_.Send(bar_->Window(), UM_MEDIA_REFRESH_NAME, 0, 0);
    EXPECT_EQ(bar_->State().renameText, u"新名");
    EXPECT_EQ(bar_->Nickname(), u"新名");
    EXPECT_GE(changes, 3);
}

TEST_F(MediaBarTest, ADestroyedBarIgnoresItsControls) {
    Create({.microphone = {{0, Volume(0, 1, 0, 100, 40)}}}, {"Stereo Mix"}, {0});
    const WindowId window = bar_->Window();
    // After Destroy, the window is gone, and slider, karaoke, menu and timer calls must return
    // without acting on it.
    bar_->Destroy();
    EXPECT_FALSE(loop_.IsWindow(window));
    bar_->OnSlider(IDC_MEDIA_MIC_VOLUME, 10);
    bar_->OnCommand(IDC_MEDIA_KARAOKE);
    EXPECT_TRUE(bar_->InputMenu().empty());
    loop_.Advance(CWndMediaSetting::kLatencyMs);
}

}  // namespace
}  // namespace zv
