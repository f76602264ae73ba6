#pragma once
// Trimming as the chat edits and the chat data files need it.
#include <string>
#include <string_view>

namespace zv {

// Without blanks, tabs, line ends and ideographic spaces at both ends.
inline std::u16string_view TrimChatText(std::u16string_view s) {
    const auto blank = [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u3000';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace zv
