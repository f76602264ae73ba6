#pragma once
// The tabs of the games panel (gameGroup.dat), in the file's order.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct GameGroup {
    int id = 0;
    std::u16string name;
    int imageNumber = 0;  // 0: no tab image
};

class GameGroupList {
public:
    bool Load(const std::filesystem::path& path);  // a missing file leaves the list empty
    void LoadText(std::string_view text);
    void Clear() { groups_.clear(); }

    const std::vector<GameGroup>& Groups() const { return groups_; }

private:
    std::vector<GameGroup> groups_;
};

}  // namespace zv
