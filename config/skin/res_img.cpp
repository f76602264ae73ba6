#include "config/skin/res_img.h"

#include <QImageReader>
#include <QString>

namespace zv {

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
    return picture;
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
