/*
 * Loads the first ten lines of the quick-phrase file; a missing file leaves an empty list.
 */
#include "chat/quick_phrases.h"

#include "config/tables/unicode_text_file.h"

namespace zv {

void QuickPhrases::Load(const std::filesystem::path& dataDirectory) {
    lines_.clear();
    if (const auto text = ReadUnicodeTextFile(dataDirectory / kFileName)) LoadText(*text);
}

void QuickPhrases::LoadText(std::u16string_view text) {
    lines_.clear();
    // A trailing newline adds no empty last line, since the loop stops at empty text; empty lines
    // between phrases and any '\r' are kept.
    while (!text.empty() && lines_.size() < kMax) {
        const auto end = text.find(u'\n');
        lines_.emplace_back(text.substr(0, end));
        text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
    }
}

}  // namespace zv
