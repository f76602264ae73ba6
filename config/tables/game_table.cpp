/*
 * Parses game.dat lines into GameEntry records keyed by a 16-bit game id: seven numeric fields
 * first, then four text fields. Because the map is sorted, GamesOfGroup and Entries return games
 * in ascending id order.
 */
#include "config/tables/game_table.h"

#include "config/tables/data_lines.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace zv {
namespace {

GameEntry ParseGame(std::string_view line) {
    GameEntry g;
    // These pointer tables fix the field order; a line's i-th field goes to the i-th slot.
    std::int16_t* numbers[] = {&g.gameId, &g.groupId, &g.field3, &g.launchKind,
                               &g.windowWidth, &g.windowHeight, &g.iconNumber};
    std::u16string* texts[] = {&g.gameName, &g.gameAddress, &g.gameHint, &g.field11};
    std::size_t i = 0;
    // Fields after the eleventh are ignored. Numbers are cut to 16 bits, so 70000 is stored as
    // 4464.
    ForEachItem(line, ',', [&](std::string_view field) {
        if (i < std::size(numbers))
            *numbers[i] = static_cast<std::int16_t>(ParseLeadingInt(field));
        else if (i - std::size(numbers) < std::size(texts))
            *texts[i - std::size(numbers)] = ToWide(field);
        ++i;
    });
    return g;
}

}  // namespace

bool GameTable::Load(const std::filesystem::path& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return false;
    LoadText({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    return true;
}

void GameTable::LoadText(std::string_view text) {
    ForEachPlainDataLine(text, [&](std::string_view line) {
        GameEntry g = ParseGame(line);
        games_.try_emplace(g.gameId, std::move(g));  // the first entry of an id stays
    });
}

const GameEntry* GameTable::Find(int gameId) const {
    // The check stops an out-of-range id from wrapping onto another: 65537 would otherwise cast to
    // 1.
    if (gameId < INT16_MIN || gameId > INT16_MAX) return nullptr;
    auto it = games_.find(static_cast<std::int16_t>(gameId));
    return it == games_.end() ? nullptr : &it->second;
}

std::vector<const GameEntry*> GameTable::GamesOfGroup(int groupId) const {
    // The pointers stay valid until the table is cleared.
    std::vector<const GameEntry*> out;
    for (const auto& [id, g] : games_)
        if (g.groupId == groupId) out.push_back(&g);
    return out;
}

std::vector<const GameEntry*> GameTable::Entries() const {
    std::vector<const GameEntry*> out;
    for (const auto& [id, g] : games_) out.push_back(&g);
    return out;
}

}  // namespace zv
