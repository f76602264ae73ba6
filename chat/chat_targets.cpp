/*
 * Keeps the chat bar's addressee list with "大家" at index 0 and an index of the selected entry,
 * which every operation keeps inside the list.
 */
#include "chat/chat_targets.h"

namespace zv {

void ChatTargets::Reset() {
    entries_.assign(1, ChatTarget{0, u"大家"});
    selected_ = 0;
}

void ChatTargets::Add(std::uint32_t id, const std::u16string& nickname) {
    // The reset happens before the search, so with 11 entries even an id already listed ends up as
    // the second entry of a fresh list.
    if (entries_.size() > kMaxEntries) Reset();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == id) {
            selected_ = i;
            return;
        }
    }
    entries_.push_back({id, nickname});
    selected_ = entries_.size() - 1;
}

void ChatTargets::Remove(std::uint32_t id) {
    // The search starts at 1, so "大家" is never removed, even for id 0.
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        if (entries_[i].id != id) continue;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        // Removing an entry in front of the selection shifts the selection down: selected 3 with
        // index 1 removed becomes 2.
        if (selected_ == i) selected_ = 0;
        else if (selected_ > i) --selected_;
        return;
    }
}

void ChatTargets::Select(std::size_t index) {
    // An index outside the list is ignored and keeps the current selection.
    if (index < entries_.size()) selected_ = index;
}

}  // namespace zv
