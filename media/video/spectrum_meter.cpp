/*
 * Turns 16-bit sound samples into ten bar heights. Feed copies samples under lock_ from any
 * thread; Compute takes every second one into the FFTW input under the same lock, runs a 128-point
 * real transform outside it, then sums magnitudes into bands scaled by SpectrumBar. The plan and
 * its buffers live in one Transform per meter.
 */
#include "media/video/spectrum_meter.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>

namespace zv {
namespace {

// FFTW's planner is not thread-safe; executing a plan is.
std::mutex& PlannerLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

struct SpectrumMeter::Transform {
    Transform() {
        in = fftwf_alloc_real(kTransformSize);
        // A real-to-complex transform of n points yields n/2+1 complex bins.
        out = fftwf_alloc_complex(kTransformSize / 2 + 1);
        std::lock_guard guard(PlannerLock());
        plan = fftwf_plan_dft_r2c_1d(kTransformSize, in, out, FFTW_ESTIMATE);
    }
    ~Transform() {
        {
            std::lock_guard guard(PlannerLock());
            fftwf_destroy_plan(plan);
        }
        fftwf_free(in);
        fftwf_free(out);
    }
    float* in;
    fftwf_complex* out;
    fftwf_plan plan;
};

SpectrumMeter::SpectrumMeter() : transform_(new Transform) {}

SpectrumMeter::~SpectrumMeter() { delete transform_; }

void SpectrumMeter::Feed(const std::uint8_t* bytes, int byteCount) {
    // available counts whole samples; e.g. 100 bytes give 50, and samples 50..255 repeat the first
    // 50.
    const int available = bytes && byteCount > 0 ? byteCount / 2 : 0;
    if (available == 0) return;
    std::lock_guard guard(lock_);
    for (int i = 0; i < kSampleCount; ++i) {
        const std::uint8_t* at = bytes + 2 * (i % available);
        const auto value = static_cast<std::int16_t>(at[0] | at[1] << 8);
        samples_[std::size_t(i)] = float(value) / 32767.0f;
    }
}

void SpectrumMeter::Compute() {
    // step is 2: the 256 samples are thinned to the 128 the transform takes.
    constexpr int step = kSampleCount / kTransformSize;
    {
        std::lock_guard guard(lock_);
        for (int i = 0; i < kTransformSize; ++i) transform_->in[i] = samples_[std::size_t(i * step)];
    }
    fftwf_execute(transform_->plan);
    std::array<double, kTransformSize / 2> magnitude{};
    for (int k = 0; k < kTransformSize / 2; ++k) {
        const double m = std::abs(std::complex<double>(transform_->out[k][0], transform_->out[k][1]));
        // DC is not doubled; every other bin is doubled and all are divided by n, giving a
        // one-sided amplitude.
        magnitude[std::size_t(k)] = (k == 0 ? m : 2 * m) / kTransformSize;
    }
    for (int band = 0; band < kBandCount; ++band) {
        double sum = 0;
        for (int k = band * kBinsPerBand; k < (band + 1) * kBinsPerBand; ++k) sum += magnitude[std::size_t(k)];
        // Bins 0..59 are used, six per band; the log weight grows from about 0.69 in band 0 to
        // about 2.40 in band 9.
        bars_[std::size_t(band)] = SpectrumBar(sum * std::log(band + 2.0));
    }
}

void SpectrumMeter::Reset() {
    {
        std::lock_guard guard(lock_);
        samples_.fill(0);
    }
    bars_.fill(0);
}

int SpectrumBar(double weighted) {
    double v = weighted;
    // Quiet bands are lifted so that speech shows.
    if (v > 0.005 && v < 0.009) v *= 50;
    else if (v > 0.01 && v < 0.1) v *= 10;
    else if (v > 0.1 && v < 0.5) v *= 3.1415925;
    v = std::min(v, 1.0);
    // Example: 0.05 is lifted tenfold to 0.5, giving bar 10; anything reaching 1 gives 20.
    return static_cast<int>(v * SpectrumMeter::kBarScale);
}

}  // namespace zv
