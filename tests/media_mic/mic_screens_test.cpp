// Screenshots of the microphones in a room: the own user on a public
// microphone (the real engine with a test camera publishes, his window shows
// his own pictures), other holders' microphone and camera marks, and the
// charge-mic dialog; drawn from the assembled program directory's skin,
// saved under <build>/screenshots/.
#include <QApplication>
#include <QElapsedTimer>

#include "config/skin/skin_resources.h"
#include "media/mic/views/charge_mic_view.h"
#include "media/video/views/user_video_view.h"
#include "media/video/views/wnd_gdi_video.h"
#include "outside/avmodule/av_module.h"
#include "outside/avmodule/cam_helpers.h"
#include "room/views/room_video_pane.h"
#include "room/views/room_view.h"
#include "tests/media_video/synthetic_frames.h"
#include "tests/room_window/room_screen_fixture.h"
#include "tests/support/screenshot.h"

namespace zv::testing {
namespace {

struct MicScreens : RoomScreenFixture {
    MicScreens() {
        frame.move(0, 0);
        room->media().SetEngineFactory(av::CreateAVModuleMgr);
        room->media().SetCameraFactory(av::CreateCameraHelper);
    }
    ~MicScreens() override { room->media().EndRoom(); }

    // The filled room on screen; the room's start has started the engine.
    std::unique_ptr<RoomView> ShowRoom() {
        auto view = std::make_unique<RoomView>(*room, chat, skin, &frame);
        frame.show();
        FillRoom();
        room->SetEntry(1, 1);
        room->Show(true);
        return view;
    }

    // Engine threads deliver pictures; the windows pace them on the loop's clock.
    void Run(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            loop.Advance(50);
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }

    void Mic(std::uint8_t state, std::uint8_t slot, std::uint32_t user = 10001) {
        MicChange change{8001, user, user, 0, 0, state, slot, {}};
        room->OnRoomMessage(RW_MIC_CHANGED, 0, reinterpret_cast<LParam>(&change));
    }
    // Event 66 as the room connection copies it.
    void MediaState(std::uint32_t user, std::uint8_t audio, std::uint8_t video) {
        std::uint8_t copy[12] = {};
        const std::uint32_t roomAndUser[2] = {8001, user};
        std::memcpy(copy, roomAndUser, 8);
        copy[8] = audio;
        copy[9] = video;
        room->OnRoomMessage(RW_MEDIA_STATE, 0, reinterpret_cast<LParam>(copy));
    }
};

TEST_F(MicScreens, OwnUserOnThePublicMicrophone) {
    const auto view = ShowRoom();
    ASSERT_TRUE(room->media().HasEngine());
    ASSERT_EQ(parts.userEnv.cameraReady, 1) << "the test camera opens";
    Mic(1, 1);
    EXPECT_EQ(parts.userEnv.publishing, 1);
    EXPECT_EQ(room->video().Public(0).ShownUserId(), 10001u);
    Run(2500);
    EXPECT_TRUE(view->video().Public(0).pane().HasPicture()) << "his own camera in his window";
    SaveScreenshot(frame, "mic_room_own_holder");

    Mic(0, 0);
    EXPECT_EQ(parts.userEnv.publishing, 0);
    EXPECT_EQ(room->video().Public(0).ShownUserId(), 0u);
}

TEST_F(MicScreens, HoldersMicrophoneAndCameraMarks) {
    const auto view = ShowRoom();
    ASSERT_TRUE(room->media().HasEngine());
    // 夜色温柔 sings with camera and microphone on; 特邀歌手 switched both off;
    // 小鱼儿 on the private mic has only his microphone off.
    Mic(1, 1, 20001);
    Mic(1, 2, 20008);
    MediaState(20001, 2, 2);
    MediaState(20008, 1, 1);
    MediaState(20003, 1, 2);
    CUserVideoWindows& video = room->video();
    ASSERT_EQ(video.Public(0).ShownUserId(), 20001u);
    ASSERT_EQ(video.Public(1).ShownUserId(), 20008u);
    EXPECT_FALSE(video.Public(0).MicMuted());
    EXPECT_FALSE(video.Public(0).CameraOff());
    EXPECT_TRUE(video.Public(1).MicMuted());
    EXPECT_TRUE(video.Public(1).CameraOff());
    for (int n = 0; n < 8; ++n) {
        for (int i = 0; i < 2; ++i) {
            // The silent singer's last pictures stay behind the camera-off card.
            const auto picture = StageFrame(320, 240, i, n * 3);
            video.Public(i).OnVideoPlayData(1, picture.data(), int(picture.size()), 320, 240);
        }
        const auto voice = VoiceSamples(0, n);
        video.Public(0).OnAudioPlayData(voice.data(), int(voice.size()));
        Run(100);
    }
    EXPECT_TRUE(view->video().Public(0).pane().HasPicture());
    Run(1500);  // the chat's entry lines
    SaveScreenshot(frame, "mic_media_marks");

    // Switched back on: the marks go, the pictures show again.
    MediaState(20008, 2, 2);
    EXPECT_FALSE(video.Public(1).MicMuted());
    EXPECT_FALSE(video.Public(1).CameraOff());
}

TEST_F(MicScreens, ChargeMicDialog) {
    const auto view = ShowRoom();
    room->users().Own().level = 1552;
    media::CWndChargeMic& dialog = room->chargeMic();
    room->mics().OnUpMicMenu(media::ID_MIC_CHARGE);
    ASSERT_TRUE(dialog.visible());
    ASSERT_FALSE(dialog.Gifts().empty()) << "the deployment's gifts";
    EXPECT_TRUE(view->chargeMic().isVisible());
    dialog.giftId = 9;  // 金话筒
    dialog.count = u"60001";
    dialog.OnOk();
    EXPECT_EQ(dialogs.shown.back().text, u"对不起, 礼物数量不合法, 请重新输入");
    dialog.count = u"99";
    view->chargeMic().Refresh();
    Run(300);
    SaveScreenshot(view->chargeMic(), "mic_charge_dialog");
    dialog.Close();
    EXPECT_FALSE(view->chargeMic().isVisible());
}

}  // namespace
}  // namespace zv::testing

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
