/*
 * Filters HTML written by other users in a single left-to-right scan. Each "<…>" span goes to
 * ParseTag, which checks it against a short allow-list; an accepted opening tag is emitted from
 * rebuilt, checked values rather than from the raw text. A stack of open tag names accepts a
 * closing tag only when it matches the innermost open tag, and closes whatever is left at the end.
 * Well-formed character references pass through, and every other markup character is escaped.
 * EscapeChatText is the plain escape used here for rejected tags and elsewhere for names.
 */
#include "chat/chat_html.h"

#include <optional>
#include <vector>

namespace zv {
namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c) { return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
// Lowercases ASCII letters only; every other character is compared unchanged.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// Only `a` is folded, so the second argument must already be lower case: passing "PX" would never
// match.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view lowerB) {
    if (a.size() != lowerB.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != lowerB[i]) return false;
    return true;
}

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Length of the character reference starting at s[0] == '&', or 0.
std::size_t ReferenceLength(std::u16string_view s) {
    // Scanning starts just after the '&' at s[0].
    std::size_t i = 1;
    if (i < s.size() && s[i] == u'#') {
        ++i;
        const bool hex = i < s.size() && (s[i] == u'x' || s[i] == u'X');
        if (hex) ++i;
        const std::size_t start = i;
        while (i < s.size() && i - start < 7 && (hex ? IsHexDigit(s[i]) : IsDigit(s[i]))) ++i;
        if (i == start) return 0;
    } else {
        const std::size_t start = i;
        while (i < s.size() && i - start < 32 && (IsAsciiLetter(s[i]) || (i > start && IsDigit(s[i])))) ++i;
        if (i == start) return 0;
    }
    // Without the closing ';' the '&' is not a reference: "&amp" gives 0, and the caller escapes
    // it as text.
    return i < s.size() && s[i] == u';' ? i + 1 : 0;
}

// A family name list: no character that could end a value or start markup.
bool ValidFamily(std::u16string_view v) {
    // Length must be 1 to 64; control characters below 0x20 are refused along with the listed
    // punctuation.
    if (v.empty() || v.size() > 64) return false;
    for (char16_t c : v)
        if (c < 0x20 || std::u16string_view(u"\"'`<>&;:\\(){}/=@").find(c) != std::u16string_view::npos) return false;
    return true;
}

bool ValidSize(std::u16string_view v) {
    std::size_t digits = 0;
    while (digits < v.size() && IsDigit(v[digits])) ++digits;
    // One to three digits, then an optional px or pt in any case. "12px", "9PT" and "100" pass;
    // "1000px", "12em" and "px" fail.
    if (digits == 0 || digits > 3) return false;
    const auto unit = v.substr(digits);
    return unit.empty() || EqualsIgnoringCase(unit, u"px") || EqualsIgnoringCase(unit, u"pt");
}

bool ValidColour(std::u16string_view v) {
    // Accepts "#" plus 3 or 6 hex digits, or a name of 1 to 20 ASCII letters. A bare "#" fails
    // because its hex part is empty.
    if (!v.empty() && v[0] == u'#') {
        const auto hex = v.substr(1);
        if (hex.size() != 3 && hex.size() != 6) return false;
        for (char16_t c : hex)
            if (!IsHexDigit(c)) return false;
        return true;
    }
    if (v.empty() || v.size() > 20) return false;
    for (char16_t c : v)
        if (!IsAsciiLetter(c)) return false;
    return true;
}

// An empty field means the value was absent, and BuildFontTag then leaves it out.
struct FontAttributes {
    std::u16string family, size, colour;  // from the style
    std::u16string face, color;           // attributes
};

// Empty declarations are skipped, so a trailing or doubled ';' is fine. One unknown property or
// one failed value rejects the whole tag, not just that declaration. A repeated property keeps its
// last valid value.
bool ParseStyle(std::u16string_view style, FontAttributes& font) {
    while (!style.empty()) {
        const auto semi = style.find(u';');
        const auto decl = Trim(style.substr(0, semi));
        style = semi == std::u16string_view::npos ? std::u16string_view() : style.substr(semi + 1);
        if (decl.empty()) continue;
        const auto colon = decl.find(u':');
        if (colon == std::u16string_view::npos) return false;
        const auto name = Trim(decl.substr(0, colon));
        const auto value = Trim(decl.substr(colon + 1));
        if (EqualsIgnoringCase(name, u"font-family") && ValidFamily(value)) font.family = value;
        else if (EqualsIgnoringCase(name, u"font-size") && ValidSize(value)) font.size = value;
        else if (EqualsIgnoringCase(name, u"color") && ValidColour(value)) font.colour = value;
        else return false;
    }
    return true;
}

// The attributes after "<FONT"; false for anything not on the list.
bool ParseFontAttributes(std::u16string_view s, FontAttributes& font) {
    std::size_t i = 0;
    while (true) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i == s.size()) return true;
        const std::size_t nameStart = i;
        while (i < s.size() && (IsAsciiLetter(s[i]) || s[i] == u'-')) ++i;
        const auto name = s.substr(nameStart, i - nameStart);
        if (name.empty()) return false;
        while (i < s.size() && IsSpace(s[i])) ++i;
        // The next pass of the loop resumes at the current character, so in "x face=a" the bare
        // "x" is skipped and "face" is read next.
        if (i == s.size() || s[i] != u'=') continue;  // a bare word: dropped with the rebuild
        ++i;
        while (i < s.size() && IsSpace(s[i])) ++i;
        std::u16string_view value;
        // A quoted value runs to the next quote of the same kind, so "face='a\"b'" keeps the
        // double quote inside the value, which ValidFamily then refuses. An unquoted value runs to
        // the next whitespace, and an unterminated quote rejects the tag.
        if (i < s.size() && (s[i] == u'"' || s[i] == u'\'')) {
            const auto close = s.find(s[i], i + 1);
            if (close == std::u16string_view::npos) return false;
            value = s.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const std::size_t start = i;
            while (i < s.size() && !IsSpace(s[i])) ++i;
            value = s.substr(start, i - start);
        }
        // Any attribute name other than style, face or color, or a value that fails its check,
        // rejects the whole tag.
        if (EqualsIgnoringCase(name, u"style")) {
            if (!ParseStyle(value, font)) return false;
        } else if (EqualsIgnoringCase(name, u"face") && ValidFamily(value)) {
            font.face = value;
        } else if (EqualsIgnoringCase(name, u"color") && ValidColour(value)) {
            font.color = value;
        } else {
            return false;
        }
    }
}

