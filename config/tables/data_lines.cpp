#include "config/tables/data_lines.h"

namespace zv {
namespace {

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

}  // namespace

std::int32_t ParseLeadingHex(std::string_view text) {
    text = TrimLeft(text);
    // A sign is read as strtoul reads it: "-CA" is the pattern of -202.
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
    std::uint32_t v = 0;
    for (char c : text) {
        int d = HexDigit(c);
        if (d < 0) break;
        v = (v << 4) | static_cast<std::uint32_t>(d);  // like strtoul into 32 bits, keeping the low digits
    }
    return static_cast<std::int32_t>(negative ? 0u - v : v);
}

std::int32_t ParseDecOrHex(std::string_view text) {
    std::string_view t = TrimLeft(text);
    bool negative = t.starts_with('-');
    std::string_view body = negative ? t.substr(1) : t;
    if (body.starts_with("0x") || body.starts_with("0X")) {
        std::uint32_t v = static_cast<std::uint32_t>(ParseLeadingHex(body));
        return static_cast<std::int32_t>(negative ? 0u - v : v);
    }
    return ParseLeadingInt(t);
}

}  // namespace zv
