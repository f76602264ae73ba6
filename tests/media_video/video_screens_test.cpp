// Screenshots of the video windows: a lively room with three public windows
// and a private one showing moving pictures and spectra, the pop-up, the
// snapshot hint, and the camera page of the personal settings with a live
// preview; drawn from the assembled program directory's skin and saved
// under <build>/screenshots/.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>

#include "config/skin/skin_resources.h"
#include "config/views/wnd_personal_setting_view.h"
#include "media/video/video_messages.h"
#include "media/video/views/user_video_view.h"
#include "media/video/views/video_setting_view.h"
#include "media/video/views/wnd_gdi_video.h"
#include "room/views/room_video_pane.h"
#include "room/views/room_view.h"
#include "tests/media_video/quiet_settings_host.h"
#include "tests/media_video/synthetic_frames.h"
#include "tests/room_window/room_screen_fixture.h"
#include "tests/support/screenshot.h"

namespace zv::testing {
namespace {

// Pumps Qt's event queue in 20 ms slices until `ms` milliseconds have passed. It always waits the
// full time, even when nothing is pending, so late paints and timers land before a grab.
void Settle(int ms = 400) {
    QElapsedTimer settle;  // web views repaint on their own time
    settle.start();
    while (settle.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The frame with the floating windows painted where they sit on the screen.
void SaveWithFloating(QWidget& frame, const std::vector<QWidget*>& floating, const QString& name) {
    // Waits first so the frame's latest repaint is in the grab.
    Settle();
    // grab() captures only the frame's own widget tree. Floating top-level windows are separate,
    // so they are painted on afterwards.
    QPixmap shot = frame.grab();
    QPainter p(&shot);
    // Each visible window is placed at its screen position relative to the frame. With the frame
    // at the origin, a window at (640, 120) lands at (640, 120) in the shot.
    for (QWidget* w : floating)
        if (w->isVisible()) p.drawPixmap(w->pos() - frame.pos(), w->grab());
    // The painter is ended before the pixmap is saved.
    p.end();
    ASSERT_TRUE(shot.save(ScreenshotPath(name)));
}

struct VideoScreens : RoomScreenFixture {
    // Moving the frame to the origin makes frame.pos() zero, so a floating window's own position
    // is its offset in SaveWithFloating.
    VideoScreens() { frame.move(0, 0); }

    // A few paced pictures and the sound of stream `stream` into `window`.
    void Play(CWndUserVideo& window, int stream, int frames, int width = 320, int height = 240) {
        for (int n = 0; n < frames; ++n) {
            // The last argument changes with both the frame and the stream, so each call gets a
            // distinct value. For example, stream 2, frame 1 gives 3 + 14 = 17.
            const auto picture = StageFrame(width, height, stream, n * 3 + stream * 7);
            window.OnVideoPlayData(1, picture.data(), int(picture.size()), width, height);
            const auto voice = VoiceSamples(stream, n);
            window.OnAudioPlayData(voice.data(), int(voice.size()));
        }
    }
};

TEST_F(VideoScreens, RoomWithThreePublicWindowsAndAPrivateOne) {
    RoomView view(*room, chat, skin, &frame);
    frame.show();
    FillRoom();
    room->SetEntry(1, 1);
    room->Show(true);
    CUserVideoWindows& video = room->video();
    video.Public(0).ShowUser(20001, "夜色温柔");
    video.Public(1).ShowUser(20003, "小鱼儿");
    video.Public(2).ShowUser(20008, "特邀歌手");
    video.Public(0).SetFlowerCount(128);
    video.Public(1).SetFlowerCount(6);
    video.Public(2).SetMicMuted(true);
    // PrivateWindow's result is cast down to CWndUserVideo so that ShowUser and Play can be used
    // on it.
    auto* secret = static_cast<CWndUserVideo*>(video.PrivateWindow(20006));
    secret->ShowUser(20006, "城主大人");
    ASSERT_EQ(video.Privates().size(), 1u);
    // Lets the messages posted while the windows were filled run before any data arrives.
    loop.RunPending();
    // Four rounds, each with one picture and one voice block per window followed by 100 ms of loop
    // time. The private window gets smaller 176x144 pictures.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 3; ++i) Play(video.Public(i), i, 1);
        Play(*secret, 3, 1, 176, 144);
        loop.Advance(100);
    }
    for (int i = 0; i < 3; ++i) {
        // A nonzero bar shows the voice reached the spectrum. An empty queue shows that advancing
        // the loop drained the paced pictures.
        EXPECT_GT(*std::max_element(video.Public(i).Bars().begin(), video.Public(i).Bars().end()), 0) << i;
        EXPECT_EQ(video.Public(i).QueuedCount(), 0u);
    }
    // This is the view-side counterpart of public window 0, checked after the chat has settled.
    UserVideoView& shown = view.video().Public(0);
    Settle(1500);  // the chat's entry lines
    EXPECT_TRUE(shown.pane().HasPicture());
    EXPECT_TRUE(shown.pane().isVisible());
    // The private window floats over the room's right side.
    QWidget* floating = nullptr;
    // The last visible UserVideoView among the top-level widgets is taken as the floating private
    // window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = dynamic_cast<UserVideoView*>(w); v && v->isVisible()) floating = v;
    ASSERT_NE(floating, nullptr);
    SaveWithFloating(frame, {floating}, "video_room");

    // A double click picks the user as addressee; window 2 pops out by its
    // toolbar button, window 3 has its video switched off.
    UserVideoView& second = view.video().Public(1);
    // The middle of the window in its own coordinates. The event carries this local point and its
    // global mapping.
    const QPoint middle(CWndUserVideo::kWidth / 2, CWndUserVideo::kHeight / 2);
    QMouseEvent twice(QEvent::MouseButtonDblClick, middle, second.mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&second, &twice);
    // 20003 is the user shown in public window 1 (`second`).
    EXPECT_EQ(view.chat().input().targets().Selected().id, 20003u);
    // In numbers, the point is x = 15, and y is 13 px above the window's bottom edge.
    const QPoint popOut(4 + 11, CWndUserVideo::kHeight - 23 + 10);  // the pop-out button's middle
    // A press, then a release. The button state is LeftButton during the press and NoButton after
    // the release, matching the state Qt reports after each event.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, popOut, second.mapToGlobal(popOut), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&second, &click);
    }
    // Window 3's video is switched off by sending the toolbar message directly rather than by a
    // click.
    loop.Send(video.Public(2).Window(), UM_VIRBTN_CLICK, kIdVideoToggle, 0);
    ASSERT_NE(video.Public(1).popup(), nullptr);
    // Three pictures (values 40 to 42) and voice blocks go to window 2, each followed by 100 ms,
    // so that its popup reaches the playing state.
    for (int n = 0; n < 3; ++n) {
        const auto picture = StageFrame(320, 240, 1, 40 + n);
        video.Public(1).OnVideoPlayData(0, picture.data(), int(picture.size()), 320, 240);
        const auto voice = VoiceSamples(1, n);
        video.Public(1).OnAudioPlayData(voice.data(), int(voice.size()));
        loop.Advance(100);
    }
    EXPECT_EQ(video.Public(1).popup()->State(), kPopupPlaying);
    QWidget* popup = nullptr;
    // The popup is found by its fixed width. If several visible top-level widgets share that
    // width, the last one wins.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->width() == CUserVideoPopupWnd::kWidth) popup = w;
    ASSERT_NE(popup, nullptr);
    // The popup is moved to a fixed spot relative to the frame, so the combined shot shows it over
    // the room.
    popup->move(frame.pos() + QPoint(300, 282));
    Settle(200);
    SaveScreenshot(*popup, "video_popup");
    SaveWithFloating(frame, {floating, popup}, "video_room_popup");

    // A snapshot and its hint.
    const auto folder = std::filesystem::path(::testing::TempDir()) / "video_screens_program";
    video.hooks.programDirectory = [folder] { return folder; };
    // The snapshot is requested first; the hint is expected only after a picture has been played
    // and the loop has advanced.
    loop.Send(video.Public(0).Window(), UM_VIRBTN_CLICK, kIdSnapshot, 0);
    Play(video.Public(0), 0, 1);
    loop.Advance(100);
    ASSERT_TRUE(video.snapHint().IsVisible());
    QWidget* hint = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->width() == CWndSnapHint::kWidth && w->height() == CWndSnapHint::kHeight) hint = w;
    ASSERT_NE(hint, nullptr);
    SaveScreenshot(*hint, "video_snapshot_hint");
    loop.Send(video.snapHint().Window(), UM_VIRBTN_CLICK, kIdSnapCancel, 0);
    // ClearAll must hide both the floating private window and the popup found above.
    video.ClearAll();
    Settle(100);
    EXPECT_FALSE(floating->isVisible());
    EXPECT_FALSE(popup->isVisible());
}

// A camera that delivers moving stage pictures when asked to capture.
struct StageCamera final : av::ICameraHelper {
    // The counter is held by reference, so the test can read it after the page has released the
    // camera.
    explicit StageCamera(int& uninits) : uninits(uninits) {}
    void SetConfig(int, int, int) override {}
    std::vector<std::string> getDeviceList(int) override { return {"USB2.0 高清摄像头", "虚拟摄像头 (测试画面)"}; }
    // Connect always succeeds and keeps the receiver that StartCapture feeds.
    bool Connect(int, const std::string&, av::IVideoCaptureNotify* to) override {
        notify = to;
        return true;
    }
    // StartCapture delivers five 176x144 pictures synchronously on the calling thread, with values
    // 20 to 24.
    void StartCapture() override {
        for (int n = 0; n < 5; ++n) {
            const auto picture = StageFrame(176, 144, 2, 20 + n);
            notify->OnVideoCapture(picture.data(), int(picture.size()), 176, 144);
        }
    }
    void StopCapture() override {}
    void UninitDevice() override { ++uninits; }
    av::IVideoCaptureNotify* notify = nullptr;
    int& uninits;
};


TEST_F(VideoScreens, CameraPageWithPreview) {
    QuietHost host;
    UserEnv env;
    // drvindex 1 points at the second of the two device names, so Fill is expected to select index
    // 1.
    env.drvindex = 1;
    const std::filesystem::path programDir = ProgramDir();
    int uninits = 0;
    // Each call of the factory makes a fresh StageCamera, and all of them share the `uninits`
    // counter.
    CWndVideoSetting camera(loop, env, [&] { return std::make_unique<StageCamera>(uninits); }, {});
    CWndPersonalSetting settings(loop, dialogs, host, env, programDir);
    CWndPersonalSettingView settingsView(loop, settings, skin);
    settingsView.SetExternalPage(kPageVideo, new VideoSettingView(camera, loop));
    settings.Open(0, kPageVideo);
    camera.Fill();
    EXPECT_EQ(camera.selected, 1);
    // A preview click starts capture. RunPending then delivers the posted preview, so the first
    // byte is no longer the white 0xFF.
    loop.Send(camera.Window(), UM_VIRBTN_CLICK, kIdCameraPreview, 0);
    loop.RunPending();
    EXPECT_NE(camera.PreviewPicture()[0], 0xFF);
    Settle(100);
    SaveScreenshot(settingsView, "video_camera_page");
    // Another page stops the preview; closing the window releases the camera.
    loop.Send(settings.Window(), UM_VIRBTN_CLICK, kIdPageButtonFirst + kPageProfile, 0);
    EXPECT_FALSE(camera.Capturing());
    EXPECT_EQ(uninits, 0);
    loop.Send(settings.Window(), UM_VIRBTN_CLICK, kIdSettingCancel, 0);
    EXPECT_EQ(uninits, 1);
}

}  // namespace
}  // namespace zv::testing

// The QApplication must exist before any widget the tests create; gtest parses its own flags
// afterwards.
int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
