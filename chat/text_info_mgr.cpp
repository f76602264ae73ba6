/*
 * Fills a fixed array of numbered text templates from a UTF-16 file. Lines pair up: a number line,
 * then its text line. Lines starting with "#" are skipped without breaking the pairing. Text gives
 * a slot, or a shared empty string.
 */
#include "chat/text_info_mgr.h"

#include "config/config_lines.h"
#include "config/tables/unicode_text_file.h"

namespace zv {
namespace {

constexpr std::size_t kMaxLine = 8191;

// U+3000, the ideographic space, is treated as blank too.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\x3000';
}

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Looks at only the first 16 characters. Non-ASCII characters become '?', so ParseLeadingInt gets
// a narrow string.
int ReadSlotNumber(std::u16string_view line) {
    std::string ascii;
    for (char16_t c : line.substr(0, 16)) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return ParseLeadingInt(ascii);
}

}  // namespace

bool CTextInfoMgr::Load(const std::filesystem::path& dataDirectory) {
    auto text = ReadUnicodeTextFile(dataDirectory / kFileName);
    if (!text) return false;
    // Slots are not cleared first; only those the file names are overwritten.
    LoadText(*text);
    return true;
}

void CTextInfoMgr::LoadText(std::u16string_view text) {
    if (text.ends_with(u'\n')) text.remove_suffix(1);  // no line after the last line end
    if (text.empty()) return;
    bool expectNumber = true;
    int number = 0;
    for (;;) {
        const auto end = text.find(u'\n');
        const std::u16string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::u16string_view::npos ? text.size() : end + 1);
        // Longer lines keep their first 8191 characters; the rest is dropped.
        std::u16string_view line = Trim(raw.substr(0, kMaxLine));
        if (!line.starts_with(u'#')) {  // comments do not take a turn
            if (expectNumber)
                number = ReadSlotNumber(line);
            else if (number >= kFirstSlot && number <= kLastSlot)
                slots_[number] = std::u16string(line);
            // Blank lines still take a turn. With "3\nHi %s", slot 3 becomes "Hi %s". A later pair
            // with the same number overwrites the earlier one, and a text line after an
            // out-of-range number is read but dropped.
            expectNumber = !expectNumber;
        }
        if (end == std::u16string_view::npos) return;
    }
}

const std::u16string& CTextInfoMgr::Text(int slot) const {
    static const std::u16string kEmpty;
    // Out-of-range slots get a function-local static, so the returned reference stays valid.
    if (slot < kFirstSlot || slot > kLastSlot) return kEmpty;
    return slots_[slot];
}

}  // namespace zv
