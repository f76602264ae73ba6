/*
 * Reads colorProp.cfg lines shaped "key,RRGGBB[,...]" into a map of key to colour converted to
 * 0x00BBGGRR, which Colour then looks up.
 */
#include "config/skin/skin_colours.h"

#include "config/config_lines.h"
#include "platform/files.h"

namespace zv {
namespace {

// Lines are cut to this length before trailing CR and spaces are trimmed.
constexpr std::size_t kMaxLine = 255;

}  // namespace

std::uint32_t ParseSkinColour(std::string_view hex) {
    // Only the first eight characters are read; anything after them is ignored.
    hex = hex.substr(0, 8);
    std::uint32_t rgb = 0;
    for (char c : hex) {
        int d = HexDigit(c);
        if (d < 0) return 0;
        // For example, "12AB34" builds 0x12AB34, and the swap below turns it into 0x34AB12.
        rgb = rgb << 4 | static_cast<std::uint32_t>(d);
    }
    // Red and blue exchanged: 0xRRGGBB -> 0x00BBGGRR.
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

bool SkinColours::Load(const std::string& file) {
    auto bytes = ReadWholeFile(file);
    if (!bytes) return false;
    return LoadText({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
}

bool SkinColours::LoadText(std::string_view text) {
    bool any = false;
    ForEachItem(text, '\n', [&](std::string_view line) {
        line = line.substr(0, kMaxLine);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        // Lines that begin with '/' are comments.
        if (line.empty() || line.front() == '/') return;
        auto comma = line.find(',');
        if (comma == std::string_view::npos) return;
        std::string_view colour = line.substr(comma + 1);
        // Anything after a second comma is dropped before the colour is parsed.
        colour = colour.substr(0, colour.find(','));
        // try_emplace keeps the first colour for a key, so a later duplicate is ignored, although
        // it still counts as a usable line.
        colours_.try_emplace(ParseLeadingInt(line.substr(0, comma)), ParseSkinColour(colour));
        any = true;
    });
    return any;
}

std::uint32_t SkinColours::Colour(int key) const {
    auto it = colours_.find(key);
    return it == colours_.end() ? 0 : it->second;
}

}  // namespace zv
