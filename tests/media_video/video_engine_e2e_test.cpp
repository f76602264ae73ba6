// The video windows fed by the real engine through the reference media relay:
// two microphone holders with the engine's test cameras and tone, watched in
// a public and a private window, and the own camera in another public
// window. The windows draw advancing pictures and show the tone's spectrum;
// a screenshot of them is saved under <build>/screenshots/.
// The engine's GLib headers first: Qt's "signals" keyword would break them.
#include "outside/avmodule/av_module_mgr.h"
#include "outside/avmodule/cam_helpers.h"
#include "outside/avmodule/frame_counter.h"
#include "outside/avmodule/test_media.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPainter>

#include "media/video/user_video_windows.h"
#include "media/video/views/user_video_view.h"
#include "media/video/views/video_setting_view.h"
#include "media/video/views/wnd_gdi_video.h"
#include "config/skin/vir_button.h"
#include "config/views/wnd_personal_setting_view.h"
#include "tests/media_video/quiet_settings_host.h"
#include "config/skin/skin_resources.h"
#include "platform/qt_loop.h"
#include "tests/support/engine_calls.h"
#include "tests/support/media_relay_process.h"
#include "tests/support/screenshot.h"

namespace zv::testing {
namespace {

using namespace av;

// The public camera holder, the holder watched in a private window, and the own user.
constexpr std::uint32_t kHolder = 20001, kSecret = 20006, kOwn = 10001;

// One QApplication for every test in the process, made on first use; argc and argv are static
// because Qt keeps references to them for the application's life.
QApplication& App() {
    static int argc = 1;
    static char arg0[] = "media_video_engine_e2e_test";
    static char* argv[] = {arg0, nullptr};
    static auto* app = new QApplication(argc, argv);  // kept: Qt dislikes destruction at exit
    return *app;
}

// Pumps Qt events in slices of up to 20 ms until the condition holds or `ms` passes, then checks
// the condition once more.
bool Spin(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

using av::testing::Publish;
using av::testing::StartEngine;

// Another holder shown in `window`.
void Watch(CAVModuleMgr& engine, std::uint32_t userId, CWndUserVideo& window) {
    // The engine delivers this user's pictures and sound straight into the window's notify
    // objects.
    av::testing::Watch(engine, userId, *window.VideoNotify(), *window.AudioNotify());
}

std::optional<std::uint16_t> Counter(CWndGdiVideo& pane) {
    const QImage picture = pane.Picture().convertToFormat(QImage::Format_RGB888);
    // ReadFrameCounter takes only width and height, so it needs rows packed with no padding;
    // otherwise no reading is given.
    if (picture.isNull() || picture.bytesPerLine() != picture.width() * 3) return std::nullopt;
    return ReadFrameCounter(picture.constBits(), picture.width(), picture.height());
}

TEST(VideoEngineE2E, TestCamerasShownInPublicAndPrivateWindows) {
    App();
    MediaRelayProcess relay;
    ASSERT_TRUE(relay.Ready());
    SkinResources skin;
    LoadSkinFiles(skin, std::getenv("ZV_PROGRAM_DIR"), "Skin");
    QtLoop loop;
    ScriptedDialogs dialogs;
    CUserVideoWindows windows(loop, dialogs);
    windows.hooks.ownId = [] { return kOwn; };
    QWidget stage;
    // Three 236-pixel panes side by side plus an 8-pixel margin.
    stage.setGeometry(0, 0, 3 * 236 + 8, 480);
    auto* row = new QHBoxLayout(&stage);
    row->setAlignment(Qt::AlignTop);
    std::vector<UserVideoView*> views;
    for (int i = 0; i < 3; ++i) views.push_back(new UserVideoView(windows.Public(i), loop, skin, &stage));
    for (UserVideoView* v : views) row->addWidget(v);
    UserVideoView* secretView = nullptr;
    // The private view exists only once PrivateWindow creates its window, so secretView is still
    // null until then.
    windows.onPrivateCreated = [&](CWndUserVideo& w) { secretView = new UserVideoView(w, loop, skin, &stage); };
    stage.show();

    {
        // The engines go before the windows they hand pictures to.
        auto holder = StartEngine(relay.port(), kHolder);
        auto secret = StartEngine(relay.port(), kSecret);
        auto own = StartEngine(relay.port(), kOwn);
        ASSERT_TRUE(Publish(*holder, kHolder, kTestCameraNames[0]));
        ASSERT_TRUE(Publish(*secret, kSecret, kTestCameraNames[1]));
        windows.Public(0).ShowUser(kHolder, "夜色温柔");
        Watch(*own, kHolder, windows.Public(0));
        windows.Public(1).ShowUser(kOwn, "星河漫步");
        // The own camera and microphone feed Public(1) directly, pictures through VideoNotify and
        // sound through AudioCapNotify.
        own->AddVideoStream0(windows.Public(1).VideoNotify());
        own->AddAudioStream0(windows.Public(1).AudioCapNotify());
        ASSERT_TRUE(Publish(*own, kOwn, kTestCameraNames[1]));
        auto* secretWindow = static_cast<CWndUserVideo*>(windows.PrivateWindow(kSecret));
        secretWindow->ShowUser(kSecret, "城主大人");
        Watch(*own, kSecret, *secretWindow);
        ASSERT_NE(secretView, nullptr);
        secretView->move(stage.pos() + QPoint(480, 246));

        // Each window draws pictures that move on, and the tone lifts the meters.
        std::vector<CWndGdiVideo*> panes{&views[0]->pane(), &views[1]->pane(), &secretView->pane()};
        std::vector<std::uint16_t> first(panes.size());
        // First wait until every pane shows a readable counter, and keep each first value.
        ASSERT_TRUE(Spin([&] {
            for (std::size_t i = 0; i < panes.size(); ++i)
                if (auto c = Counter(*panes[i])) first[i] = *c;
                else return false;
            return true;
        }, 20000));
        for (std::size_t i = 0; i < panes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(Spin([&] {
                const auto c = Counter(*panes[i]);
                // The 16-bit difference wraps, so a counter passing 65535 still counts: 2 - 65534
                // gives 4.
                return c && std::uint16_t(*c - first[i]) >= 5;
            }, 10000));
        }
        const auto loud = [](const CWndUserVideo& w) {
            return *std::max_element(w.Bars().begin(), w.Bars().end()) > 0;
        };
        // Each window's meter must show a non-zero bar from the engine's tone.
        EXPECT_TRUE(Spin([&] { return loud(windows.Public(0)) && loud(windows.Public(1)) && loud(*secretWindow); },
                         10000));
        EXPECT_LT(windows.Public(0).QueuedCount(), 10u);  // paced as fast as they come

        QPixmap shot = stage.grab();
        QPainter p(&shot);
        // The private view is painted over the grab at its place relative to the stage.
        p.drawPixmap(secretView->pos() - stage.pos(), secretView->grab());
        p.end();
        EXPECT_TRUE(shot.save(ScreenshotPath("video_engine_e2e")));

        // The windows' notify objects are detached and every watched stream deleted before the
        // engines are stopped and destroyed.
        own->AddVideoStream0(nullptr);
        own->AddAudioStream0(nullptr);
        for (std::uint32_t id : {kHolder, kSecret}) {
            own->DelVideoStream(id);
            own->DelAudioStream(id);
        }
        for (auto* engine : {holder.get(), secret.get(), own.get()}) {
            engine->StopVideoCap();
            engine->StopAudioCap();
            engine->UnRegisterAllSender();
            engine->UnSubscribeAllRecver();
            engine->StopRTPSession();
            engine->Destroy();
        }
    }
    // Runs only after the engines are destroyed at the end of the block above.
    windows.ClearAll();
}

TEST(VideoEngineE2E, CameraPageListsAndPreviewsTheTestCameras) {
    App();
    SkinResources skin;
    LoadSkinFiles(skin, std::getenv("ZV_PROGRAM_DIR"), "Skin");
    QtLoop loop;
    ScriptedDialogs dialogs;
    QuietHost host;
    UserEnv env;
    env.drvindex = 9;  // beyond the list: the first camera
    std::vector<QImage> heads;
    // Each picture chosen as head image is collected here.
    CWndVideoSetting camera(loop, env, CreateCameraHelper, {.useAsHead = [&](const QImage& p) { heads.push_back(p); }});
    CWndPersonalSetting settings(loop, dialogs, host, env, std::getenv("ZV_PROGRAM_DIR"));
    CWndPersonalSettingView settingsView(loop, settings, skin);
    auto* page = new VideoSettingView(camera, loop);
    settingsView.SetExternalPage(kPageVideo, page);
    settings.Open(0, kPageVideo);
    camera.Fill();
    ASSERT_GE(camera.Cameras().size(), 2u);
    EXPECT_EQ(camera.Cameras()[0], kTestCameraNames[0]);
    EXPECT_EQ(camera.selected, 0);
    // Changing the page's combo box updates the camera page's selection.
    page->findChild<QComboBox*>()->setCurrentIndex(1);  // as the user picks it
    EXPECT_EQ(camera.selected, 1);
    // The preview button starts capture from the selected camera.
    loop.Send(camera.Window(), UM_VIRBTN_CLICK, kIdCameraPreview, 0);
    ASSERT_TRUE(camera.Capturing());
    // The test pattern's counter moves on in the preview.
    const auto counter = [&]() -> std::optional<std::uint16_t> {
        const auto picture = camera.PreviewPicture();
        return ReadFrameCounter(picture.data(), CWndVideoSetting::kPreviewWidth, CWndVideoSetting::kPreviewHeight);
    };
    std::optional<std::uint16_t> first;
    ASSERT_TRUE(Spin([&] { return (first = counter()).has_value(); }, 15000));
    EXPECT_TRUE(Spin([&] {
        const auto now = counter();
        // The same 16-bit wrap as in the public windows: at least three pictures must pass.
        return now && std::uint16_t(*now - *first) >= 3;
    }, 10000));
    loop.Send(camera.Window(), UM_VIRBTN_CLICK, kIdCameraAsHead, 0);
    ASSERT_EQ(heads.size(), 1u);
    // The head picture comes out at 176x144.
    EXPECT_EQ(heads[0].size(), QSize(176, 144));
    // Lets pending events run for 200 ms before the screenshot.
    Spin([] { return false; }, 200);
    SaveScreenshot(settingsView, "video_camera_page_test_camera");
    loop.Send(settings.Window(), UM_VIRBTN_CLICK, kIdSettingCancel, 0);
    // Cancelling the settings dialog stops the camera preview.
    EXPECT_FALSE(camera.Capturing());
}

}  // namespace
}  // namespace zv::testing
