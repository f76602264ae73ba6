// Screenshot of the room with the own user on a public microphone: the real
// engine with a test camera publishes, and his window shows his own pictures;
// drawn from the assembled program directory's skin, saved under
// <build>/screenshots/.
#include <QApplication>
#include <QElapsedTimer>

#include "config/skin/skin_resources.h"
#include "media/video/views/user_video_view.h"
#include "media/video/views/wnd_gdi_video.h"
#include "outside/avmodule/av_module.h"
#include "outside/avmodule/cam_helpers.h"
#include "room/views/room_video_pane.h"
#include "room/views/room_view.h"
#include "tests/room_window/room_fixture.h"
#include "tests/support/screenshot.h"

namespace zv::testing {
namespace {

struct MicScreens : RoomFixture {
    SkinResources skin;
    QWidget frame;
    ChatSpeedClocks clocks;
    QuickPhrases phrases;
    TempCache cache;
    RoomChatSettings chat{parts.userEnv, clocks, phrases, &cache, {}};
    MicScreens() {
        LoadSkinFiles(skin, ProgramDir(), "Skin");
        frame.setGeometry(0, 0, 1024, 736);
        room->media().SetEngineFactory(av::CreateAVModuleMgr);
        room->media().SetCameraFactory(av::CreateCameraHelper);
    }
    ~MicScreens() override { room->media().EndRoom(); }

    // Engine threads deliver pictures; the windows pace them on the loop's clock.
    void Run(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            loop.Advance(50);
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }

    void Mic(std::uint8_t state, std::uint8_t slot) {
        MicChange change{8001, 10001, 10001, 0, 0, state, slot, {}};
        room->OnRoomMessage(RW_MIC_CHANGED, 0, reinterpret_cast<LParam>(&change));
    }
};

TEST_F(MicScreens, OwnUserOnThePublicMicrophone) {
    RoomView view(*room, chat, skin, &frame);
    frame.show();
    FillRoom();
    room->SetEntry(1, 1);
    room->Show(true);
    ASSERT_TRUE(room->media().HasEngine());
    ASSERT_EQ(parts.userEnv.cameraReady, 1) << "the test camera opens";
    Mic(1, 1);
    EXPECT_EQ(parts.userEnv.publishing, 1);
    EXPECT_EQ(room->video().Public(0).ShownUserId(), 10001u);
    Run(2500);
    EXPECT_TRUE(view.video().Public(0).pane().HasPicture()) << "his own camera in his window";
    SaveScreenshot(frame, "mic_room_own_holder");

    Mic(0, 0);
    EXPECT_EQ(parts.userEnv.publishing, 0);
    EXPECT_EQ(room->video().Public(0).ShownUserId(), 0u);
}

}  // namespace
}  // namespace zv::testing

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
