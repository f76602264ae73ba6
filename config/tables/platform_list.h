#pragma once
// The platforms the lobby lists (platform.dat): display names by id, the ids
// to show in order, and the current platform's id.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class PlatformList {
public:
    bool Load(const std::filesystem::path& path);  // enciphered; damaged leaves the list empty
    void LoadText(std::string_view plain);
    void Clear();

    // Empty when the id is unknown.
    std::u16string Name(int id) const;
    const std::vector<int>& ShownIds() const { return shown_; }
    int CurrentId() const { return current_; }

private:
    std::map<int, std::u16string> names_;
    std::vector<int> shown_;
    int current_ = 0;
};

}  // namespace zv
