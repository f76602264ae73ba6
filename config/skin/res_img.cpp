#include "config/skin/res_img.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QString>

namespace zv {

std::vector<QImage> ReadBoundedImages(const std::filesystem::path& file, int maxImages) {
    // Qt then refuses a larger image before allocating it (a GIF's frames are
    // each as large as the screen it declares); the check below catches the
    // formats that do not ask.
    QImageReader::setAllocationLimit(int(kMaxImageBytes >> 20));
    QImageReader reader(QString::fromStdString(file.string()));
    std::vector<QImage> images;
    qsizetype total = 0;
    for (QImage image; !(image = reader.read()).isNull();) {
        total += image.sizeInBytes();
        if (int(images.size()) == maxImages || image.sizeInBytes() > kMaxImageBytes || total > kMaxPictureBytes)
            return {};
        images.push_back(std::move(image));
        // An animation reads frame after frame; a file of several images (an icon) jumps to the next.
        if (!reader.supportsAnimation() && !reader.jumpToNextImage()) break;
    }
    return images;
}

QImage ReadBoundedImage(const std::filesystem::path& file) {
    std::vector<QImage> images = ReadBoundedImages(file, 1);
    return images.empty() ? QImage() : std::move(images.front());
}

namespace {

// Loads `file`'s "@2x" sibling when some screen is dense enough to show it.
QImage LoadSharp(const std::filesystem::path& file, const QImage& base) {
    if (!qGuiApp || qGuiApp->devicePixelRatio() <= 1) return {};
    const auto path = file.parent_path() / (file.stem().string() + "@2x" + file.extension().string());
    QImage sharp = ReadBoundedImage(path);
    if (sharp.size() != base.size() * 2) return {};
    sharp.setDevicePixelRatio(1);  // drawn by its own pixel rectangles
    return sharp;
}

}  // namespace

std::shared_ptr<const SkinPicture> LoadSkinPicture(const std::filesystem::path& file) {
    auto picture = std::make_shared<SkinPicture>();
    picture->frames = ReadBoundedImages(file);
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
