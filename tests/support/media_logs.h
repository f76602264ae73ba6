#pragma once
// Notifies that record what an engine hands a room window: the pictures'
// burned-in counters and the sound's level. For tests and benchmarks that
// drive real engines.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "outside/avmodule/av_notify.h"
#include "outside/avmodule/frame_counter.h"
#include "outside/avmodule/test_media.h"

namespace zv::av::testing {

using Clock = std::chrono::steady_clock;

// Pictures as a video window gets them: the burned-in counters in arrival order.
class PictureLog : public IVideoPlayDataNotify {
public:
    void OnVideoPlayData(int queued, const std::uint8_t* pixels, int size, int width, int height) override {
        std::lock_guard lock(mutex_);
        ++pictures_;
        lastQueued_ = queued;
        width_ = width;
        height_ = height;
        wellFormed_ = wellFormed_ && size == width * height * kBytesPerPixel;
        if (auto counter = ReadFrameCounter(pixels, width, height)) {
            counters_.push_back(*counter);
            arrivals_.push_back(Clock::now());
        }
    }
    int pictures() const {
        std::lock_guard lock(mutex_);
        return pictures_;
    }
    std::vector<std::uint16_t> counters() const {
        std::lock_guard lock(mutex_);
        return counters_;
    }
    std::vector<Clock::time_point> arrivals() const {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }
    bool wellFormed() const {
        std::lock_guard lock(mutex_);
        return wellFormed_;
    }
    std::pair<int, int> size() const {
        std::lock_guard lock(mutex_);
        return {width_, height_};
    }
    int lastQueued() const {
        std::lock_guard lock(mutex_);
        return lastQueued_;
    }

private:
    mutable std::mutex mutex_;
    int pictures_ = 0;
    int lastQueued_ = -1;
    int width_ = 0, height_ = 0;
    bool wellFormed_ = true;
    std::vector<std::uint16_t> counters_;
    std::vector<Clock::time_point> arrivals_;
};

// Sound as a window's spectrum gets it: the loudest recent sample.
class SoundLog : public IAudioPlayDataNotify, public IAudioCapDataNotify {
public:
    void OnAudioPlayData(const std::uint8_t* samples, int size) override { Add(samples, size); }
    void OnAudioCapData(const std::uint8_t* samples, int size) override { Add(samples, size); }
    // Forgets what came so far; Peak() then covers only what follows.
    void Mark() {
        std::lock_guard lock(mutex_);
        peak_ = 0;
        bytes_ = 0;
    }
    int Peak() const {
        std::lock_guard lock(mutex_);
        return peak_;
    }
    long Bytes() const {
        std::lock_guard lock(mutex_);
        return bytes_;
    }

private:
    void Add(const std::uint8_t* samples, int size) {
        std::lock_guard lock(mutex_);
        bytes_ += size;
        for (int i = 0; i + 1 < size; i += 2)
            peak_ = std::max(peak_, std::abs(int(std::int16_t(samples[i] | samples[i + 1] << 8))));
    }
    mutable std::mutex mutex_;
    int peak_ = 0;
    long bytes_ = 0;
};

// Capture-to-display delays of the shown test camera pictures, in ms, sorted.
inline std::vector<double> CaptureToDisplayMs(const PictureLog& pictures) {
    const auto counters = pictures.counters();
    const auto shownAt = pictures.arrivals();
    std::vector<double> delays;
    for (std::size_t i = 0; i < counters.size(); ++i)
        if (const auto captured = TestCameraCaptureTime(counters[i]))
            delays.push_back(std::chrono::duration<double, std::milli>(shownAt[i] - *captured).count());
    std::sort(delays.begin(), delays.end());
    return delays;
}

}  // namespace zv::av::testing
