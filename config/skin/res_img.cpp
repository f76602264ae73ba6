#include "config/skin/res_img.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QString>

namespace zv {

namespace {

// Loads `file`'s "@2x" sibling when some screen is dense enough to show it.
QImage LoadSharp(const std::filesystem::path& file, const QImage& base) {
    if (!qGuiApp || qGuiApp->devicePixelRatio() <= 1) return {};
    const auto path = file.parent_path() / (file.stem().string() + "@2x" + file.extension().string());
    QImage sharp(QString::fromStdString(path.string()));
    if (sharp.size() != base.size() * 2) return {};
    sharp.setDevicePixelRatio(1);  // drawn by its own pixel rectangles
    return sharp;
}

}  // namespace

std::shared_ptr<const SkinPicture> LoadSkinPicture(const std::filesystem::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    auto picture = std::make_shared<SkinPicture>();
    for (;;) {
        QImage frame = reader.read();
        if (frame.isNull()) break;
        picture->frames.push_back(std::move(frame));
        if (!reader.supportsAnimation() || picture->frames.size() >= 1000) break;
    }
    if (picture->frames.empty()) return nullptr;
    if (picture->frames.size() == 1) picture->sharp = LoadSharp(file, picture->frames.front());
    return picture;
}

const QImage* CResImg::Sharp() const {
    return image && !image->sharp.isNull() && !wholeImage ? &image->sharp : nullptr;
}

const QImage& CResImg::Frame() const {
    static const QImage none;
    if (!image || image->frames.empty()) return none;
    auto index = static_cast<std::size_t>(frameIndex);
    return index < image->frames.size() ? image->frames[index] : image->frames.front();
}

void CResImg::NextFrame() {
    if (frameCount > 1) frameIndex = (frameIndex + 1) % frameCount;
}

}  // namespace zv
