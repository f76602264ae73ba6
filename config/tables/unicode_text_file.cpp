/*
 * Turns the raw bytes of a Unicode text file into UTF-16, choosing the decoding from the
 * byte-order mark. CR LF pairs are collapsed to LF. ReadUnicodeTextFile adds the file read on top
 * of DecodeUnicodeText.
 */
#include "config/tables/unicode_text_file.h"

#include "platform/code_page.h"
#include "platform/files.h"

namespace zv {
namespace {

std::u16string Utf16Le(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    // Each pair is low byte then high byte, so 41 00 gives u'A'.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)  // an odd last byte is dropped
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

std::u16string WithoutCarriageReturns(std::u16string text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) out.push_back(text[i]);
    return out;
}

}  // namespace

std::u16string DecodeUnicodeText(std::string_view bytes) {
    // UTF-8 is recognised only by its mark. Markless bytes always go to the UTF-16 path below.
    if (bytes.starts_with("\xEF\xBB\xBF")) return WithoutCarriageReturns(Utf8ToWide(bytes.substr(3)));
    if (bytes.starts_with("\xFF\xFE")) bytes.remove_prefix(2);
    return WithoutCarriageReturns(Utf16Le(bytes));
}

std::optional<std::u16string> ReadUnicodeTextFile(const std::filesystem::path& path) {
    auto bytes = ReadWholeFile(path);
    // An unreadable file gives nothing, while an empty file gives an empty string.
    if (!bytes) return std::nullopt;
    return DecodeUnicodeText({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
}

}  // namespace zv
