#pragma once
// The games of the games panel (game.dat), keyed and ordered by game id.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct GameEntry {
    std::int16_t gameId = 0;
    std::int16_t groupId = 0;
    std::int16_t field3 = 0;  // kept
    std::int16_t launchKind = 0;  // 0 web game with credentials, 1 local program, 2 web game without
    std::int16_t windowWidth = 0;
    std::int16_t windowHeight = 0;
    std::int16_t iconNumber = 0;
    std::u16string gameName;
    std::u16string gameAddress;
    std::u16string gameHint;
    std::u16string field11;  // kept
};

class GameTable {
public:
    bool Load(const std::filesystem::path& path);  // a missing file leaves the table empty
    void LoadText(std::string_view text);
    void Clear() { games_.clear(); }

    const GameEntry* Find(int gameId) const;
    std::vector<const GameEntry*> GamesOfGroup(int groupId) const;
    std::vector<const GameEntry*> Entries() const;
    std::size_t Size() const { return games_.size(); }

private:
    std::map<std::int16_t, GameEntry> games_;
};

}  // namespace zv
