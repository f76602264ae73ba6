#pragma once
// What the audio/video engine and the camera helper hand back to the client.
// Every operation here is called on the engine's own threads: implementations
// copy what they need under their own lock and leave drawing to the GUI thread.
#include <cstdint>

namespace zv::av {

// Pictures are packed 24-bit RGB (R, G, B byte order), rows top to bottom,
// no padding: byteCount == width * height * 3.
constexpr int kBytesPerPixel = 3;

// Sound is signed 16-bit little-endian mono at the rate given to InitAudioCap.
constexpr int kSampleBytes = 2;

// The capture size the camera helper's preview delivers.
constexpr int kPreviewWidth = 176;
constexpr int kPreviewHeight = 144;

class IVideoPlayDataNotify {
public:
    // `queued` 0: draw the picture at once; otherwise it may be queued and paced.
    virtual void OnVideoPlayData(int queued, const std::uint8_t* pixels, int byteCount, int width,
                                 int height) = 0;

protected:
    ~IVideoPlayDataNotify() = default;
};

class IAudioPlayDataNotify {
public:
    virtual void OnAudioPlayData(const std::uint8_t* samples, int byteCount) = 0;

protected:
    ~IAudioPlayDataNotify() = default;
};

class IAudioCapDataNotify {
public:
    virtual void OnAudioCapData(const std::uint8_t* samples, int byteCount) = 0;
    // The engine's second report; the client has no use for it.
    virtual void OnAudioCapEvent(int) {}

protected:
    ~IAudioCapDataNotify() = default;
};

class IVideoCaptureNotify {
public:
    // A captured camera picture, kPreviewWidth x kPreviewHeight.
    virtual void OnVideoCapture(const std::uint8_t* pixels, int byteCount, int width, int height) = 0;

protected:
    ~IVideoCaptureNotify() = default;
};

}  // namespace zv::av
