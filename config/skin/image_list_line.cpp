/*
 * Splits one skin image-list line at its first five semicolons into a path and five numbers.
 */
#include "config/skin/image_list_line.h"

#include <array>

#include "config/config_lines.h"

namespace zv {

std::optional<ImageListLine> ParseImageListLine(std::string_view line) {
    if (line.empty() || line.starts_with("//")) return std::nullopt;
    std::array<std::string_view, 6> pieces;
    for (std::size_t i = 0; i < 5; ++i) {
        auto sep = line.find(';');
        if (sep == std::string_view::npos) return std::nullopt;
        pieces[i] = line.substr(0, sep);
        line.remove_prefix(sep + 1);
    }
    // Extra semicolons stay in this field: "a.png;7;0;0;16;16;x" leaves "16;x" as srcBottom's
    // text.
    pieces[5] = line;  // everything after the fifth ";"
    ImageListLine out;
    // The path views the bytes of `line`, so the caller's text must outlive the result.
    out.path = pieces[0];
    out.id = ParseLeadingInt(pieces[1]);
    out.srcLeft = ParseLeadingInt(pieces[2]);
    out.srcTop = ParseLeadingInt(pieces[3]);
    out.srcRight = ParseLeadingInt(pieces[4]);
    out.srcBottom = ParseLeadingInt(pieces[5]);
    return out;
}

}  // namespace zv
