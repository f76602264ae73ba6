#pragma once
// Two or more engines in one process meeting through the reference media
// relay, with notifies that record what they are handed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "outside/avmodule/av_module_mgr.h"
#include "outside/avmodule/frame_counter.h"
#include "outside/avmodule/test_media.h"
#include "tests/support/engine_calls.h"
#include "tests/support/media_relay_process.h"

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

// Polls `done` until it holds or `limit` passes.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace zv::av::testing
