#include "config/tables/family_table.h"

#include <charconv>
#include <optional>

#include "config/tables/unicode_text_file.h"
#include "platform/code_page.h"

namespace zv {
namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }

void SkipSpace(std::u16string_view& t) {
    while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
}

// A signed decimal number, as a "%d" conversion reads it; nothing without digits.
std::optional<long long> ReadNumber(std::u16string_view& t) {
    SkipSpace(t);
    std::string digits;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) digits.push_back(static_cast<char>(t[i++]));
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9' && digits.size() < 20) digits.push_back(static_cast<char>(t[i++]));
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;  // an absurdly long number is read as far as it fits
    long long v = 0;
    auto [p, ec] = std::from_chars(digits.data() + (digits.starts_with('+') ? 1 : 0), digits.data() + digits.size(), v);
    if (ec != std::errc{}) return std::nullopt;
    t.remove_prefix(i);
    return v;
}

std::u16string_view ReadWord(std::u16string_view& t) {
    SkipSpace(t);
    std::size_t n = 0;
    while (n < t.size() && !IsSpace(t[n])) ++n;
    auto word = t.substr(0, n);
    t.remove_prefix(n);
    return word;
}

// The longest whole-character prefix that fits, so no half character is kept.
std::string CutToBytes(std::u16string_view name, std::size_t maxBytes) {
    name = name.substr(0, maxBytes);  // every character takes at least one byte
    std::string bytes = ToCodePage(name);
    while (bytes.size() > maxBytes && !name.empty()) {
        name.remove_suffix(1);
        bytes = ToCodePage(name);
    }
    return bytes;
}

}  // namespace

bool FamilyTable::Load(const std::filesystem::path& path) {
    auto text = ReadUnicodeTextFile(path);
    if (!text) return false;
    LoadText(*text);
    return true;
}

void FamilyTable::LoadText(std::u16string_view text) {
    for (;;) {
        auto number = ReadNumber(text);
        if (!number || *number <= 0 || *number > INT32_MAX) return;
        auto name = ReadWord(text);
        if (name.empty()) return;
        names_[static_cast<int>(*number)] = CutToBytes(name, kMaxNameBytes);
    }
}

std::string FamilyTable::Name(int number) const {
    auto it = names_.find(number);
    return it == names_.end() ? std::string() : it->second;
}

}  // namespace zv
