#pragma once
// An animated GIF89a writer (Qt reads GIF but cannot write it): every frame
// is mapped onto one fixed 252-colour palette with dithering; pixels less
// than half opaque become the transparent index.
#include <QImage>
#include <QString>
#include <vector>

namespace zv::giftgen {

struct GifFrame {
    QImage image;  // all frames the same size
    int delayMs = 100;
};

// Writes `frames` to `path`, looping forever when there is more than one.
bool WriteGif(const QString& path, const std::vector<GifFrame>& frames);

}  // namespace zv::giftgen
