#pragma once
// CWndUserList: the user list's three tabs ("全部", "管理", "麦序") over the
// room's users and channel rows, kept sorted as users come and go, with the
// selection, the hover text and the menus. The view paints Tab(i) and hands
// clicks back; the room window wires the menu items to their actions.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/tables/level_table.h"
#include "room/user_list/room_user_list.h"
#include "room/user_list/user_menu.h"
#include "room/user_list/user_order.h"

namespace zv {

enum UserListTab : int { kTabAll = 0, kTabManagement = 1, kTabMicOrder = 2, kTabCount = 3 };

class CWndUserList {
public:
    struct Tab {
        std::vector<ListRow> rows;
        // The selected row by kind and id, so it survives rows moving.
        int selectedKind = -1;
        std::uint32_t selectedId = 0;
        bool IsSelected(const ListRow& row) const { return row.kind == selectedKind && row.id == selectedId; }
    };
    using UserAction = std::function<void(std::uint32_t userId)>;

    CWndUserList(RoomUserList& users, const LevelTable& levels, const PrivilegeTable& privileges);

    // Adds or refreshes the user's rows in every tab that should hold them.
    void ListUser(RoomUser& user);
    // Removes the user's rows from every tab.
    void UnlistUser(std::uint32_t userId);
    // Rebuilds and sorts every tab from the users and channel rows.
    void Relayout();
    // The up-mic queue that the mic-order tab shows.
    void SetMicQueue(std::vector<std::uint32_t> ids);
    const std::vector<std::uint32_t>& MicQueue() const { return micQueue_; }
    // Empties every tab (the room closes).
    void Clear();

    // While off, changes only mark the list dirty and users listed meanwhile
    // are placed together when it is switched on again, which repaints once.
    void SetRedraw(bool on);
    // Paints again what is shown (seal icons expire, for one); only the
    // list's own view when it listens.
    void Repaint() {
        if (onRepaint) onRepaint();
        else Changed();
    }

    const Tab& GetTab(int tab) const { return tabs_[tab]; }
    int CurrentTab() const { return current_; }
    void ShowTab(int tab);
    // "全部/%d", "管理/%d", "麦序/%d".
    std::u16string Caption(int tab) const;

    // Selecting a user row asks for his signature and location when unknown.
    void Select(int tab, int index);
    // Selects the user's row in each tab that holds him.
    void LocateUser(std::uint32_t userId);
    // Double click: a channel row switches channel.
    void Activate(int tab, int index);

    // The hover popup's two lines: "系统等级：…" and the room role line.
    std::u16string LevelLine(const RoomUser& user) const;
    // Menus for a row; user items without an action are shown disabled.
    std::vector<MenuItem> MenuFor(int tab, int index) const;
    // A menu item was chosen on the row.
    void OnMenu(int tab, int index, unsigned itemId);
    // The level-table row of the user's role or title icon, 0 when none.
    static std::int32_t RoleIconRow(const RoomUser& user);

    // Entry points of the user menu's items, filled by whoever implements them.
    void SetUserAction(unsigned itemId, UserAction action);
    std::function<void(std::uint32_t channelId)> onSwitchChannel;
    std::function<void(std::uint32_t userId)> onQuerySignature;
    std::function<void(std::uint32_t userId)> onQueryLocation;
    std::function<void()> onChanged;
    std::function<void()> onRepaint;

private:
    bool InTab(int tab, const RoomUser& user) const;
    // A row with fresh keys, remembered in the user.
    ListRow RowFor(RoomUser& user);
    // The row as it was placed, by the remembered keys.
    static ListRow PlacedRow(RoomUser& user);
    void Place(int tab, const ListRow& row);
    void PlacePending();
    bool RemoveRow(std::vector<ListRow>& rows, const ListRow& key, bool sorted);
    void Changed();
    const ListRow* RowAt(int tab, int index) const;

    RoomUserList& users_;
    const LevelTable& levels_;
    const PrivilegeTable& privileges_;
    std::array<Tab, kTabCount> tabs_;
    std::array<std::vector<ListRow>, kTabCount> pending_;  // placed while redraw is off
    std::array<UserAction, kUserMenuItemCount> actions_;
    std::vector<std::uint32_t> micQueue_;
    int current_ = kTabAll;
    bool redraw_ = true;
    bool dirty_ = false;
};

}  // namespace zv
