/*
 * Expands a wsprintf-style UTF-16 template with typed TextArg values taken in order. FormatText
 * copies plain characters, turns "%%" into "%" and passes every other "%" to ParseDirective; a
 * sequence that fails to parse is copied as written. Each parsed directive uses up the next
 * argument. Text arguments are cut to the precision and padded by AppendPadded; integers go
 * through FormatInteger, which narrows them with Narrow, renders them with Digits, then applies
 * precision, zero padding and prefixes before the same padding. A directive with no argument left,
 * or with an argument of the other kind, writes nothing.
 */
#include "chat/text_format.h"

#include <algorithm>
#include <iterator>

namespace zv {
namespace {

// Caps width and precision so that a large number in a template cannot ask for a huge run of
// padding.
constexpr std::size_t kMaxWidth = 1024;

struct Directive {
    bool left = false, alternate = false, zeroPad = false;
    std::size_t width = 0;
    bool hasPrecision = false;
    std::size_t precision = 0;
    char16_t size = 0;  // 'h', 'l' or 0
    char16_t type = 0;
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Advances i past every digit in the run and clamps at each step, so the value never overflows:
// "99999" reaches 1024 at the fourth digit and stays there.
std::size_t ReadCount(std::u16string_view f, std::size_t& i) {
    std::size_t v = 0;
    for (; i < f.size() && IsDigit(f[i]); ++i) v = std::min(kMaxWidth, v * 10 + (f[i] - u'0'));
    return v;
}

// Parses the directive after the "%" at f[i]; on success i is past its type.
bool ParseDirective(std::u16string_view f, std::size_t& i, Directive& d) {
    // Flags may come in any order and may repeat. A leading "0" is taken as a flag, so "%05d" sets
    // zeroPad and then reads width 5.
    for (; i < f.size(); ++i) {
        if (f[i] == u'-') d.left = true;
        else if (f[i] == u'#') d.alternate = true;
        else if (f[i] == u'0') d.zeroPad = true;
        else break;
    }
    d.width = ReadCount(f, i);
    // A "." with no digits after it gives precision 0, so "%.s" prints no text.
    if (i < f.size() && f[i] == u'.') {
        ++i;
        d.hasPrecision = true;
        d.precision = ReadCount(f, i);
    }
    // Only one size letter is taken, so in "%lld" the second 'l' is read as the type and the parse
    // fails.
    if (i < f.size() && (f[i] == u'h' || f[i] == u'l')) d.size = f[i++];
    // On failure i is left at the character that was rejected. The caller copies "%" up to that
    // point and then copies the rest as plain text, so width="100%" comes through whole.
    if (i >= f.size()) return false;
    d.type = f[i];
    if (std::u16string_view(u"diuxXcCsSp").find(d.type) == std::u16string_view::npos) return false;
    ++i;
    return true;
}

bool WantsText(char16_t type) { return type == u's' || type == u'S'; }

// Fills the buffer from its end. Twenty-four units hold the 20 decimal digits of the largest
// uint64. The do-while gives "0" for zero, and 255 in base 16 gives "ff".
std::u16string Digits(std::uint64_t v, unsigned base, bool upper) {
    const char16_t* digits = upper ? u"0123456789ABCDEF" : u"0123456789abcdef";
    char16_t buf[24];
    char16_t* p = std::end(buf);
    do {
        *--p = digits[v % base];
        v /= base;
    } while (v);
    return std::u16string(p, std::end(buf));
}

// The integer as the directive's C type would hold it.
std::int64_t Narrow(std::int64_t v, const Directive& d) {
    const bool isSigned = d.type == u'd' || d.type == u'i';
    if (d.size == u'h') return isSigned ? static_cast<std::int16_t>(v) : static_cast<std::uint16_t>(v);
    if (v < INT32_MIN || v > UINT32_MAX) return v;  // wider than any wire value: shown as it is
    return isSigned ? v : static_cast<std::uint32_t>(v);
}

std::u16string FormatInteger(std::int64_t value, const Directive& d) {
    // The low 16 bits become one UTF-16 unit, and code 0 gives empty text.
    if (d.type == u'c' || d.type == u'C') {
        const auto code = static_cast<std::uint16_t>(value);
        return code ? std::u16string(1, static_cast<char16_t>(code)) : std::u16string();
    }
    Directive e = d;
    // %p is shown as uppercase hex zero-padded to at least 8 digits: 255 gives "000000FF".
    if (d.type == u'p') {
        e.type = u'X';
        e.zeroPad = true;
        e.width = std::max<std::size_t>(e.width, 8);
    }
    const std::int64_t v = Narrow(value, e);
    const bool hex = e.type == u'x' || e.type == u'X';
    const bool negative = v < 0 && !hex;
    // Negating as unsigned gives the magnitude even for INT64_MIN.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    // A negative hex value reaches here only when Narrow passed it through unchanged, and only its
    // low 32 bits are shown.
    if (hex && v < 0) magnitude = static_cast<std::uint32_t>(v);
    std::u16string body = Digits(magnitude, hex ? 16 : 10, e.type == u'X');
    // Precision is a minimum count of digits: 5 under %.3d gives "005".
    if (e.hasPrecision && body.size() < e.precision) body.insert(0, e.precision - body.size(), u'0');
    // Precision 0 with value 0 prints no digits, although AppendPadded may still add width spaces.
    if (e.hasPrecision && e.precision == 0 && magnitude == 0) body.clear();
    std::u16string_view prefix = negative ? u"-" : u"";
    if (hex && e.alternate && magnitude != 0) prefix = e.type == u'X' ? u"0X" : u"0x";
    // Zeros go between the prefix and the digits, and are not added with '-' or a precision: -42
    // under %05d gives "-0042".
    if (e.zeroPad && !e.left && !e.hasPrecision && prefix.size() + body.size() < e.width)
        body.insert(0, e.width - prefix.size() - body.size(), u'0');
    return body.insert(0, prefix);
}

// Pads with spaces on the left, or on the right with '-'. Text wider than the width is not cut.
void AppendPadded(std::u16string& out, std::u16string_view text, const Directive& d) {
    const std::size_t pad = d.width > text.size() ? d.width - text.size() : 0;
    if (!d.left) out.append(pad, u' ');
    out.append(text);
    if (d.left) out.append(pad, u' ');
}

}  // namespace

std::u16string FormatText(std::u16string_view f, std::span<const TextArg> args) {
    std::size_t textSize = 0;
    for (const auto& a : args) textSize += a.text().size();
    std::u16string out;
    // Reserves room for the template, all text arguments and a guessed 16 units per argument.
    out.reserve(f.size() + textSize + 16 * args.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < f.size();) {
        if (f[i] != u'%') {
            out.push_back(f[i++]);
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == u'%') {
            out.push_back(u'%');
            i += 2;
            continue;
        }
        // start keeps the position of "%" so that a failed parse can copy the sequence from there.
        const std::size_t start = i++;
        Directive d;
        if (!ParseDirective(f, i, d)) {
            out.append(f.substr(start, i - start));  // not a directive: copied as written
            continue;
        }
        if (next >= args.size()) continue;  // asks for more than the caller passed
        const TextArg& arg = args[next++];
        // The argument is already used up, so the directives after it still take their own
        // arguments.
        if (WantsText(d.type) != (arg.kind() == TextArg::Kind::kText)) continue;  // wrong kind: empty
        if (arg.kind() == TextArg::Kind::kText) {
            std::u16string_view text = arg.text();
            // Keeps at most precision UTF-16 units: "%.3s" with "abcdef" gives "abc".
            if (d.hasPrecision) text = text.substr(0, d.precision);
            AppendPadded(out, text, d);
        } else {
            AppendPadded(out, FormatInteger(arg.integer(), d), d);
        }
    }
    return out;
}

}  // namespace zv
