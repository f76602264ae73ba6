/*
 * Loads the gift catalogue from a UTF-16 text file of "key=value" lines, where keys gift, groups
 * and group fill the gift map, the ordered group list and the four special lists. Load clears
 * everything, reads the file and hands the text to LoadText. LoadText cuts the text into bounded
 * lines, skips blank and "//" lines and dispatches each line through ReadLine. A group's members
 * are only kept for gifts that an earlier gift line has defined, so the order of lines in the file
 * matters.
 */
#include "gift/catalogue/gift_catalogue.h"

#include <algorithm>

#include "config/config_lines.h"
#include "config/tables/unicode_text_file.h"

namespace zv {
namespace {

// Splits on every separator and keeps empty pieces: "a;;b" gives three parts, and an empty view
// gives one empty part, so callers can check field counts exactly.
std::vector<std::u16string_view> Split(std::u16string_view text, char16_t sep) {
    std::vector<std::u16string_view> parts;
    for (;;) {
        const auto at = text.find(sep);
        parts.push_back(text.substr(0, at));
        if (at == std::u16string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// Leading decimal digits, as the C library reads a wide number.
int Number(std::u16string_view text) {
    // At most 24 code units are copied, so the 25-byte buffer is never overrun.
    char ascii[25];
    std::size_t n = 0;
    // A non-ASCII unit is mapped to '?', which is never a digit, so it cannot be read as part of
    // the number.
    for (char16_t c : text.substr(0, 24)) ascii[n++] = c < 0x80 ? static_cast<char>(c) : '?';
    return ParseLeadingInt(std::string_view(ascii, n));
}

}  // namespace

int CGiftCatalogue::Load(const std::filesystem::path& itemsDirectory) {
    // Clearing before the read means a failed read leaves the catalogue empty rather than holding
    // stale data.
    Clear();
    const auto text = ReadUnicodeTextFile(itemsDirectory / kFileName);
    if (!text) return -1;
    LoadText(*text);
    return 0;
}

void CGiftCatalogue::Clear() {
    gifts_.clear();
    groups_.clear();
    for (auto& list : lists_) list.clear();
}

void CGiftCatalogue::LoadText(std::u16string_view text) {
    while (!text.empty()) {
        // A line reader with a 1023-character buffer: longer lines come in pieces.
        const auto end = text.find(u'\n');
        // The length taken is the line with its newline, capped at kMaxLine. For example, a
        // 2000-character line with its newline is taken as a 1022-unit piece and then a 979-unit
        // piece, and each piece is parsed as a line of its own.
        const std::size_t take = std::min({end == std::u16string_view::npos ? text.size() : end + 1, kMaxLine});
        std::u16string_view line = text.substr(0, take);
        text.remove_prefix(take);
        while (!line.empty() && (line.back() == u'\n' || line.back() == u'\r')) line.remove_suffix(1);
        if (!line.empty() && !line.starts_with(u"//")) ReadLine(line);
    }
}

void CGiftCatalogue::ReadLine(std::u16string_view line) {
    // Exactly one '=' is required; a line such as "gift=a=b" splits into three parts and is
    // dropped.
    const auto parts = Split(line, u'=');
    if (parts.size() != 2) return;
    if (parts[0] == u"gift") ReadGift(parts[1]);
    else if (parts[0] == u"groups") ReadGroups(parts[1]);
    else if (parts[0] == u"group") ReadGroupMembers(parts[1]);
}

void CGiftCatalogue::ReadGift(std::u16string_view value) {
    const auto f = Split(value, u';');
    // At least ten ';' fields are needed; any fields beyond the tenth are ignored.
    if (f.size() < 10) return;
    GiftEntry e{Number(f[0]), std::u16string(f[1]), Number(f[2]), Number(f[3]), Number(f[4]), Number(f[5]),
                Number(f[6]), Number(f[7]), std::u16string(f[8]), std::u16string(f[9])};
    gifts_.try_emplace(e.giftId, std::move(e));  // later duplicates are ignored
}

void CGiftCatalogue::ReadGroups(std::u16string_view value) {
    for (std::u16string_view item : Split(value, u';')) {
        const auto nameAndNumber = Split(item, u',');
        if (nameAndNumber.size() != 2) continue;
        const int number = Number(nameAndNumber[1]);
        // A number that is already declared keeps its first name and position.
        if (!Group(number)) groups_.push_back({number, std::u16string(nameAndNumber[0]), {}});
    }
}

void CGiftCatalogue::ReadGroupMembers(std::u16string_view value) {
    const auto head = Split(value, u':');
    if (head.size() != 2) return;
    const int number = Number(head[0]);
    const auto ids = Split(head[1], u';');
    // Lists 100..103 take any numbers, without checking them against the gift map; only list 100
    // is capped, at kMultiUserListMax entries.
    if (number >= kMultiUserList && number <= kGiftList103) {
        auto& list = lists_[number - kMultiUserList];
        for (std::u16string_view id : ids) {
            if (number == kMultiUserList && list.size() >= kMultiUserListMax) break;
            list.push_back(Number(id));
        }
        return;
    }
    GiftGroup* group = Group(number);
    if (!group) return;  // a group not declared (yet) by "groups"
    for (std::u16string_view id : ids)
        if (FindGift(Number(id))) group->gifts.push_back(Number(id));
}

GiftGroup* CGiftCatalogue::Group(int groupId) {
    auto it = std::find_if(groups_.begin(), groups_.end(), [groupId](const GiftGroup& g) { return g.groupId == groupId; });
    return it == groups_.end() ? nullptr : &*it;
}

const GiftEntry* CGiftCatalogue::FindGift(int giftId) const {
    auto it = gifts_.find(giftId);
    return it == gifts_.end() ? nullptr : &it->second;
}

const GiftGroup* CGiftCatalogue::FindGroup(int groupId) const {
    // Group only searches and changes nothing, so calling it through the const_cast is used here
    // only for lookup.
    return const_cast<CGiftCatalogue*>(this)->Group(groupId);
}

const std::vector<int>& CGiftCatalogue::GroupList(int listNumber) const {
    // The static empty vector gives callers a valid reference for any list number outside
    // 100..103.
    static const std::vector<int> kNone;
    return listNumber >= kMultiUserList && listNumber <= kGiftList103 ? lists_[listNumber - kMultiUserList] : kNone;
}

}  // namespace zv
