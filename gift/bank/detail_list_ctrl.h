#pragma once
// CDetailListCtrl: one list of the spending detail, four columns (gift, the
// other party, count, time) of ready texts; the view shows the rows as they are.
#include <array>
#include <string>
#include <vector>

namespace zv {

struct DetailRow {
    std::u16string gift;
    std::u16string party;  // "%s(%u)": name and id
    std::u16string count;
    std::u16string time;   // "%02d:%02d:%02d", local time
};

class CDetailListCtrl {
public:
    // `partyColumn`: "赠送者" for gifts received, "接收者" for gifts sent.
    explicit CDetailListCtrl(std::u16string partyColumn)
        : columns_{u"礼物名称", std::move(partyColumn), u"数量", u"时间"} {}

    const std::array<std::u16string, 4>& Columns() const { return columns_; }
    const std::vector<DetailRow>& Rows() const { return rows_; }
    void DeleteAllItems() { rows_.clear(); }
    void AddRow(DetailRow row) { rows_.push_back(std::move(row)); }

private:
    std::array<std::u16string, 4> columns_;
    std::vector<DetailRow> rows_;
};

}  // namespace zv
