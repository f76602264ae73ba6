/*
 * Turns typed text into a number, or into code-page bytes for sending.
 */
#include "gift/send/gift_count.h"

#include "config/config_lines.h"
#include "platform/code_page.h"

namespace zv {

std::int64_t TypedNumber(std::u16string_view text) {
    std::string ascii;
    // Only the first 24 characters count, and any non-ASCII one becomes "?", which ends the
    // number: "12个" reads as 12.
    for (char16_t c : text.substr(0, 24)) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return ParseLeadingInt(ascii);
}

std::string DialogText(std::u16string_view text) {
    std::u16string s(text);
    for (char16_t& c : s)
        if (c == u'\'') c = u'`';
    return ToCodePage(s);
}

}  // namespace zv
