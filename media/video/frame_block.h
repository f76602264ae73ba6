#pragma once
// One decoded picture waiting in a video window's queue, and the check every
// picture from the engine passes before anything reads its bytes.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace zv {

// The largest side a picture may have; larger ones are refused.
constexpr int kMaxPictureSide = 4096;

// Bytes of a packed 24-bit picture of `width` x `height`, or 0 when the sizes
// are out of range or the buffer (`byteCount` bytes at `pixels`) is shorter.
// Extra bytes past the picture are ignored.
std::size_t PictureBytes(const std::uint8_t* pixels, int byteCount, int width, int height);

struct FrameBlock {
    std::uint32_t leading = 0;
    std::uint32_t byteCount = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::unique_ptr<std::uint8_t[]> pixels;

    // A copy of the picture, or an empty block (no pixels) when memory ran out.
    static FrameBlock Copy(std::uint32_t leading, const std::uint8_t* pixels, std::size_t bytes, int width,
                           int height);
};

}  // namespace zv
