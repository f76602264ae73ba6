#pragma once
// A GIF89a written by hand (Qt has no GIF writer): `frames` one-pixel frames
// on a declared screen of w x h. Qt decodes every frame to the whole screen,
// so a small file can stand for a huge picture.
#include <string>

namespace zv::testing {

inline std::string FrameGif(int w, int h, int frames) {
    std::string gif = "GIF89a";
    gif += {char(w & 0xFF), char(w >> 8), char(h & 0xFF), char(h >> 8), char(0x80), 0, 0};
    gif += std::string("\0\0\0\xFF\0\0", 6);
    for (int i = 0; i < frames; ++i)
        gif += std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00\x2C\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0", 23);
    return gif + ";";
}

}  // namespace zv::testing
