#pragma once
// The frame number the test camera burns into every picture: a strip of
// kCounterCells blocks across the top sixth, a white start block, 16 bits
// (most significant first, white = 1) and a black stop block. Big blocks
// survive scaling and lossy coding, so a receiver can read back which frame
// it shows.
#include <cstdint>
#include <optional>

namespace zv::av {

constexpr int kCounterBits = 16;
constexpr int kCounterCells = kCounterBits + 2;

// Writes `counter` into an 8-bit luma plane (16 black, 235 white).
void BurnFrameCounter(std::uint8_t* luma, int stride, int width, int height, std::uint32_t counter);

// Reads the counter from packed RGB24 rows; nullopt when the start and stop
// blocks are not where they belong (not a test picture, or too damaged).
std::optional<std::uint16_t> ReadFrameCounter(const std::uint8_t* rgb, int width, int height);

}  // namespace zv::av
