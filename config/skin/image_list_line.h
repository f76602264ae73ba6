#pragma once
// One line of a skin image list (comskin.conf, loginskin.conf, ...):
// "path;id;srcLeft;srcTop;srcRight;srcBottom".
#include <optional>
#include <string_view>

namespace zv {

struct ImageListLine {
    std::string_view path;  // code-page bytes, relative to the program folder
    int id = 0;
    int srcLeft = 0, srcTop = 0, srcRight = 0, srcBottom = 0;
};

// Nothing for comment lines, empty lines and lines with fewer than five ";".
// `line` is one line without its line feed (a trailing CR is kept in srcBottom's text and ignored).
std::optional<ImageListLine> ParseImageListLine(std::string_view line);

// Calls fn(line) for every line of `text`, each cut to 1022 bytes.
template <typename Fn>
void ForEachSkinLine(std::string_view text, Fn&& fn) {
    constexpr std::size_t kMaxLine = 1022;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        fn(line.substr(0, kMaxLine));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

}  // namespace zv
