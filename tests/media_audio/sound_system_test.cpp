// The mixer and the recording inputs against a real sound server, read back
// with pactl: the server's own implementation and the ALSA one through the
// server's ALSA plugin, a server that goes away, a mixer that is not there.
#include <gtest/gtest.h>

#include <chrono>

#include "outside/audio/alsa_audio_inputs.h"
#include "outside/audio/alsa_mixer.h"
#include "outside/audio/pulse_connection.h"
#include "outside/audio/system_mixer.h"
#include "outside/avmodule/cam_helpers.h"
#include "tests/media_audio/sound_server.h"

namespace zv::av {
namespace {

using testing::Pactl;
using testing::PactlVolumePercent;

// A second input with an awkward name beside the server's microphone; the
// defaults and volumes are put back afterwards.
class SoundSystemTest : public ::testing::Test {
protected:
    // ZV_NEED_SOUND_SERVER returns from SetUp through GTEST_SKIP or FAIL. TearDown then still runs
    // with every member empty, which is why its module and default-source steps are guarded.
    void SetUp() override {
        ZV_NEED_SOUND_SERVER();
        // Kept so TearDown can put back whatever default held before this test, on whichever
        // server is in use.
        defaultSource_ = Pactl("get-default-source");
        // load-module prints the new module's index, which TearDown passes to unload-module. The
        // description mixes CJK text, spaces, brackets and quotes, and the input tests look it up
        // with the outer single quotes and the escapes gone.
        module_ = Pactl("load-module module-null-source source_name=zv_line_in "
                        "description=\"'线路输入 (后面板) \\\"L/R\\\"'\"");
        // Pactl drops standard error, so an empty index is the only sign that the load failed.
        ASSERT_FALSE(module_.empty()) << "could not add the test input";
        // A second output: its monitor is not what the default output plays.
        hdmi_ = Pactl("load-module module-null-sink sink_name=zv_hdmi sink_properties=device.description=HDMI");
        ASSERT_FALSE(hdmi_.empty()) << "could not add the test output";
        // Fixes the starting default, so the input tests can expect the microphone to be active
        // and switching an input off to return to it.
        Pactl("set-default-source zv_microphone");
    }
    // Runs even after a failed ASSERT or a skip. The volumes and mute are reset because the tests
    // leave the microphone at 30 or 25 percent, the output at 45 or 60 percent, and the microphone
    // possibly muted.
    void TearDown() override {
        if (!module_.empty()) Pactl("unload-module " + module_);
        if (!hdmi_.empty()) Pactl("unload-module " + hdmi_);
        if (!defaultSource_.empty()) Pactl("set-default-source " + defaultSource_);
        Pactl("set-sink-volume @DEFAULT_SINK@ 100%");
        Pactl("set-source-volume zv_microphone 100%");
        Pactl("set-source-mute zv_microphone 0");
    }

    // Position of the first entry equal to name, or -1 when it is absent, so a missing name fails
    // the >= 0 checks.
    static int IndexOf(const std::vector<std::string>& list, const std::string& name) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == name) return int(i);
        return -1;
    }

    // module_ and hdmi_ hold module indices. An empty one means there is nothing to unload, which
    // the removal test relies on after it unloads the input itself.
    std::string defaultSource_, module_, hdmi_;
};

// The system mixer is expected to expose one device. Its microphone line is the default source and
// its wave playback line is the default sink, scaled 0..65536 with 65536 as 100 percent.
TEST_F(SoundSystemTest, MixerVolumesAreTheDefaultSourceAndSink) {
    auto mixer = CreateSystemMixer();
    ASSERT_EQ(mixer->DeviceCount(), 1);
    ASSERT_TRUE(mixer->Open(0));
    const auto mic = mixer->FindVolume(0, MixerLine::kMicrophone);
    const auto play = mixer->FindVolume(0, MixerLine::kWavePlayback);
    ASSERT_TRUE(mic && play);
    EXPECT_EQ(mic->minimum, 0);
    EXPECT_EQ(mic->maximum, 65536);

    // In integer arithmetic 65536 * 30 / 100 is 19660 and 65536 * 70 / 100 is 45875, which pactl
    // rounds to 30 and 70 percent.
    EXPECT_TRUE(mixer->SetVolume(*mic, 65536 * 30 / 100));
    EXPECT_TRUE(mixer->SetVolume(*play, 65536 * 70 / 100));
    EXPECT_EQ(PactlVolumePercent("source", "zv_microphone"), 30);
    EXPECT_EQ(PactlVolumePercent("sink", "@DEFAULT_SINK@"), 70);

    // A change made elsewhere is read back.
    Pactl("set-sink-volume @DEFAULT_SINK@ 45%");
    // 65536 * 0.45 is about 29491. The 700 allowance, roughly one percent, absorbs rounding on the
    // server, and value_or(-1) turns a failed read into a value far outside it.
    EXPECT_NEAR(double(mixer->ReadVolume(*play).value_or(-1)), 65536 * 0.45, 700);
}

