#pragma once
// One skin image: a picture (or a rectangle of a shared sprite sheet) known by
// a number and by its file path.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

namespace zv {

// Bounds of a picture file from the program folder, far above any real one:
// the bytes of one decoded image, of all its images together, and their number.
inline constexpr qsizetype kMaxImageBytes = qsizetype(32) << 20;
inline constexpr qsizetype kMaxPictureBytes = qsizetype(128) << 20;
inline constexpr int kMaxPictureImages = 1000;

// The images of a picture file in order (an animation's frames, an icon's
// sizes), at most `maxImages`; nothing when the file is missing or
// undecodable or goes beyond the bounds.
std::vector<QImage> ReadBoundedImages(const std::filesystem::path& file, int maxImages = kMaxPictureImages);
// The picture of a single-image file within the bounds; a null image otherwise.
QImage ReadBoundedImage(const std::filesystem::path& file);

// A decoded picture file; a GIF keeps every frame along its time dimension.
// On a high-density screen a single-frame picture also keeps its "@2x"
// sibling (name@2x.ext, exactly twice the size) when the skin has one.
struct SkinPicture {
    std::vector<QImage> frames;
    QImage sharp;
};

// Decodes PNG, GIF (all frames), BMP or JPEG; nothing when the file is
// missing, undecodable or beyond the bounds.
std::shared_ptr<const SkinPicture> LoadSkinPicture(const std::filesystem::path& file);

struct CResImg {
    std::u16string path;  // relative to the program folder; also the entry's name
    std::shared_ptr<const SkinPicture> image;
    bool wholeImage = false;  // a GIF: drawn whole, frame by frame
    int frameIndex = 0;
    int frameCount = 0;
    int id = 0;
    int srcLeft = 0, srcTop = 0, srcRight = 0, srcBottom = 0;
    bool shared = false;  // the picture belongs to another entry with the same path

    // The frame shown now (a null image when there is no picture).
    const QImage& Frame() const;
    // The picture at twice the density, when there is one.
    const QImage* Sharp() const;
    // Moves to the next frame of a multi-frame picture, wrapping.
    void NextFrame();
    int SrcWidth() const { return srcRight - srcLeft; }
    int SrcHeight() const { return srcBottom - srcTop; }
};

}  // namespace zv
