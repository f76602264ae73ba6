#pragma once
// Line syntax shared by globalconf.ini and platform.dat: LF-separated lines,
// "//" comments, section headers skipped, "key=value" split at the first "=",
// the value cut to 255 bytes with one trailing CR or LF removed, empty values
// skipped.
#include <functional>
#include <string_view>

namespace zv {

using ConfigLineFn = std::function<void(std::string_view key, std::string_view value)>;

void ForEachConfigLine(std::string_view text, const ConfigLineFn& onLine);

// Splits `text` at every `sep`, keeping empty items.
template <typename Fn>
void ForEachItem(std::string_view text, char sep, Fn&& fn) {
    for (;;) {
        auto pos = text.find(sep);
        fn(text.substr(0, pos));
        if (pos == std::string_view::npos) return;
        text.remove_prefix(pos + 1);
    }
}

// Leading decimal digits (with an optional sign) as a number, 0 when there are none.
int ParseLeadingInt(std::string_view text);

// The value of one hexadecimal digit, -1 for any other character.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace zv
