#pragma once
// CWndGameList: the games panel of the room's gift-and-game pane. One tab per
// game group in the file's order (ids 1850, 1851, …) and one icon list per
// tab (ids 1870, …) with the group's games by ascending id; pressing a tab
// shows its list (tabs beyond the twentieth do nothing), hovering an icon
// makes its hint the list's tooltip (looked at once every 81 ms at most),
// pressing an icon launches its game.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/tables/game_group_list.h"
#include "config/tables/game_table.h"

namespace zv {

enum GameListIds : int { kFirstGameTabId = 1850, kFirstGameListId = 1870, kMaxGameTabs = 20 };

class CWndGameList {
public:
    static constexpr int kCellWidth = 48, kCellHeight = 48, kSpacingX = 51, kSpacingY = 60;
    static constexpr unsigned kHoverIntervalMs = 81;

    struct Tab {
        int id = 0;
        std::u16string caption;
        int imageNumber = 0;
        std::vector<const GameEntry*> games;
    };

    // Builds the tabs and lists from the tables as they are now.
    CWndGameList(const GameTable& games, const GameGroupList& groups);

    const std::vector<Tab>& Tabs() const { return tabs_; }
    int ShownList() const { return shown_; }
    void PressTab(int tabId);

    // The icon under a point of a list `width` pixels wide, -1 when none.
    static int IconAt(int x, int y, int width, std::size_t count);
    // Pointer moves over the shown list at time `nowMs`; true when the hint changed.
    bool OnMouseMove(int x, int y, int width, std::uint32_t nowMs);
    void OnLeave() { hover_ = -1; }
    void OnPress(int x, int y, int width);
    int Hovered() const { return hover_; }
    int Pressed() const { return pressed_; }
    const std::u16string& Hint() const { return hint_; }

    std::function<void(const GameEntry&)> launch;

private:
    std::vector<Tab> tabs_;
    int shown_ = 0;
    int hover_ = -1, pressed_ = -1;
    std::uint32_t lastLook_ = 0;
    bool looked_ = false;
    std::u16string hint_;
};

// The chat input bar's game menu: the first ten games by ascending id.
struct GameMenuItem {
    unsigned command;  // gameId + 13000
    std::u16string text;
};
constexpr unsigned kGameMenuBase = 13000;
std::vector<GameMenuItem> BuildGameMenu(const GameTable& games);
// The game a menu command names, or nothing.
const GameEntry* GameForCommand(const GameTable& games, unsigned command);

}  // namespace zv
