#include "config/user/user_texts.h"

#include "platform/code_page.h"

namespace zv {
namespace {

constexpr std::size_t kMaxLine = 510;

std::u16string DecodeText(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) {
        bytes.remove_prefix(2);
        std::u16string out(bytes.size() / 2, u'\0');
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        }
        return out;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) return Utf8ToWide(bytes.substr(3));
    return ToWide(bytes);  // no mark: the client's code page
}

// Text mode: CR LF reads as LF.
std::u16string TextMode(std::u16string text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        out.push_back(text[i]);
    }
    return out;
}

// Reads up to kMaxLine characters or through the next line feed; false at the end.
bool ReadLine(std::u16string_view& rest, std::u16string& line) {
    if (rest.empty()) return false;
    std::size_t n = std::min(rest.size(), kMaxLine);
    const std::size_t lf = rest.substr(0, n).find(u'\n');
    if (lf != std::u16string_view::npos) n = lf + 1;
    line.assign(rest.substr(0, n));
    rest.remove_prefix(n);
    const std::size_t last = line.rfind(u'\n');  // cut at its last line feed
    if (last != std::u16string::npos) line.resize(last);
    return true;
}

void PutUnit(std::string& out, char16_t c) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
}

}  // namespace

void ReadUserTexts(std::string_view fileBytes, std::u16string& autoReply, std::u16string& welcome) {
    const std::u16string text = TextMode(DecodeText(fileBytes));
    std::u16string_view rest = text;
    std::u16string line;
    if (ReadLine(rest, line)) autoReply = line;
    if (ReadLine(rest, line)) welcome = line;
}

std::string WriteUserTexts(std::u16string_view autoReply, std::u16string_view welcome) {
    std::string out = "\xFF\xFE";
    for (auto text : {autoReply, welcome}) {
        // A line break inside a text would shift the welcome text to another line.
        for (char16_t c : text) PutUnit(out, c == u'\r' || c == u'\n' ? u' ' : c);
        PutUnit(out, u'\r');
        PutUnit(out, u'\n');
    }
    return out;
}

}  // namespace zv
