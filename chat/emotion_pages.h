#pragma once
// The emotion picker's paging: one tab per group, a fixed grid per page.
#include <cstddef>
#include <vector>

#include "chat/emotion_table.h"

namespace zv {

class EmotionPages {
public:
    static constexpr int kColumns = 10;
    static constexpr int kRows = 4;
    static constexpr int kPerPage = kColumns * kRows;

    explicit EmotionPages(const EmotionTable& table) : table_(table) {}

    // Tab `index` of the table's groups, first page.
    void SelectGroup(std::size_t index);
    std::size_t Group() const { return group_; }
    int Page() const { return page_; }
    int PageCount() const;
    bool HasPrevious() const { return page_ > 0; }
    bool HasNext() const { return page_ + 1 < PageCount(); }
    void Previous();
    void Next();
    // Table indexes of the emotions on the page, in table order.
    std::vector<int> PageEntries() const;

private:
    std::vector<int> GroupEntries() const;

    const EmotionTable& table_;
    std::size_t group_ = 0;
    int page_ = 0;
};

}  // namespace zv
