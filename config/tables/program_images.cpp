#include "config/tables/program_images.h"

#include <QImageReader>
#include <cstdlib>

namespace zv {
namespace {

QString ToQString(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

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
    QImageReader reader(ToQString(iconFile));
    std::vector<QImage> frames;
    // An icon file holds one image per size; a bounded loop guards against a reader that never ends.
    for (int i = 0; i < 64; ++i) {
        QImage frame = reader.read();
        if (frame.isNull()) break;
        frames.push_back(std::move(frame));
        if (!reader.jumpToNextImage()) break;
    }
    return {Closest(frames, 16), Closest(frames, 48)};
}

ScrollBarImages LoadScrollBarImages(const std::filesystem::path& skinDirectory) {
    ScrollBarImages images;
    images.scroll.load(ToQString(skinDirectory / "scroll.bmp"));
    if (!images.scroll2.load(ToQString(skinDirectory / "scroll2.bmp"))) images.scroll2 = images.scroll;
    return images;
}

}  // namespace zv
