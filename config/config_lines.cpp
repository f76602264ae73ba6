/*
 * Splits configuration text into key/value lines and reads leading integers as the C library does,
 * clamped to the int range.
 */
#include "config/config_lines.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace zv {
namespace {

constexpr std::size_t kMaxValue = 255;

// A line starting with one of these headers counts as a header even with text after it.
bool IsSectionHeader(std::string_view line) {
    for (std::string_view h : {"[SERVER]", "[Setting]", "[URL]", "[sysenv]"})
        if (line.starts_with(h)) return true;
    return false;
}

}  // namespace

void ForEachConfigLine(std::string_view text, const ConfigLineFn& onLine) {
    ForEachItem(text, '\n', [&](std::string_view line) {
        if (line.starts_with("//") || IsSectionHeader(line)) return;
        auto eq = line.find('=');
        if (eq == std::string_view::npos) return;
        // The value is cut to kMaxValue bytes before the line end is removed, so a 300-byte value
        // keeps 255 bytes.
        std::string_view value = line.substr(eq + 1, kMaxValue);
        if (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.remove_suffix(1);
        if (value.empty()) return;
        onLine(line.substr(0, eq), value);
    });
}

int ParseLeadingInt(std::string_view text) {
    // As the C library reads a decimal number: any white space, one optional sign, digits.
    while (!text.empty() && std::strchr(" \t\n\v\f\r", text.front()) && text.front() != '\0') text.remove_prefix(1);
    // from_chars rejects a leading '+', so one is dropped; "+-5" keeps its plus and reads as 0.
    if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
    long long v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc::result_out_of_range) return text.starts_with('-') ? INT32_MIN : INT32_MAX;
    if (ec != std::errc{}) return 0;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int>(v);
}

}  // namespace zv
