/*
 * Reads the emotion table from its text file and turns codes in chat fragments into picture
 * markup. LoadText parses the first line as groups and every later line as an entry, trimming
 * fields and prefixing pictures with the emotion folder. CodesToImages first cuts a fragment into
 * fixed markup pieces and free text, then replaces codes entry by entry, marking each inserted
 * picture fixed so that later codes never match inside earlier replacements.
 */
#include "chat/emotion_table.h"

#include "chat/chat_html.h"
#include "chat/chat_text.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace zv {
namespace {

// Leading decimal digits with an optional sign, as the C library reads them.
int ReadInt(std::u16string_view s) {
    // Surrounding blanks, tabs and line ends are ignored, so the '\r' of a CRLF file does not stop
    // the number.
    s = TrimChatText(s);
    bool negative = false;
    if (!s.empty() && (s[0] == u'-' || s[0] == u'+')) {
        negative = s[0] == u'-';
        s.remove_prefix(1);
    }
    long long v = 0;
    for (char16_t c : s) {
        // Digits stop being taken once the value passes 1,000,000,000; text after the digits is
        // ignored, so "12ab" reads 12 and "" reads 0.
        if (c < u'0' || c > u'9' || v > 1000000000) break;
        v = v * 10 + (c - u'0');
    }
    return static_cast<int>(negative ? -v : v);
}

std::vector<std::u16string_view> Split(std::u16string_view s, char16_t sep, std::size_t maxParts) {
    std::vector<std::u16string_view> parts;
    // The last part keeps the rest, separators included: with four parts, "1,:),a.gif,see, hear"
    // gives the hint "see, hear".
    while (parts.size() + 1 < maxParts) {
        const auto at = s.find(sep);
        if (at == std::u16string_view::npos) break;
        parts.push_back(s.substr(0, at));
        s.remove_prefix(at + 1);
    }
    parts.push_back(s);
    return parts;
}

// Pieces of a fragment: markup and references are fixed, text may take pictures.
struct Piece {
    std::u16string text;
    bool fixed;
};

std::vector<Piece> SplitMarkup(std::u16string_view html) {
    std::vector<Piece> pieces;
    std::size_t textStart = 0, i = 0;
    const auto flushText = [&](std::size_t end) {
        if (end > textStart) pieces.push_back({std::u16string(html.substr(textStart, end - textStart)), false});
    };
    while (i < html.size()) {
        const char16_t c = html[i];
        // A tag runs to the next '>' and a character reference to the next ';'; a '<' with no '>'
        // after it stays text.
        const std::size_t end = c == u'<' ? html.find(u'>', i) : c == u'&' ? html.find(u';', i) : std::u16string_view::npos;
        // A reference longer than 33 units is taken as text, so a stray '&' does not swallow the
        // text up to a distant ';'.
        if (end == std::u16string_view::npos || (c == u'&' && end - i > 33)) {
            ++i;
            continue;
        }
        flushText(i);
        pieces.push_back({std::u16string(html.substr(i, end + 1 - i)), true});
        i = textStart = end + 1;
    }
    flushText(html.size());
    return pieces;
}

}  // namespace

bool EmotionTable::Load(const std::filesystem::path& programDirectory) {
    const auto folder = programDirectory / kFolder;
    // Both lists are cleared before reading, so a failed load leaves the table empty, not stale.
    groups_.clear();
    entries_.clear();
    const auto bytes = ReadWholeFile(folder / kFileName);
    if (!bytes) return false;
    // The file is in the client code page, hence ToWide rather than UTF-8.
    LoadText(ToWide(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())),
             Utf8ToWide(folder.string()));
    return true;
}

void EmotionTable::LoadText(std::u16string_view text, std::u16string_view emotionFolder) {
    bool first = true;
    for (auto line : Split(text, u'\n', SIZE_MAX)) {
        const auto eq = line.find(u'=');
        // Only the first line lists groups, whether or not it holds '='; a first line without '='
        // leaves the groups empty and is not read as an entry.
        const bool isGroups = first;
        first = false;
        if (eq == std::u16string_view::npos) continue;
        line = line.substr(eq + 1);
        if (isGroups) {
            for (auto item : Split(line, u';', SIZE_MAX)) {
                const auto comma = item.find(u',');
                if (comma == std::u16string_view::npos) continue;
                // A group item without a comma is skipped; the number after it may carry text,
                // which ReadInt ignores.
                groups_.push_back({std::u16string(TrimChatText(item.substr(0, comma))), ReadInt(item.substr(comma + 1))});
            }
            continue;
        }
        const auto fields = Split(line, u',', 4);
        if (fields.size() < 4) continue;
        const auto code = TrimChatText(fields[1]);
        // Without this skip, CodesToImages would find the empty code at every position.
        if (code.empty()) continue;  // an empty code would stand for every position of every line
        entries_.push_back({ReadInt(fields[0]), std::u16string(code),
                            std::u16string(emotionFolder) + u"/" + std::u16string(TrimChatText(fields[2])),
                            std::u16string(TrimChatText(fields[3]))});
    }
}

int EmotionTable::Find(std::u16string_view code) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].code == code) return static_cast<int>(i);
    return -1;
}

std::u16string EmotionTable::ImageHtml(const Emotion& e) const {
    // The picture path is escaped because it goes inside a quoted attribute.
    return u"<IMG src=\"file://" + EscapeChatText(e.picture) + u"\" border=\"0\"></IMG>";
}

std::u16string EmotionTable::CodesToImages(std::u16string_view html) const {
    std::vector<Piece> pieces = SplitMarkup(html);
    for (const Emotion& e : entries_) {
        std::vector<Piece> next;
        for (Piece& p : pieces) {
            // Fixed pieces (tags, references, pictures placed by earlier entries) are never
            // searched.
            if (p.fixed || p.text.find(e.code) == std::u16string::npos) {
                next.push_back(std::move(p));
                continue;
            }
            std::u16string_view rest = p.text;
            // Matches are taken left to right without overlap: with code ":)", ":):)" becomes two
            // pictures.
            for (auto at = rest.find(e.code); at != std::u16string_view::npos; at = rest.find(e.code)) {
                if (at > 0) next.push_back({std::u16string(rest.substr(0, at)), false});
                next.push_back({ImageHtml(e), true});
                rest.remove_prefix(at + e.code.size());
            }
            if (!rest.empty()) next.push_back({std::u16string(rest), false});
        }
        pieces = std::move(next);
    }
    std::u16string out;
    out.reserve(html.size());
    for (const Piece& p : pieces) out += p.text;
    return out;
}

}  // namespace zv
