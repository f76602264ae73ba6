#pragma once
// The chat bar's addressee list: "大家" (everybody, id 0) first, then the
// people picked from the user list or from names in the chat.
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct ChatTarget {
    std::uint32_t id = 0;
    std::u16string nickname;
};

class ChatTargets {
public:
    static constexpr std::size_t kMaxEntries = 10;

    ChatTargets() { Reset(); }
    // "大家" alone, selected.
    void Reset();
    // Selects the entry with `id`, appending it first when missing; a list
    // already holding more than ten entries starts again from "大家".
    void Add(std::uint32_t id, const std::u16string& nickname);
    // A user left: his entry goes; "大家" is selected when it was his.
    void Remove(std::uint32_t id);
    void Select(std::size_t index);

    const std::vector<ChatTarget>& Entries() const { return entries_; }
    std::size_t SelectedIndex() const { return selected_; }
    const ChatTarget& Selected() const { return entries_[selected_]; }

private:
    std::vector<ChatTarget> entries_;
    std::size_t selected_ = 0;
};

}  // namespace zv
