/*
 * Checks an engine picture's size against its buffer, then copies it into an owned block for a
 * window's queue.
 */
#include "media/video/frame_block.h"

#include <cstring>
#include <new>

#include "outside/avmodule/av_notify.h"

namespace zv {

std::size_t PictureBytes(const std::uint8_t* pixels, int byteCount, int width, int height) {
    // Capping each side before multiplying keeps the size product far from size_t overflow.
    if (!pixels || width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return 0;
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * av::kBytesPerPixel;
    return byteCount >= 0 && std::size_t(byteCount) >= bytes ? bytes : 0;
}

FrameBlock FrameBlock::Copy(std::uint32_t leading, const std::uint8_t* pixels, std::size_t bytes, int width,
                            int height) {
    FrameBlock block;
    // nothrow new yields null instead of throwing; the block then returns with no pixels and every
    // size zero.
    block.pixels.reset(new (std::nothrow) std::uint8_t[bytes]);
    if (!block.pixels) return block;
    std::memcpy(block.pixels.get(), pixels, bytes);
    block.leading = leading;
    block.byteCount = static_cast<std::uint32_t>(bytes);
    block.width = static_cast<std::uint32_t>(width);
    block.height = static_cast<std::uint32_t>(height);
    return block;
}

}  // namespace zv
