#pragma once
// CWndVideoSetting: the camera page of the personal-settings window. It lists
// the cameras, previews the chosen one at 176 x 144, hands the preview to the
// head-picture upload, and on OK makes the chosen camera the user's camera.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QImage>

#include "config/user/user_env.h"
#include "outside/avmodule/cam_helpers.h"
#include "platform/window_runtime.h"

namespace zv {

enum VideoSettingControl : unsigned {
    kIdCameraPreview = 3951,
    kIdCameraRefresh = 3952,
    kIdCameraAsHead = 3953,
};

class IVideoSettingView {
public:
    virtual void Refresh() = 0;         // camera list and selection
    virtual void PreviewChanged() = 0;  // a new preview picture

protected:
    ~IVideoSettingView() = default;
};

using CameraFactory = std::function<std::unique_ptr<av::ICameraHelper>()>;

struct VideoSettingHooks {
    // The preview picture for the head-picture upload window.
    std::function<void(const QImage& picture)> useAsHead;
    // The user chose another camera (drvindex changed): the room re-opens it.
    std::function<void()> cameraChanged;
};

class CWndVideoSetting final : public IWindowProc, public av::IVideoCaptureNotify {
public:
    static constexpr int kPreviewWidth = av::kPreviewWidth, kPreviewHeight = av::kPreviewHeight;
    static constexpr int kPreviewX = 16, kPreviewY = 75;

    // Without `cameras` (or while it makes none) the page lists no camera.
    CWndVideoSetting(MessageLoop& loop, UserEnv& env, CameraFactory cameras, VideoSettingHooks hooks);
    ~CWndVideoSetting();

    void SetView(IVideoSettingView* view) { view_ = view; }
    void SetCameraFactory(CameraFactory cameras) { factory_ = std::move(cameras); }
    VideoSettingHooks& hooks() { return hooks_; }
    WindowId Window() const { return window_; }

    // "刷新" and opening the page: the camera list anew, drvindex selected.
    void Fill();
    // "预览": capture from the selected camera into the preview.
    void Preview();
    // The page is hidden: capturing stops.
    void Hide();
    // The settings window closed: the camera object is released.
    void Close();
    // OK of the settings window.
    void Apply();

    const std::vector<std::string>& Cameras() const { return cameras_; }  // UTF-8
    int selected = -1;  // the view sets it from the list
    bool Capturing() const { return capturing_; }

    // The preview picture: packed RGB, kPreviewWidth x kPreviewHeight, white
    // until a camera delivers (GUI thread).
    std::vector<std::uint8_t> PreviewPicture() const;

    void OnVideoCapture(const std::uint8_t* pixels, int byteCount, int width, int height) override;
    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

private:
    // The camera object, made on first use; nullptr when none can be made.
    av::ICameraHelper* Camera();
    void StopCapture();
    void UseAsHead();

    MessageLoop& loop_;
    UserEnv& env_;
    CameraFactory factory_;
    VideoSettingHooks hooks_;
    IVideoSettingView* view_ = nullptr;
    WindowId window_;
    std::unique_ptr<av::ICameraHelper> camera_;
    std::vector<std::string> cameras_;
    bool capturing_ = false;

    mutable std::mutex previewLock_;  // the camera delivers on its own thread
    std::vector<std::uint8_t> preview_;
    std::atomic<bool> previewPosted_{false};
};

}  // namespace zv