TEST_F(SoundSystemTest, InputsAreTheSourcesWithTheDefaultActive) {
    auto inputs = CreateAudioHelper();
    inputs->PrepareAudioInputDevList();
    const auto list = inputs->GetAudioInputPinList();
    // Entries are device descriptions. The default output's monitor is expected under its own
    // label, while the HDMI sink's monitor keeps the server's description.
    const int mic = IndexOf(list, "Null_Input");
    const int line = IndexOf(list, "线路输入 (后面板) \"L/R\"");
    const int monitor = IndexOf(list, "立体声混音 (Null_Output)");
    ASSERT_TRUE(mic >= 0 && line >= 0 && monitor >= 0) << ::testing::PrintToString(list);
    EXPECT_GE(IndexOf(list, "Monitor of HDMI"), 0) << ::testing::PrintToString(list);

    auto active = inputs->GetActiveSelectedInputPin();
    // One flag per list entry, in the same order. Only the default source, which SetUp set to the
    // microphone, is 1.
    ASSERT_EQ(active.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(active[i], int(i) == mic ? 1 : 0) << list[i];

    // On: the input becomes the default. Off: back to the one before.
    EXPECT_TRUE(inputs->ActiveSelectedInputPin(line, 1));
    EXPECT_EQ(Pactl("get-default-source"), "zv_line_in");
    EXPECT_EQ(inputs->GetActiveSelectedInputPin()[std::size_t(line)], 1);
    EXPECT_TRUE(inputs->ActiveSelectedInputPin(line, 0));
    EXPECT_EQ(Pactl("get-default-source"), "zv_microphone");

    // Switching off an input that is not active changes nothing.
    EXPECT_TRUE(inputs->ActiveSelectedInputPin(monitor, 0));
    EXPECT_EQ(Pactl("get-default-source"), "zv_microphone");
    // list.size() and -1 lie just outside the valid index range, and both are refused.
    EXPECT_FALSE(inputs->ActiveSelectedInputPin(int(list.size()), 1));
    EXPECT_FALSE(inputs->ActiveSelectedInputPin(-1, 1));
}

// The list is built while the input exists, then its module is unloaded, so the index names a
// source that is gone. std::exchange empties module_ so that TearDown does not unload it a second
// time.
TEST_F(SoundSystemTest, AnInputRemovedMeanwhileFailsAndChangesNothing) {
    auto inputs = CreateAudioHelper();
    inputs->PrepareAudioInputDevList();
    const auto list = inputs->GetAudioInputPinList();
    const int line = IndexOf(list, "线路输入 (后面板) \"L/R\"");
    ASSERT_GE(line, 0);
    Pactl("unload-module " + std::exchange(module_, {}));
    EXPECT_FALSE(inputs->ActiveSelectedInputPin(line, 1));
    EXPECT_EQ(Pactl("get-default-source"), "zv_microphone");
}

TEST_F(SoundSystemTest, AlsaMixerThroughTheServersPlugin) {
    // AlsaMixer and AlsaAudioInputs reach the server through the ALSA device named pulse, so the
    // volumes still land on the default source and sink.
    AlsaMixer mixer({"pulse"});
    ASSERT_TRUE(mixer.Open(0));
    const auto mic = mixer.FindVolume(0, MixerLine::kMicrophone);
    const auto play = mixer.FindVolume(0, MixerLine::kWavePlayback);
    ASSERT_TRUE(mic && play);
    // A quarter of the microphone range reads back as 25 percent, and three fifths of the playback
    // range as 60 percent.
    EXPECT_TRUE(mixer.SetVolume(*mic, mic->minimum + (mic->maximum - mic->minimum) / 4));
    EXPECT_TRUE(mixer.SetVolume(*play, mic->minimum + (play->maximum - play->minimum) * 3 / 5));
    EXPECT_EQ(PactlVolumePercent("source", "zv_microphone"), 25);
    EXPECT_EQ(PactlVolumePercent("sink", "@DEFAULT_SINK@"), 60);

    AlsaAudioInputs inputs({"pulse"});
    inputs.PrepareAudioInputDevList();
    // Through the plugin the expected input is Capture. Turning it off mutes zv_microphone and
    // turning it on unmutes it, as get-source-mute shows.
    const int capture = IndexOf(inputs.GetAudioInputPinList(), "Capture");
    ASSERT_GE(capture, 0);
    EXPECT_TRUE(inputs.ActiveSelectedInputPin(capture, 0));
    EXPECT_EQ(Pactl("get-source-mute zv_microphone"), "Mute: yes");
    EXPECT_EQ(inputs.GetActiveSelectedInputPin()[std::size_t(capture)], 0);
    EXPECT_TRUE(inputs.ActiveSelectedInputPin(capture, 1));
    EXPECT_EQ(Pactl("get-source-mute zv_microphone"), "Mute: no");
}

// No fixture and no ZV_NEED_SOUND_SERVER, so this test runs with no server at all. DeviceCount
// still reports 1 even though Open fails, and every call that needs the device fails.
TEST(SoundSystem, AMixerThatIsNotThereOpensNothing) {
    AlsaMixer mixer({"zv-no-such-mixer"});
    EXPECT_EQ(mixer.DeviceCount(), 1);
    EXPECT_FALSE(mixer.Open(0));
    EXPECT_FALSE(mixer.FindVolume(0, MixerLine::kMicrophone));
    EXPECT_FALSE(mixer.ReadVolume({0, 0, 0, 100, 50}));
    EXPECT_FALSE(mixer.SetVolume({0, 0, 0, 100, 50}, 10));

    AlsaAudioInputs inputs({"zv-no-such-mixer"});
    inputs.PrepareAudioInputDevList();
    EXPECT_TRUE(inputs.GetAudioInputPinList().empty());
    EXPECT_TRUE(inputs.GetActiveSelectedInputPin().empty());
    EXPECT_FALSE(inputs.ActiveSelectedInputPin(0, 1));
}

// A server of the test's own, with the mixer and the inputs connected to it.
class LosingTheServer : public ::testing::Test {
protected:
    // server_ is spawned when the fixture is built, so each test gets a fresh pulseaudio, and
    // Start only waits for its socket. Open and the input list run while it still answers, so any
    // later failure comes from losing it.
    void SetUp() override {
        if (!server_.Start()) GTEST_SKIP() << "sound tests skipped: pulseaudio could not be started";
        if (const char* s = std::getenv("PULSE_SERVER")) saved_ = s;
        // Set before the mixer and inputs are created so that they connect to this server rather
        // than the shared one.
        setenv("PULSE_SERVER", server_.Address().c_str(), 1);
        mixer_ = CreateSystemMixer();
        inputs_ = CreateAudioHelper();
        ASSERT_TRUE(mixer_->Open(0));
        mic_ = mixer_->FindVolume(0, MixerLine::kMicrophone);
        ASSERT_TRUE(mic_);
        inputs_->PrepareAudioInputDevList();
        ASSERT_FALSE(inputs_->GetAudioInputPinList().empty());
    }
    // The fixture's destructor runs after this; it stops the server and removes its folder.
    void TearDown() override {
        if (saved_.empty()) unsetenv("PULSE_SERVER");
        else setenv("PULSE_SERVER", saved_.c_str(), 1);
    }
    // Every operation of both fails; returns how long they took together.
    std::chrono::steady_clock::duration EverythingFails() {
        // Five calls in all: two on the mixer's connection and three on the inputs'. The returned
        // time covers them together.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(mixer_->ReadVolume(*mic_));
        EXPECT_FALSE(mixer_->SetVolume(*mic_, 100));
        EXPECT_TRUE(inputs_->GetAudioInputPinList().empty());
        EXPECT_TRUE(inputs_->GetActiveSelectedInputPin().empty());
        EXPECT_FALSE(inputs_->ActiveSelectedInputPin(0, 1));
        return std::chrono::steady_clock::now() - start;
    }

    testing::PrivateSoundServer server_;
    std::string saved_;
    std::unique_ptr<ISystemMixer> mixer_;
    std::unique_ptr<IAudioHelper> inputs_;
    std::optional<MixerVolume> mic_;
};

TEST_F(LosingTheServer, AServerThatEndsFailsEveryCallAtOnce) {
    // A killed and reaped server refuses connections, so no call waits on a time-out and all five
    // finish within 500 ms.
    server_.Stop();
    EXPECT_LT(EverythingFails(), std::chrono::milliseconds(500));
}

// A server that stops answering costs each connection one time-out, then
// nothing until the retry pause has passed.
TEST_F(LosingTheServer, AServerThatHangsCostsOneTimeOutPerConnection) {
    // A stopped process keeps its socket but never answers. The first round therefore waits once
    // on each of the two connections, at most 2 * kTimeoutMs plus a second of slack. The second
    // round comes before the retry pause ends and must return almost at once.
    server_.Freeze(true);
    const auto first = EverythingFails();
    EXPECT_LT(first, std::chrono::milliseconds(2 * PulseConnection::kTimeoutMs + 1000));
    EXPECT_LT(EverythingFails(), std::chrono::milliseconds(200));
    server_.Freeze(false);
}

}  // namespace
}  // namespace zv::av
