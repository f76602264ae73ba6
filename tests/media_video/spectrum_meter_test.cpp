// The sound spectrum: a pure tone lights the band it lies in, the bar scale,
// and the sample buffers the engine may hand over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "media/video/spectrum_meter.h"

namespace zv {
namespace {

// Mono 16-bit little-endian samples of a sine at `hz`, sampled at 32000 Hz.
std::vector<std::uint8_t> Tone(double hz, double amplitude, int count = SpectrumMeter::kSampleCount) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        const auto v = static_cast<std::int16_t>(amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * i / 32000));
        bytes.push_back(std::uint8_t(v & 0xFF));
        bytes.push_back(std::uint8_t((v >> 8) & 0xFF));
    }
    return bytes;
}

int Loudest(const std::array<int, SpectrumMeter::kBandCount>& bars) {
    return int(std::max_element(bars.begin(), bars.end()) - bars.begin());
}

TEST(SpectrumMeter, PureTonePeaksInItsBand) {
    // Every second sample of 32 kHz enters a 128-point transform: 125 Hz per
    // bin, 750 Hz per band of six bins.
    struct Row {
        double hz;
        int band;
    };
    for (const Row row : {Row{375, 0}, Row{1875, 2}, Row{4875, 6}}) {
        SCOPED_TRACE(row.hz);
        SpectrumMeter meter;
        const auto tone = Tone(row.hz, 0.5);
        meter.Feed(tone.data(), int(tone.size()));
        meter.Compute();
        EXPECT_EQ(Loudest(meter.Bars()), row.band);
        EXPECT_GE(meter.Bars()[std::size_t(row.band)], 10);
        for (int band = 0; band < SpectrumMeter::kBandCount; ++band)
            if (band != row.band) EXPECT_EQ(meter.Bars()[std::size_t(band)], 0) << band;
    }
}

TEST(SpectrumMeter, SilenceAndResetGiveNoBars) {
    SpectrumMeter meter;
    const std::vector<std::uint8_t> silence(512, 0);
    meter.Feed(silence.data(), int(silence.size()));
    meter.Compute();
    EXPECT_EQ(*std::max_element(meter.Bars().begin(), meter.Bars().end()), 0);
    const auto tone = Tone(1875, 0.5);
    meter.Feed(tone.data(), int(tone.size()));
    meter.Compute();
    meter.Reset();
    EXPECT_EQ(*std::max_element(meter.Bars().begin(), meter.Bars().end()), 0);
    meter.Compute();
    EXPECT_EQ(*std::max_element(meter.Bars().begin(), meter.Bars().end()), 0);
}

TEST(SpectrumMeter, ShortOddAndEmptyBuffers) {
    SpectrumMeter meter;
    // A short buffer is read again from its start: 32 samples of a 1 kHz tone
    // repeat seamlessly (32 samples = one period).
    const auto period = Tone(1000, 0.5, 32);
    meter.Feed(period.data(), int(period.size()));
    meter.Compute();
    EXPECT_EQ(Loudest(meter.Bars()), 1);
    // One odd byte more, one byte alone, nothing: no new samples or the last ones kept.
    auto odd = period;
    odd.push_back(0x7F);
    meter.Feed(odd.data(), int(odd.size()));
    const std::uint8_t one = 0x40;
    meter.Feed(&one, 1);
    meter.Feed(nullptr, 100);
    meter.Feed(period.data(), -4);
    meter.Compute();
    EXPECT_EQ(Loudest(meter.Bars()), 1);
}

TEST(SpectrumMeter, BarScaleLiftsQuietBands) {
    struct Row {
        double weighted;
        int bar;
    };
    const Row rows[] = {
        {0.0, 0},   {0.004, 0},  {0.007, 7},  {0.0095, 0}, {0.05, 10},
        {0.1, 2},   {0.2, 12},   {0.5, 10},   {0.9, 18},   {3.0, 20},
    };
    for (const Row& row : rows) EXPECT_EQ(SpectrumBar(row.weighted), row.bar) << row.weighted;
}

}  // namespace
}  // namespace zv
