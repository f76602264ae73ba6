/*
 * Edits INI text while keeping its other lines intact. The constructor splits the text into line
 * records and lists every header. In one pass it also records where each requested key and its
 * section first appear. Get and Set work only through those Found records. Set either replaces a
 * line in place or inserts lines, and InsertLine shifts every stored index so they stay valid.
 * Edited lines live in added_, and Text rejoins all lines with CR LF.
 */
#include "config/user/ini_text.h"

#include <algorithm>
#include <utility>

namespace zv {
namespace {

// Drops spaces and tabs at both ends plus a trailing CR, so "  a = b \r" becomes "a = b".
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    // Only ASCII letters fold case; all other bytes must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// "[name]" -> name; nothing for other lines.
std::optional<std::string_view> HeaderName(std::string_view line) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // Text after ']' is ignored, so "[ Main ] ;x" names "Main".
    return Trim(line.substr(1, close - 1));
}

}  // namespace

IniText::IniText(std::string_view text, std::span<const IniName> names) : text_(text) {
    for (const IniName& name : names) found_.push_back({name});
    for (std::size_t at = 0; at < text_.size();) {
        const std::size_t end = std::min(text_.find('\n', at), text_.size());
        std::string_view line(text_.data() + at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A blank line keeps its place but not its blanks.
        lines_.push_back({std::uint32_t(at), Trim(line).empty() ? 0u : std::uint32_t(line.size()), false});
        // A last line without '\n' ends at text_.size(), and at then passes the end, which ends
        // the loop.
        at = end + 1;
    }
    while (!lines_.empty() && lines_.back().size == 0) lines_.pop_back();

    bool named = false;  // in the first section of a name asked for
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view line = LineText(i);
        if (auto name = HeaderName(line)) {
            headers_.push_back(i);
            named = false;
            for (Found& f : found_)
                if (f.header == kNone && SameName(f.name.section, *name)) f.header = i, named = true;
            continue;
        }
        const auto eq = line.find('=');
        // Skips lines without '=' and lines outside a wanted first section.
        if (!named || eq == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, eq));
        for (Found& f : found_)
            if (f.line == kNone && f.header == headers_.back() && SameName(f.name.key, key)) f.line = i;
    }
}

std::string_view IniText::LineText(std::size_t line) const {
    const Line& l = lines_[line];
    // For added lines, at indexes added_ instead of text_.
    return l.added ? std::string_view(added_[l.at]) : std::string_view(text_.data() + l.at, l.size);
}

const IniText::Found* IniText::Find(std::string_view section, std::string_view key) const {
    for (const Found& f : found_)
        if (SameName(f.name.section, section) && SameName(f.name.key, key)) return &f;
    return nullptr;
}

IniText::Found* IniText::Find(std::string_view section, std::string_view key) {
    return const_cast<Found*>(std::as_const(*this).Find(section, key));
}

std::size_t IniText::FindSection(std::string_view section) const {
    for (const Found& f : found_)
        if (f.header != kNone && SameName(f.name.section, section)) return f.header;
    return kNone;
}

std::size_t IniText::SectionEnd(std::size_t header) const {
    // headers_ is ascending, so the first header after this one ends the section.
    auto next = std::upper_bound(headers_.begin(), headers_.end(), header);
    return next == headers_.end() ? lines_.size() : *next;
}

std::optional<std::string> IniText::Get(std::string_view section, std::string_view key) const {
    const Found* f = Find(section, key);
    if (!f || f->line == kNone) return std::nullopt;
    std::string_view line = LineText(f->line);
    // The value is everything after the first '=', trimmed. Recorded lines always hold an '=',
    // because the constructor requires one and Set writes one.
    return std::string(Trim(line.substr(line.find('=') + 1)));
}

void IniText::InsertLine(std::size_t at, std::string text) {
    added_.push_back(std::move(text));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::uint32_t(added_.size() - 1), 0, true});
    // Indices at or after the insertion point move down one, and kNone stays kNone. Inserting at 3
    // turns header 3 into 4 and leaves header 2 alone.
    auto shift = [at](std::size_t& line) { line += line != kNone && line >= at; };
    for (auto& h : headers_) shift(h);
    for (Found& f : found_) shift(f.line), shift(f.header);
}

void IniText::Replace(std::size_t at, std::string text) {
    added_.push_back(std::move(text));
    // The line keeps its index, so no stored index needs shifting.
    lines_[at] = {std::uint32_t(added_.size() - 1), 0, true};
}

void IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    Found* f = Find(section, key);
    if (f && f->line != kNone) return Replace(f->line, std::move(line));
    std::size_t header = FindSection(section);
    if (header == kNone) {
        header = lines_.size();
        InsertLine(header, "[" + std::string(section) + "]");
        // Pushed after InsertLine so it is not shifted. Being the last line, it keeps headers_
        // ascending.
        headers_.push_back(header);
        for (Found& other : found_)
            if (SameName(other.name.section, section)) other.header = header;
    }
    // After the section's last non-blank line.
    std::size_t insert = SectionEnd(header);
    while (insert > header + 1 && Trim(LineText(insert - 1)).empty()) --insert;
    InsertLine(insert, std::move(line));
    // Recording the line lets a second Set of the same key replace it. A key not named at
    // construction has no Found, so its line is added but Get cannot see it.
    if (f) f->line = insert;
}

std::string IniText::Text() const {
    std::string out;
    out.reserve(text_.size() + 2 * lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += LineText(i);
        out += "\r\n";
    }
    return out;
}

}  // namespace zv
