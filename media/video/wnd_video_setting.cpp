/*
 * Runs the camera settings page. Fill lists the cameras and selects the stored drvindex. Preview
 * connects the selected camera with this object as its capture target. OnVideoCapture runs on the
 * camera's thread and copies each full-size frame into preview_ under previewLock_, then posts
 * UM_VIDEO_PREVIEW so the GUI thread repaints. Fill, Preview, Hide and Close stop any capture
 * first, and Close also releases the camera object, which Camera makes again on next use.
 */
#include "media/video/wnd_video_setting.h"

#include <algorithm>

#include "config/skin/vir_button.h"
#include "media/video/frame_block.h"
#include "media/video/video_messages.h"

namespace zv {
namespace {

constexpr std::size_t kPreviewBytes = std::size_t(av::kPreviewWidth) * av::kPreviewHeight * av::kBytesPerPixel;

}  // namespace

CWndVideoSetting::CWndVideoSetting(MessageLoop& loop, UserEnv& env, CameraFactory cameras, VideoSettingHooks hooks)
    : loop_(loop), env_(env), factory_(std::move(cameras)), hooks_(std::move(hooks)),
      window_(loop.CreateWindow(*this)), preview_(kPreviewBytes, 0xFF) {}

CWndVideoSetting::~CWndVideoSetting() {
    Close();
    loop_.DestroyWindow(window_);
}

av::ICameraHelper* CWndVideoSetting::Camera() {
    if (!camera_ && factory_) {
        camera_ = factory_();
        if (camera_) camera_->SetConfig(2, 7, 15);
    }
    return camera_.get();
}

void CWndVideoSetting::Fill() {
    StopCapture();
    av::ICameraHelper* camera = Camera();
    cameras_ = camera ? camera->getDeviceList(1) : std::vector<std::string>();
    // No cameras gives -1; otherwise drvindex is used if it is in range, else the first camera.
    // For example, 3 cameras with drvindex 5 selects 0.
    selected = cameras_.empty() ? -1 : env_.drvindex >= 0 && std::size_t(env_.drvindex) < cameras_.size() ? env_.drvindex : 0;
    if (view_) view_->Refresh();
}

void CWndVideoSetting::Preview() {
    StopCapture();
    if (selected < 0 || std::size_t(selected) >= cameras_.size()) return;
    av::ICameraHelper* camera = Camera();
    // The camera reports frames to this object through OnVideoCapture, so capturing_ is set only
    // after a successful connect.
    if (!camera || !camera->Connect(selected, cameras_[std::size_t(selected)], this)) return;  // the preview stays as it is
    camera->StartCapture();
    capturing_ = true;
}

void CWndVideoSetting::StopCapture() {
    if (capturing_ && camera_) camera_->StopCapture();
    capturing_ = false;
}

void CWndVideoSetting::Hide() { StopCapture(); }

void CWndVideoSetting::Close() {
    StopCapture();
    if (camera_) camera_->UninitDevice();
    camera_.reset();
}

void CWndVideoSetting::Apply() {
    // Nothing happens, and cameraChanged does not fire, unless a camera is selected and it differs
    // from the stored one.
    if (selected < 0 || selected == env_.drvindex) return;
    env_.drvindex = selected;
    if (hooks_.cameraChanged) hooks_.cameraChanged();
}

std::vector<std::uint8_t> CWndVideoSetting::PreviewPicture() const {
    std::lock_guard guard(previewLock_);
    return preview_;
}

void CWndVideoSetting::OnVideoCapture(const std::uint8_t* pixels, int byteCount, int width, int height) {
    // Frames of any other size, or frames for which PictureBytes gives 0, are dropped, so the
    // fixed-size copy below never reads past the frame.
    if (width != kPreviewWidth || height != kPreviewHeight || PictureBytes(pixels, byteCount, width, height) == 0)
        return;
    {
        std::lock_guard guard(previewLock_);
        std::copy_n(pixels, kPreviewBytes, preview_.begin());
    }
    // One repaint request at a time, however fast the camera delivers.
    if (!previewPosted_.exchange(true)) loop_.Post(window_, UM_VIDEO_PREVIEW);
}

void CWndVideoSetting::UseAsHead() {
    if (!hooks_.useAsHead) return;
    const std::vector<std::uint8_t> picture = PreviewPicture();
    // copy() gives the image its own pixels; without it the QImage would point into the local
    // vector, which is freed when this method returns.
    hooks_.useAsHead(QImage(picture.data(), kPreviewWidth, kPreviewHeight, kPreviewWidth * 3, QImage::Format_RGB888).copy());
}

LResult CWndVideoSetting::OnMessage(unsigned msg, WParam wParam, LParam) {
    if (msg == UM_VIDEO_PREVIEW) {
        // The flag is cleared before the view repaints, so a frame arriving meanwhile posts a
        // fresh request.
        previewPosted_ = false;
        if (view_) view_->PreviewChanged();
    } else if (msg == UM_VIRBTN_CLICK) {
        switch (wParam) {
            case kIdCameraPreview: Preview(); break;
            case kIdCameraRefresh: Fill(); break;
            case kIdCameraAsHead: UseAsHead(); break;
            default: break;
        }
    }
    return 0;
}

}  // namespace zv
