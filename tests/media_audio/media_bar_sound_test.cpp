// The media bar on the real sound system: its sliders, its input menu and
// karaoke read back with pactl.
#include <gtest/gtest.h>

#include "platform/test_loop.h"
#include "tests/media_audio/media_bar_parts.h"
#include "tests/media_audio/sound_server.h"

namespace zv {
namespace {

using testing::Pactl;
using testing::PactlVolumePercent;

class MediaBarSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZV_NEED_SOUND_SERVER();
        Pactl("set-default-source zv_microphone");
        bar_ = std::make_unique<CWndMediaSetting>(parts_.context());
        ASSERT_TRUE(bar_->Create());
    }
    void TearDown() override {
        bar_.reset();
        Pactl("set-default-source zv_microphone");
        Pactl("set-source-volume zv_microphone 100%");
        Pactl("set-sink-volume @DEFAULT_SINK@ 100%");
    }
    // The entry of the audio-input menu whose text is `text`.
    std::optional<InputMenuEntry> Entry(const std::u16string& text) {
        for (const InputMenuEntry& e : bar_->InputMenu())
            if (e.text == text) return e;
        return std::nullopt;
    }

    TestLoop loop_;
    testing::MediaBarParts parts_{loop_};
    std::unique_ptr<CWndMediaSetting> bar_;
};

TEST_F(MediaBarSoundTest, SlidersSetTheRecordingAndPlaybackVolumes) {
    const MediaSettingState& s = bar_->State();
    ASSERT_EQ(s.micVolume.maximum, 65536);
    bar_->OnSlider(IDC_MEDIA_MIC_VOLUME, s.micVolume.maximum / 5);
    bar_->OnSlider(IDC_MEDIA_PLAY_VOLUME, s.playVolume.maximum * 4 / 5);
    EXPECT_EQ(PactlVolumePercent("source", "zv_microphone"), 20);
    EXPECT_EQ(PactlVolumePercent("sink", "zv_speaker"), 80);

    // Moved elsewhere: the slider follows on the next poll.
    Pactl("set-sink-volume zv_speaker 35%");
    loop_.Advance(CWndMediaSetting::kVolumePollMs);
    EXPECT_NEAR(s.playVolume.value, 65536 * 0.35, 700);
}

TEST_F(MediaBarSoundTest, ChoosingAnInputMakesItTheDefaultSource) {
    const auto mic = Entry(u"Null_Input");
    const auto monitor = Entry(u"立体声混音 (Null_Output)");
    ASSERT_TRUE(mic && monitor);
    EXPECT_TRUE(mic->checked);
    EXPECT_FALSE(monitor->checked);
    bar_->OnInputMenu(monitor->id);
    EXPECT_EQ(Pactl("get-default-source"), "zv_speaker.monitor");
    EXPECT_TRUE(Entry(u"立体声混音 (Null_Output)")->checked);
    // Choosing the checked input again switches it off: back to the microphone.
    bar_->OnInputMenu(monitor->id);
    EXPECT_EQ(Pactl("get-default-source"), "zv_microphone");
}

TEST_F(MediaBarSoundTest, KaraokeRecordsWhatYouHearAndBack) {
    bar_->OnCommand(IDC_MEDIA_KARAOKE);
    EXPECT_EQ(Pactl("get-default-source"), "zv_speaker.monitor");
    bar_->OnCommand(IDC_MEDIA_KARAOKE);
    EXPECT_EQ(Pactl("get-default-source"), "zv_microphone");
}

// What you hear is what the default output plays, wherever its monitor is listed.
TEST_F(MediaBarSoundTest, KaraokeFollowsTheDefaultOutput) {
    const std::string hdmi = Pactl("load-module module-null-sink sink_name=zv_hdmi sink_properties=device.description=HDMI");
    ASSERT_FALSE(hdmi.empty());
    Pactl("set-default-sink zv_hdmi");
    bar_->OnCommand(IDC_MEDIA_KARAOKE);
    EXPECT_EQ(Pactl("get-default-source"), "zv_hdmi.monitor");
    bar_->OnCommand(IDC_MEDIA_KARAOKE);
    EXPECT_EQ(Pactl("get-default-source"), "zv_microphone");
    Pactl("set-default-sink zv_speaker");
    Pactl("unload-module " + hdmi);
}

}  // namespace
}  // namespace zv
