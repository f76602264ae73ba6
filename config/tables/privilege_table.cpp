/*
 * Parses the privilege table from deciphered text into entries keyed by a 16-bit id, then answers
 * whether a rank, or an actor and target rank pair, holds an entry's right. LoadText runs a small
 * state machine over the data lines. A [privilege] line opens a block, and the next line is its
 * head (kind;id;name). The kind decides whether one rank line follows or any number of
 * actor:targets lines.
 */
#include "config/tables/privilege_table.h"

#include <algorithm>
#include <optional>

#include "config/enciphered_text_file.h"
#include "config/tables/data_lines.h"
#include "platform/code_page.h"

namespace zv {
namespace {

constexpr std::string_view kBlockStart = "[privilege]";

std::vector<std::int32_t> ParseRanks(std::string_view text) {
    std::vector<std::int32_t> ranks;
    // Blank items are skipped: a trailing ";" must not grant rank 0 (guests).
    ForEachNonBlankItem(text, ';', [&](std::string_view item) { ranks.push_back(ParseDecOrHex(item)); });
    return ranks;
}

std::optional<PrivilegeEntry> ParseHead(std::string_view line) {
    std::vector<std::string_view> f;
    ForEachItem(line, ';', [&](std::string_view item) { f.push_back(item); });
    // A head needs exactly three ';'-separated fields.
    if (f.size() != 3) return std::nullopt;
    int kind = ParseDecOrHex(f[0]);
    if (kind != PrivilegeEntry::kRankList && kind != PrivilegeEntry::kPairList) return std::nullopt;
    PrivilegeEntry entry;
    entry.kind = static_cast<PrivilegeEntry::Kind>(kind);
    entry.id = static_cast<std::int16_t>(ParseDecOrHex(f[1]));
    entry.name = ToWide(f[2]);
    return entry;
}

bool Contains(const std::vector<std::int32_t>& list, std::int32_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

bool PrivilegeEntry::AllowsRank(std::int32_t rank) const {
    // A -1 in the list matches any rank. A pair-list entry never allows anything by rank alone.
    return kind == kRankList && (Contains(ranks, rank) || Contains(ranks, -1));
}

bool PrivilegeEntry::AllowsPair(std::int32_t actor, std::int32_t target) const {
    if (kind != kPairList) return false;
    auto it = pairs.find(actor);
    // An actor rank with no line of its own is denied every target.
    return it != pairs.end() && (Contains(it->second, target) || Contains(it->second, -1));
}

bool PrivilegeTable::Load(const std::filesystem::path& path) {
    auto plain = ReadEncipheredTextFile(path);
    if (!plain) return false;
    LoadText(*plain);
    return true;
}

void PrivilegeTable::LoadText(std::string_view plain) {
    // Line roles inside a block: the head, then the body lines.
    enum class Expect { kNothing, kHead, kRankLine, kPairLines };
    Expect expect = Expect::kNothing;
    // Points into entries_. std::map nodes do not move on later emplaces, so the pointer stays
    // valid for the whole block.
    PrivilegeEntry* current = nullptr;
    ForEachDataLine(plain, [&](std::string_view line) {
        if (line.starts_with(kBlockStart)) {
            expect = Expect::kHead;
            // Reset at each marker so body lines never land in the previous block's entry.
            current = nullptr;
            return;
        }
        switch (expect) {
            case Expect::kNothing:
                return;
            case Expect::kHead: {
                auto head = ParseHead(line);
                // A head that does not parse, or that repeats an id, drops its block, so the first
                // definition of an id wins.
                if (!head || entries_.contains(head->id)) {
                    expect = Expect::kNothing;  // the whole block is ignored
                    return;
                }
                current = &entries_.emplace(head->id, std::move(*head)).first->second;
                expect = current->kind == PrivilegeEntry::kRankList ? Expect::kRankLine : Expect::kPairLines;
                return;
            }
            case Expect::kRankLine:
                current->ranks = ParseRanks(line);
                // Only the first line after a rank-list head counts. Later lines up to the next
                // marker are skipped.
                expect = Expect::kNothing;
                return;
            case Expect::kPairLines: {
                auto colon = line.find(':');
                // A pair line without ':' is skipped, but the block stays open for more pair
                // lines.
                if (colon == std::string_view::npos) return;
                auto& targets = current->pairs[ParseDecOrHex(line.substr(0, colon))];
                // Repeated actor lines append, so "2:3" followed by "2:4" gives actor 2 the
                // targets {3, 4}.
                for (auto t : ParseRanks(line.substr(colon + 1))) targets.push_back(t);
                return;
            }
        }
    });
}

const PrivilegeEntry* PrivilegeTable::Find(int id) const {
    // Ids outside the int16 range return null rather than wrapping onto another entry; 65541 would
    // otherwise become 5.
    if (id < INT16_MIN || id > INT16_MAX) return nullptr;
    auto it = entries_.find(static_cast<std::int16_t>(id));
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace zv
