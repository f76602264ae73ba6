#pragma once
// colorProp.cfg: colours of the skin by number, stored as 0x00BBGGRR.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace zv {

class SkinColours {
public:
    // false when the file is missing or has no usable line.
    bool Load(const std::string& file);
    // false when the text has no usable line.
    bool LoadText(std::string_view text);

    // 0 (black) when the key is missing.
    std::uint32_t Colour(int key) const;

private:
    std::map<int, std::uint32_t> colours_;
};

// "FF8000" (red, green, blue) as 0x000080FF; 0 when a character is not hexadecimal.
std::uint32_t ParseSkinColour(std::string_view hex);

}  // namespace zv
