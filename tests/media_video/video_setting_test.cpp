// The camera page: the list and its selection, the preview from the camera's
// thread, the head picture, and OK choosing the user's camera.
#include <gtest/gtest.h>

#include <QImage>

#include "config/skin/vir_button.h"
#include "media/video/wnd_video_setting.h"
#include "platform/test_loop.h"

namespace zv {
namespace {

// The log outlives each FakeCamera the page creates, so the calls made on successive cameras
// collect in one place. `names` can be edited to change the device list.
struct CameraLog {
    std::vector<std::string> calls;
    std::vector<std::string> names{"USB 摄像头", "Test Camera"};
    // This decides what Connect returns.
    bool connectWorks = true;
    // The receiver given to Connect is kept so that the test can play the camera's thread.
    av::IVideoCaptureNotify* notify = nullptr;
};

// Records each call as a line of text, so a test can compare the whole sequence.
struct FakeCamera final : av::ICameraHelper {
    explicit FakeCamera(CameraLog& log) : log(log) {}
    void SetConfig(int a, int b, int c) override {
        log.calls.push_back("config " + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c));
    }
    std::vector<std::string> getDeviceList(int) override { return log.names; }
    bool Connect(int index, const std::string& name, av::IVideoCaptureNotify* notify) override {
        log.calls.push_back("connect " + std::to_string(index) + " " + name);
        log.notify = notify;
        return log.connectWorks;
    }
    void StartCapture() override { log.calls.push_back("start"); }
    void StopCapture() override { log.calls.push_back("stop"); }
    void UninitDevice() override { log.calls.push_back("uninit"); }
    CameraLog& log;
};

// Counts the page's calls back to its view.
struct PageView final : IVideoSettingView {
    int refreshes = 0, previews = 0;
    void Refresh() override { ++refreshes; }
    void PreviewChanged() override { ++previews; }
};

class CameraPage : public ::testing::Test {
protected:
    // The view is attached in the constructor body, after every member, including `view`, has been
    // constructed.
    CameraPage() { page.SetView(&view); }
    // Sends the page window the same message a skin button click would send.
    void Click(unsigned id) { loop.Send(page.Window(), UM_VIRBTN_CLICK, id, 0); }

    TestLoop loop;
    UserEnv env;
    CameraLog camera;
    int changes = 0;
    std::vector<QImage> heads;
    // `camera`, `changes` and `heads` are declared before `page`, so the factory and callbacks it
    // captures refer to constructed members. The braces hold the head-picture callback and then
    // the change callback.
    CWndVideoSetting page{loop, env, [this] { return std::make_unique<FakeCamera>(camera); },
                          {[this](const QImage& p) { heads.push_back(p); }, [this] { ++changes; }}};
    PageView view;
};

TEST_F(CameraPage, ListSelectsTheUsersCameraOrTheFirst) {
    struct Row {
        int drvindex, selected;
    };
    // drvindex 1 and 0 select that index. The out-of-range values 2, 7 and -1 fall back to the
    // first camera (0).
    for (const Row row : {Row{1, 1}, Row{0, 0}, Row{2, 0}, Row{7, 0}, Row{-1, 0}}) {
        env.drvindex = row.drvindex;
        Click(kIdCameraRefresh);
        EXPECT_EQ(page.selected, row.selected) << row.drvindex;
    }
    EXPECT_EQ(page.Cameras(), camera.names);
    // The first call, made once for all refreshes, is config 2,7,15.
    EXPECT_EQ(camera.calls.front(), "config 2,7,15");
    // With an empty device list, the selection is -1.
    camera.names.clear();
    page.Fill();
    EXPECT_EQ(page.selected, -1);
    Click(kIdCameraPreview);  // no camera: nothing to connect
    EXPECT_FALSE(page.Capturing());
}

TEST_F(CameraPage, PreviewShowsCapturedPicturesUntilHidden) {
    page.Fill();
    page.selected = 1;
    const auto white = page.PreviewPicture();
    // 176 × 144 × 3 = 76032 bytes, three bytes per pixel, filled with 0xFF before any capture.
    ASSERT_EQ(white.size(), std::size_t(176 * 144 * 3));
    EXPECT_EQ(white[0], 0xFF);
    Click(kIdCameraPreview);
    ASSERT_TRUE(page.Capturing());
    // The page itself is the capture receiver that Connect was given.
    ASSERT_EQ(camera.notify, &page);
    std::vector<std::uint8_t> picture(176 * 144 * 3, 0x33);
    // The camera's thread: three pictures, one repaint request.
    for (int i = 0; i < 3; ++i) camera.notify->OnVideoCapture(picture.data(), int(picture.size()), 176, 144);
    // 100 bytes is far below the 76032 a 176x144 picture needs.
    camera.notify->OnVideoCapture(picture.data(), 100, 176, 144);  // short: ignored
    loop.RunPending();
    EXPECT_EQ(view.previews, 1);
    EXPECT_EQ(page.PreviewPicture()[0], 0x33);

    // The head picture is built from the last preview: 176x144 with the 0x33 grey.
    Click(kIdCameraAsHead);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].size(), QSize(176, 144));
    EXPECT_EQ(heads[0].pixelColor(0, 0), QColor(0x33, 0x33, 0x33));

    page.Hide();
    EXPECT_FALSE(page.Capturing());
    page.Close();
    // Hide stops capture, and only Close uninitialises the device. Connect used index 1 with the
    // selected name.
    EXPECT_EQ(camera.calls, (std::vector<std::string>{"config 2,7,15", "connect 1 Test Camera", "start", "stop", "uninit"}));
}

TEST_F(CameraPage, CameraThatCannotConnectLeavesThePreviewWhite) {
    // When Connect returns false, capture never starts and the preview keeps its white fill.
    camera.connectWorks = false;
    page.Fill();
    Click(kIdCameraPreview);
    EXPECT_FALSE(page.Capturing());
    EXPECT_EQ(page.PreviewPicture()[0], 0xFF);
}

TEST_F(CameraPage, OkKeepsAnotherCameraAndTellsTheRoom) {
    env.drvindex = 0;
    page.Fill();
    // Applying the camera that is already the user's one calls no change callback.
    page.Apply();
    EXPECT_EQ(changes, 0);
    page.selected = 1;
    // Selecting index 1 writes it into the user's settings and notifies once.
    page.Apply();
    EXPECT_EQ(env.drvindex, 1);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace zv
