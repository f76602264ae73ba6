// Cameras through the device monitor, with the test cameras switched on.
#include "engine_fixture.h"
#include "outside/avmodule/cam_helpers.h"

namespace zv::av::testing {
namespace {

// Records every preview picture it is handed. The test thread polls the counts while pictures are
// still arriving, so each accessor takes the same mutex as OnVideoCapture.
class PreviewLog : public IVideoCaptureNotify {
public:
    void OnVideoCapture(const std::uint8_t* pixels, int size, int width, int height) override {
        std::lock_guard lock(mutex_);
        ++pictures_;
        // fits_ latches: once one picture has the wrong width, height or byte count, it stays
        // false even if every later picture is right.
        fits_ = fits_ && width == kPreviewWidth && height == kPreviewHeight && size == width * height * kBytesPerPixel;
        // A picture counts as readable when ReadFrameCounter finds the counter strip in it, so
        // readable_ can stay below pictures_ without any failure here.
        if (ReadFrameCounter(pixels, width, height)) ++readable_;
    }
    int pictures() const {
        std::lock_guard lock(mutex_);
        return pictures_;
    }
    int readable() const {
        std::lock_guard lock(mutex_);
        return readable_;
    }
    bool fits() const {
        std::lock_guard lock(mutex_);
        return fits_;
    }

private:
    mutable std::mutex mutex_;
    int pictures_ = 0;
    int readable_ = 0;
    bool fits_ = true;
};

TEST(CameraHelper, ListsTheTestCamerasAndPreviewsAt176x144) {
    auto camera = CreateCameraHelper();
    camera->SetConfig(2, 7, 15);
    const auto names = camera->getDeviceList(1);
    EXPECT_NE(std::find(names.begin(), names.end(), kTestCameraNames[0]), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), kTestCameraNames[1]), names.end());
    // Only the list fetched with 1 has to hold the two test cameras; the list fetched with 2 has
    // to be empty.
    EXPECT_TRUE(camera->getDeviceList(2).empty());

    PreviewLog preview;
    ASSERT_TRUE(camera->Connect(0, kTestCameraNames[1], &preview));
    camera->StartCapture();
    // Five pictures are awaited before fits() and readable() are judged, so a single early picture
    // cannot decide the outcome.
    ASSERT_TRUE(WaitFor([&] { return preview.pictures() >= 5; }));
    EXPECT_TRUE(preview.fits());
    EXPECT_GT(preview.readable(), 0);
    camera->StopCapture();
    const int stopped = preview.pictures();
    // Capture has stopped only if no picture arrives during a further 300 ms after StopCapture
    // returns.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(preview.pictures(), stopped);
    camera->UninitDevice();
}

TEST(CameraHelper, AnUnknownNameFallsBackToTheIndexAndNothingOpensBeyondTheList) {
    auto camera = CreateCameraHelper();
    PreviewLog preview;
    const int count = static_cast<int>(camera->getDeviceList(1).size());
    // An unknown name with index 0 still connects, because index 0 lies inside the list; index
    // count is one past the last camera, so it fails.
    EXPECT_TRUE(camera->Connect(0, "gone camera", &preview));
    EXPECT_FALSE(camera->Connect(count, "gone camera", &preview));

    CAVModuleMgr engine;
    // Unlike the helper's Connect, the engine's InitVideoCap2 gives 0 for a name it cannot find
    // and 1 for a listed test camera.
    EXPECT_EQ(engine.InitVideoCap2(3, 224, 176, 13, 96000, "gone camera", 1), 0);
    EXPECT_EQ(engine.InitVideoCap2(3, 224, 176, 13, 96000, kTestCameraNames[0], 1), 1);
}

}  // namespace
}  // namespace zv::av::testing
