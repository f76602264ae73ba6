/*
 * Camera preview helper. Connect builds a capture pipeline that turns the chosen camera into 176 x
 * 144 RGB pictures at the configured rate, and hands each picture to the notify on a streaming
 * thread. The notify pointer is shared with that thread under mutex_, and UninitDevice destroys
 * the pipeline before clearing it.
 */
#include "outside/avmodule/camera_helper.h"

#include <algorithm>

#include "outside/avmodule/app_sinks.h"
#include "outside/avmodule/camera_devices.h"

namespace zv::av {

std::unique_ptr<ICameraHelper> CreateCameraHelper() { return std::make_unique<CNormalCameraHelper>(); }

CNormalCameraHelper::CNormalCameraHelper() { EnsureGst(); }

CNormalCameraHelper::~CNormalCameraHelper() { UninitDevice(); }

void CNormalCameraHelper::SetConfig(int, int, int framesPerSecond) {
    // For example, 60 becomes 30 and 0 becomes 1; the rate is used by the next Connect.
    framesPerSecond_ = std::clamp(framesPerSecond, 1, 30);
}

std::vector<std::string> CNormalCameraHelper::getDeviceList(int kind) {
    // Only kind 1 lists cameras; any other kind gets an empty list.
    return kind == 1 ? ListCameras() : std::vector<std::string>{};
}

bool CNormalCameraHelper::Connect(int index, const std::string& name, IVideoCaptureNotify* notify) {
    // Any earlier camera is released first, so Connect always starts from nothing.
    UninitDevice();
    // The appsink keeps at most two pictures and drops older ones, so a slow notify does not hold
    // the camera back.
    const std::string preview = "videoconvert ! videoscale ! videorate ! video/x-raw,format=RGB,width=" +
                                std::to_string(kPreviewWidth) + ",height=" + std::to_string(kPreviewHeight) +
                                ",framerate=" + std::to_string(framesPerSecond_) +
                                "/1 ! appsink name=local sync=false max-buffers=2 drop=true";
    // An unknown camera gives a null source, and Create then returns nullptr.
    capture_ = CCaptureStream::Create(CreateCameraSource(name, index), preview);
    if (!capture_) return false;
    {
        std::lock_guard lock(mutex_);
        // Set before the callback is registered, so the first picture already finds it.
        notify_ = notify;
    }
    OnPictures(capture_->pipeline(), "local", [this](const std::uint8_t* pixels, int size, int width, int height) {
        // The lock keeps UninitDevice from clearing the notify during a call.
        std::lock_guard lock(mutex_);
        if (notify_) notify_->OnVideoCapture(pixels, size, width, height);
    });
    // The device opens in READY; StartCapture then sets it playing.
    if (capture_->Open()) return true;
    UninitDevice();
    return false;
}

void CNormalCameraHelper::StartCapture() {
    if (capture_) capture_->Start();
}

void CNormalCameraHelper::StopCapture() {
    if (capture_) capture_->Stop();
}

void CNormalCameraHelper::UninitDevice() {
    capture_.reset();  // joins the streaming threads: no notify after this
    std::lock_guard lock(mutex_);
    notify_ = nullptr;
}

}  // namespace zv::av