// Every value has passed a check that excludes double quotes, so wrapping each one in double
// quotes keeps it inside its attribute. The output order is fixed whatever order the input used.
std::u16string BuildFontTag(const FontAttributes& f) {
    std::u16string style;
    if (!f.family.empty()) style += u"FONT-FAMILY:" + f.family + u";";
    if (!f.size.empty()) style += u"FONT-SIZE:" + f.size + u";";
    if (!f.colour.empty()) style += u"COLOR:" + f.colour + u";";
    std::u16string tag = u"<FONT";
    if (!style.empty()) tag += u" style=\"" + style + u"\"";
    if (!f.face.empty()) tag += u" face=\"" + f.face + u"\"";
    if (!f.color.empty()) tag += u" color=\"" + f.color + u"\"";
    return tag + u">";
}

// `html` is filled only for opening tags; closing tags are rebuilt from `name` alone.
struct Tag {
    std::u16string name;  // "b", "u", "i" or "FONT"
    bool closing = false;
    std::u16string html;  // the rebuilt opening tag
};

// The text between "<" and ">" as an allowed tag, or nothing.
std::optional<Tag> ParseTag(std::u16string_view s) {
    Tag tag;
    if (!s.empty() && s[0] == u'/') {
        tag.closing = true;
        s.remove_prefix(1);
    }
    std::size_t n = 0;
    while (n < s.size() && IsAsciiLetter(s[n])) ++n;
    const auto name = s.substr(0, n);
    const auto rest = s.substr(n);
    // The letters must end the text or be followed by whitespace, so "b1" or "font-x" is rejected
    // rather than read as "b" or "font". An empty name, as in "</>", falls through to the checks
    // below and fails.
    if (n != 0 && n < s.size() && !IsSpace(s[n])) return std::nullopt;
    for (const char16_t* simple : {u"b", u"u", u"i"}) {
        // Simple tags take no attributes: "<b class=x>" is rejected and shown as text.
        if (EqualsIgnoringCase(name, simple) && Trim(rest).empty()) {
            tag.name = simple;
            tag.html = u"<" + tag.name + u">";
            return tag;
        }
    }
    if (!EqualsIgnoringCase(name, u"font")) return std::nullopt;
    tag.name = u"FONT";
    // A closing FONT must have nothing but whitespace after its name.
    if (tag.closing) return Trim(rest).empty() ? std::optional<Tag>(tag) : std::nullopt;
    FontAttributes font;
    if (!ParseFontAttributes(rest, font)) return std::nullopt;
    tag.html = BuildFontTag(font);
    return tag;
}

}  // namespace

// A single pass over the input, so an inserted "&amp;" is never escaped again. Apostrophes are
// left as they are.
std::u16string EscapeChatText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        switch (c) {
            case u'&': out += u"&amp;"; break;
            case u'"': out += u"&quot;"; break;
            case u'<': out += u"&lt;"; break;
            case u'>': out += u"&gt;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

std::u16string SanitizeChatHtml(std::u16string_view html) {
    std::u16string out;
    out.reserve(html.size() + 16);
    std::vector<std::u16string> open;
    std::size_t i = 0;
    while (i < html.size()) {
        const char16_t c = html[i];
        if (c == u'<') {
            // A tag ends at the next '<' or '>'. If a '<' comes first, the current '<' is plain
            // text: "a<b<i>" gives "a&lt;b<i>", and "</i>" is added at the end.
            const auto end = html.find_first_of(u"<>", i + 1);
            if (end == std::u16string_view::npos || html[end] == u'<') {  // never closed: text
                out += u"&lt;";
                ++i;
                continue;
            }
            const auto inner = html.substr(i + 1, end - i - 1);
            const auto tag = ParseTag(inner);
            if (tag && !tag->closing) {
                out += tag->html;
                open.push_back(tag->name);
            } else if (tag && !open.empty() && open.back() == tag->name) {
                out += u"</" + tag->name + u">";
                open.pop_back();
            } else {
                // Rejected tags are escaped in full, including their inner text, so they read
                // exactly as typed.
                out += u"&lt;" + EscapeChatText(inner) + u"&gt;";
            }
            i = end + 1;
        } else if (c == u'&') {
            // A valid reference is copied unchanged; a bare '&' becomes "&amp;".
            const std::size_t len = ReferenceLength(html.substr(i));
            if (len != 0) {
                out += html.substr(i, len);
                i += len;
            } else {
                out += u"&amp;";
                ++i;
            }
        } else {
            if (c == u'>') out += u"&gt;";
            else out.push_back(c);
            ++i;
        }
    }
    // Innermost first, so the closing tags mirror the open stack.
    for (auto it = open.rbegin(); it != open.rend(); ++it) out += u"</" + *it + u">";
    return out;
}

}  // namespace zv
