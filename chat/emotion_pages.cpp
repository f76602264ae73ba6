/*
 * Pages the entries of one emotion group in grids of 40 (10 columns by 4 rows). The entry list of
 * the selected group is rebuilt from the table on every query, so the pages follow the table as it
 * stands.
 */
#include "chat/emotion_pages.h"

#include <algorithm>

namespace zv {

std::vector<int> EmotionPages::GroupEntries() const {
    std::vector<int> out;
    // A group index past the table's groups yields no entries rather than failing, so SelectGroup
    // needs no check.
    if (group_ >= table_.Groups().size()) return out;
    const int number = table_.Groups()[group_].number;
    for (std::size_t i = 0; i < table_.Entries().size(); ++i)
        if (table_.Entries()[i].group == number) out.push_back(static_cast<int>(i));
    return out;
}

void EmotionPages::SelectGroup(std::size_t index) {
    group_ = index;
    page_ = 0;
}

int EmotionPages::PageCount() const {
    // An empty group still has one page; 85 entries give (85 + 39) / 40 = 3 pages.
    return std::max<int>(1, (static_cast<int>(GroupEntries().size()) + kPerPage - 1) / kPerPage);
}

void EmotionPages::Previous() {
    if (HasPrevious()) --page_;
}

void EmotionPages::Next() {
    if (HasNext()) ++page_;
}

std::vector<int> EmotionPages::PageEntries() const {
    const std::vector<int> all = GroupEntries();
    // Both ends are clamped, so page 2 of 85 entries covers 80 to 85, and a page past the end
    // yields nothing.
    const std::size_t from = std::min(all.size(), static_cast<std::size_t>(page_) * kPerPage);
    const std::size_t to = std::min(all.size(), from + kPerPage);
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(to)};
}

}  // namespace zv
