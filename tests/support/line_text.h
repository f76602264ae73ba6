#pragma once
// The text a person reads in a chat line: its HTML markup removed.
#include <string>

namespace zv::testing {

inline std::u16string LineText(const std::u16string& html) {
    std::u16string text;
    bool inTag = false;
    for (char16_t c : html) {
        if (c == u'<') inTag = true;
        else if (c == u'>') inTag = false;
        else if (!inTag) text += c;
    }
    return text;
}

}  // namespace zv::testing
