/*
 * Burns a frame counter into the luma plane and reads it back from RGB pictures. Both sides use
 * the same geometry, with StripHeight rows and kCounterCells equal columns, so the reader samples
 * each cell's centre on the middle row of the strip.
 */
#include "outside/avmodule/frame_counter.h"

#include <algorithm>

namespace zv::av {
namespace {

constexpr std::uint8_t kBlack = 16;
constexpr std::uint8_t kWhite = 235;

// For example, height 144 gives 24 rows; tiny pictures still get one row.
int StripHeight(int height) { return std::max(1, height / 6); }

bool CellIsWhite(int cell, std::uint32_t counter) {
    if (cell == 0) return true;
    if (cell == kCounterCells - 1) return false;
    // Cells 1..16 carry bits 15..0, the most significant bit first.
    return (counter >> (kCounterBits - cell)) & 1;
}

}  // namespace

void BurnFrameCounter(std::uint8_t* luma, int stride, int width, int height, std::uint32_t counter) {
    for (int y = 0; y < StripHeight(height); ++y) {
        std::uint8_t* row = luma + y * stride;
        for (int x = 0; x < width; ++x)
            row[x] = CellIsWhite(x * kCounterCells / width, counter) ? kWhite : kBlack;
    }
}

std::optional<std::uint16_t> ReadFrameCounter(const std::uint8_t* rgb, int width, int height) {
    // The width must give each cell at least one pixel, and the height must give a strip of at
    // least one row.
    if (width < kCounterCells || height < 6) return std::nullopt;
    const int y = StripHeight(height) / 2;
    auto white = [&](int cell) {
        // The cell centre; for width 176, cell 0 samples x = 176 / 36 = 4.
        const int x = (2 * cell + 1) * width / (2 * kCounterCells);
        const std::uint8_t* p = rgb + (y * width + x) * 3;
        // A 1:2:1 weighted brightness of R, G and B, compared against the middle threshold 128.
        return (p[0] + 2 * p[1] + p[2]) / 4 > 128;
    };
    if (!white(0) || white(kCounterCells - 1)) return std::nullopt;
    std::uint16_t counter = 0;
    for (int cell = 1; cell <= kCounterBits; ++cell) counter = static_cast<std::uint16_t>(counter << 1 | white(cell));
    return counter;
}

}  // namespace zv::av
