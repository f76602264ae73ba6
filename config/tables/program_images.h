#pragma once
// The program icon (icon.ico in the platform folder) and the skin's scroll-bar
// bitmaps.
#include <filesystem>

#include <QImage>

namespace zv {

struct ProgramIcons {
    QImage small;  // 16 x 16: main frame and tray
    QImage large;  // 48 x 48: login window
};

// Picks the icon file's image of each size (scaled from the nearest when the
// file lacks it); null images when the file cannot be read.
ProgramIcons LoadProgramIcons(const std::filesystem::path& iconFile);

struct ScrollBarImages {
    QImage scroll;
    QImage scroll2;  // scroll.bmp's image when scroll2.bmp cannot be loaded
};

ScrollBarImages LoadScrollBarImages(const std::filesystem::path& skinDirectory);

}  // namespace zv
