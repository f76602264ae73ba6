/*
 * Replaces the five HTML markup characters in a UTF-16 text with entities and copies every other
 * unit unchanged.
 */
#include "room/user_list/html_escape.h"

namespace zv {

std::u16string EscapeHtml(std::u16string_view text) {
    std::u16string out;
    // Entities only lengthen the text, so the input size is a lower bound.
    out.reserve(text.size());
    for (char16_t ch : text) {
        switch (ch) {
            case u'<': out += u"&lt;"; break;
            case u'>': out += u"&gt;"; break;
            case u'&': out += u"&amp;"; break;
            case u'"': out += u"&quot;"; break;
            case u'\'': out += u"&#39;"; break;
            default: out += ch;
        }
    }
    return out;
}

}  // namespace zv
