/*
 * Holds the games panel's tab, hover and press logic apart from any drawing. It also maps the chat
 * bar's game menu between game ids and command numbers.
 */
#include "lobby/games/wnd_game_list.h"

#include <algorithm>

namespace zv {

CWndGameList::CWndGameList(const GameTable& games, const GameGroupList& groups) {
    int index = 0;
    for (const GameGroup& group : groups.Groups()) {
        Tab tab{kFirstGameTabId + index++, group.name, group.imageNumber, games.GamesOfGroup(group.id)};
        tabs_.push_back(std::move(tab));
    }
}

void CWndGameList::PressTab(int tabId) {
    const int index = tabId - kFirstGameTabId;
    if (index < 0 || index >= kMaxGameTabs || index >= int(tabs_.size())) return;
    shown_ = index;
    // The hover and press indexes belonged to the previous list, so they are cleared.
    hover_ = pressed_ = -1;
}

int CWndGameList::IconAt(int x, int y, int width, std::size_t count) {
    if (x < 0 || y < 0) return -1;
    const int columns = std::max(1, width / kSpacingX);
    const int column = x / kSpacingX, row = y / kSpacingY;
    // Points in the 3-pixel gaps between cells miss. With width 300 (5 columns), (110, 70) is
    // column 2, row 1, index 7, while x = 100 gives 100 % 51 = 49, past the 48-pixel cell.
    if (column >= columns || x % kSpacingX >= kCellWidth || y % kSpacingY >= kCellHeight) return -1;
    const int index = row * columns + column;
    return index < int(count) ? index : -1;
}

bool CWndGameList::OnMouseMove(int x, int y, int width, std::uint32_t nowMs) {
    // The first move is always looked at, and the unsigned difference stays correct when the
    // millisecond clock wraps.
    if (tabs_.empty() || (looked_ && nowMs - lastLook_ < kHoverIntervalMs)) return false;
    looked_ = true;
    lastLook_ = nowMs;
    const auto& games = tabs_[shown_].games;
    const int icon = IconAt(x, y, width, games.size());
    if (icon == hover_) return false;
    hover_ = icon;
    // Leaving the icons clears the hover but keeps the last hint.
    if (icon < 0) return false;
    hint_ = games[icon]->gameHint;
    return true;
}

void CWndGameList::OnPress(int x, int y, int width) {
    if (tabs_.empty()) return;
    const auto& games = tabs_[shown_].games;
    const int icon = IconAt(x, y, width, games.size());
    if (icon < 0) return;
    pressed_ = icon;
    if (launch) launch(*games[icon]);
}

std::vector<GameMenuItem> BuildGameMenu(const GameTable& games) {
    std::vector<GameMenuItem> menu;
    for (const GameEntry* game : games.Entries()) {
        if (menu.size() == 10) break;
        menu.push_back({kGameMenuBase + unsigned(game->gameId), game->gameName});
    }
    return menu;
}

const GameEntry* GameForCommand(const GameTable& games, unsigned command) {
    // Commands below the base give negative ids; only ids that fit in 16 bits signed are looked
    // up.
    const long id = long(command) - long(kGameMenuBase);
    return id >= -32768 && id <= 32767 ? games.Find(int(id)) : nullptr;
}

}  // namespace zv
