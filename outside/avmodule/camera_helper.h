#pragma once
// CNormalCameraHelper: cameras listed and opened through the device monitor,
// preview pictures (176 x 144 RGB24) to the capture notify.
#include <memory>
#include <mutex>

#include "outside/avmodule/cam_helpers.h"
#include "outside/avmodule/capture_stream.h"

namespace zv::av {

class CNormalCameraHelper final : public ICameraHelper {
public:
    CNormalCameraHelper();
    ~CNormalCameraHelper() override;

    void SetConfig(int format, int unused, int framesPerSecond) override;
    std::vector<std::string> getDeviceList(int kind) override;
    bool Connect(int index, const std::string& name, IVideoCaptureNotify* notify) override;
    void StartCapture() override;
    void StopCapture() override;
    void UninitDevice() override;

private:
    int framesPerSecond_ = 15;
    std::unique_ptr<CCaptureStream> capture_;
    std::mutex mutex_;
    IVideoCaptureNotify* notify_ = nullptr;
};

}  // namespace zv::av
