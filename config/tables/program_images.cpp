#include "config/tables/program_images.h"

#include <cstdlib>

#include "config/skin/res_img.h"

namespace zv {
namespace {

// The frame whose width is closest to `size`, scaled to exactly size x size.
QImage Closest(const std::vector<QImage>& frames, int size) {
    const QImage* best = nullptr;
    for (const auto& f : frames)
        if (!best || std::abs(f.width() - size) < std::abs(best->width() - size)) best = &f;
    if (!best) return {};
    if (best->width() == size && best->height() == size) return *best;
    return best->scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

ProgramIcons LoadProgramIcons(const std::filesystem::path& iconFile) {
    // An icon file holds one image per size.
    const std::vector<QImage> frames = ReadBoundedImages(iconFile, 64);
    return {Closest(frames, 16), Closest(frames, 48)};
}

ScrollBarImages LoadScrollBarImages(const std::filesystem::path& skinDirectory) {
    ScrollBarImages images{ReadBoundedImage(skinDirectory / "scroll.bmp"),
                           ReadBoundedImage(skinDirectory / "scroll2.bmp")};
    if (images.scroll2.isNull()) images.scroll2 = images.scroll;
    return images;
}

}  // namespace zv
