#pragma once
// The ten-bar sound spectrum of a video window. The engine's threads feed it
// samples (Feed); the window's meter timer turns the latest samples into bars
// (Compute) on the GUI thread.
#include <array>
#include <cstdint>
#include <mutex>

namespace zv {

class SpectrumMeter {
public:
    static constexpr int kSampleCount = 256;
    static constexpr int kTransformSize = 128;
    static constexpr int kBandCount = 10;
    static constexpr int kBinsPerBand = kTransformSize / 2 / kBandCount;  // 6
    static constexpr int kBarScale = 20;

    SpectrumMeter();
    ~SpectrumMeter();
    SpectrumMeter(const SpectrumMeter&) = delete;
    SpectrumMeter& operator=(const SpectrumMeter&) = delete;

    // Up to kSampleCount signed 16-bit little-endian samples from `bytes`,
    // taken again from the start when the buffer is shorter; a trailing odd
    // byte is ignored. Any thread.
    void Feed(const std::uint8_t* bytes, int byteCount);
    // The bars from the samples fed last (GUI thread).
    void Compute();
    // Silence: samples and bars zero.
    void Reset();

    void SetEnabled(bool on) { enabled_ = on; }
    bool Enabled() const { return enabled_; }
    const std::array<int, kBandCount>& Bars() const { return bars_; }

private:
    struct Transform;

    std::mutex lock_;  // guards samples_
    std::array<float, kSampleCount> samples_{};
    std::array<int, kBandCount> bars_{};
    bool enabled_ = true;
    Transform* transform_;
};

// Bar height (0..kBarScale) of a band's summed magnitude, after its weight.
int SpectrumBar(double weighted);

}  // namespace zv
