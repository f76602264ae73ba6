#pragma once
// Quick phrases (chatqk.conf in the data folder): up to ten lines of a
// Unicode text file, offered in the send-options menu.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class QuickPhrases {
public:
    static constexpr std::size_t kMax = 10;
    static constexpr std::string_view kFileName = "chatqk.conf";

    // A missing file leaves the list empty.
    void Load(const std::filesystem::path& dataDirectory);
    void LoadText(std::u16string_view text);

    // Lines as read (trimmed when used).
    const std::vector<std::u16string>& Lines() const { return lines_; }

private:
    std::vector<std::u16string> lines_;
};

}  // namespace zv
