#pragma once
// The privilege table (font.dat): for each action id either the ranks that
// hold it (kind 0) or, per actor rank, the target ranks it may act on (kind 1).
// A rank of -1 in a list stands for every rank.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct PrivilegeEntry {
    enum Kind : int { kRankList = 0, kPairList = 1 };
    Kind kind = kRankList;
    std::int16_t id = 0;
    std::u16string name;
    std::vector<std::int32_t> ranks;                          // kind 0
    std::map<std::int32_t, std::vector<std::int32_t>> pairs;  // kind 1: actor rank -> target ranks

    bool AllowsRank(std::int32_t rank) const;
    bool AllowsPair(std::int32_t actor, std::int32_t target) const;
};

class PrivilegeTable {
public:
    bool Load(const std::filesystem::path& path);  // enciphered; damaged leaves the table empty
    void LoadText(std::string_view plain);
    void Clear() { entries_.clear(); }

    const PrivilegeEntry* Find(int id) const;
    std::size_t Size() const { return entries_.size(); }

private:
    std::map<std::int16_t, PrivilegeEntry> entries_;
};

}  // namespace zv
