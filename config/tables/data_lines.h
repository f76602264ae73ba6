#pragma once
// Small parsing helpers shared by the deployment's data files.
#include <cstdint>
#include <string_view>

#include "config/config_lines.h"

namespace zv {

// LF-separated lines of an enciphered data file with one trailing CR removed;
// lines beginning with "//" are comments and are not passed on.
template <typename Fn>
void ForEachDataLine(std::string_view text, Fn&& fn) {
    ForEachItem(text, '\n', [&](std::string_view line) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!line.starts_with("//")) fn(line);
    });
}

// Splits at every `sep` and passes the items that are not blank.
template <typename Fn>
void ForEachNonBlankItem(std::string_view text, char sep, Fn&& fn) {
    ForEachItem(text, sep, [&](std::string_view item) {
        if (item.find_first_not_of(" \t\r") != std::string_view::npos) fn(item);
    });
}

// Decimal, or hexadecimal with a "0x"/"0X" prefix; 0 when there are no digits.
std::int32_t ParseDecOrHex(std::string_view text);
// Leading hexadecimal digits (optionally signed) as a 32-bit pattern; 0 when there are none.
std::int32_t ParseLeadingHex(std::string_view text);

}  // namespace zv

namespace zv {

// Lines of the plain game files: at most 1022 bytes each (the rest of a longer
// line is dropped), line end removed; empty lines and lines whose first or
// second character is "/" are skipped.
template <typename Fn>
void ForEachPlainDataLine(std::string_view text, Fn&& fn) {
    constexpr std::size_t kMaxLine = 1022;
    ForEachItem(text, '\n', [&](std::string_view line) {
        line = line.substr(0, kMaxLine);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (line.empty() || line[0] == '/' || (line.size() > 1 && line[1] == '/')) return;
        fn(line);
    });
}

}  // namespace zv
