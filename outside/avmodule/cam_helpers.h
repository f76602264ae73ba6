#pragma once
// Camera, recording-input and picture-player helpers as the client calls them.
// Names travel as UTF-8.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "outside/avmodule/av_notify.h"

class QWidget;

namespace zv::av {

class ICameraHelper {
public:
    virtual ~ICameraHelper() = default;
    virtual void SetConfig(int a, int b, int c) = 0;
    // Names of the cameras, in the order the index refers to.
    virtual std::vector<std::string> getDeviceList(int kind) = 0;
    virtual bool Connect(int index, const std::string& name, IVideoCaptureNotify* notify) = 0;
    virtual void StartCapture() = 0;
    virtual void StopCapture() = 0;
    virtual void UninitDevice() = 0;
};

// The sound card's recording inputs (the mixer side lives with the audio settings).
class IAudioHelper {
public:
    virtual ~IAudioHelper() = default;
    virtual void PrepareAudioInputDevList() = 0;
    virtual std::vector<std::string> GetAudioInputPinList() = 0;
    // One entry per input, 1 when active.
    virtual std::vector<std::uint8_t> GetActiveSelectedInputPin() = 0;
    virtual bool ActiveSelectedInputPin(int index, int on) = 0;
    virtual void Uninit() = 0;
};

// Implemented beside the widgets it draws into (media/video/views).
class IVideoDataPlayerHelper {
public:
    virtual ~IVideoDataPlayerHelper() = default;
    virtual bool Connect(QWidget* window, int width, int height, int colourType) = 0;
    virtual void SetVideoWindowPosition(int x, int y, int width, int height) = 0;
    virtual void StartVideoPlay() = 0;
    virtual void ShowVideoPic(bool show) = 0;
    virtual void ShowVideoWindow(bool show) = 0;
    virtual void DeliverData(const std::uint8_t* bytes, int count) = 0;
    virtual void StopVideoPlay() = 0;
    virtual void UninitDevice() = 0;
};

std::unique_ptr<ICameraHelper> CreateCameraHelper();
std::unique_ptr<IAudioHelper> CreateAudioHelper();

}  // namespace zv::av
