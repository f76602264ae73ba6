/*
 * Keeps one sorted row vector per tab over RoomUserList's entries and channel rows. ListUser and
 * UnlistUser update one user at a time. Each user remembers which tabs hold him in listedTabs, and
 * the keys his rows were sorted by in listedPinned, listedChannel and listedWeight. Because of
 * this, his rows can be found by binary search after his fields have changed. While redraw is off,
 * new rows wait in pending_ and SetRedraw(true) merges them in one pass, and Changed then notifies
 * once. Menu items run through actions_, indexed by item id minus kFirstUserMenuId.
 */
#include "room/user_list/wnd_user_list.h"

#include <algorithm>

#include "platform/code_page.h"
#include "room/user_list/privilege_check.h"
#include "room/user_list/room_roles.h"

namespace zv {
namespace {

constexpr const char16_t* kTabNames[kTabCount] = {u"全部/", u"管理/", u"麦序/"};

std::u16string Number(std::size_t n) { return Utf8ToWide(std::to_string(n)); }

}  // namespace

CWndUserList::CWndUserList(RoomUserList& users, const LevelTable& levels, const PrivilegeTable& privileges)
    : users_(users), levels_(levels), privileges_(privileges) {}

bool CWndUserList::InTab(int tab, const RoomUser& user) const {
    switch (tab) {
        case kTabAll: {
            const ChannelRow* channel = users_.Channel(user.channelId);
            // Users of a collapsed channel leave only this tab; the other tabs ignore collapsing.
            return channel && !channel->collapsed;
        }
        // Either the level or the room role carrying the staff bit is enough.
        case kTabManagement: return ((user.level | user.roomRole) & kStaffBit) != 0;
        case kTabMicOrder: return std::find(micQueue_.begin(), micQueue_.end(), user.userId) != micQueue_.end();
        default: return false;
    }
}

ListRow CWndUserList::RowFor(RoomUser& user) {
    // ForUser reads pinnedChannel, so it is copied from the channel first. With no channel row,
    // the old value stays.
    if (const ChannelRow* channel = users_.Channel(user.channelId)) user.pinnedChannel = channel->pinned;
    const ListRow row = ListRow::ForUser(user, SortWeight(levels_, user));
    // The bits are cleared here and set again by whoever places the row.
    user.listedTabs = 0;
    user.listedPinned = row.pinnedRank;
    user.listedChannel = row.channelId;
    user.listedWeight = row.weight;
    return row;
}

ListRow CWndUserList::PlacedRow(RoomUser& user) {
    ListRow row = ListRow::ForUser(user, user.listedWeight);
    row.pinnedRank = user.listedPinned;
    row.channelId = user.listedChannel;
    return row;
}

void CWndUserList::Place(int tab, const ListRow& row) {
    // The bit is set even when the row is deferred, so UnlistUser also looks for it in pending_.
    row.user->listedTabs |= std::uint8_t(1u << tab);
    if (!redraw_) {
        pending_[tab].push_back(row);
        return;
    }
    auto& rows = tabs_[tab].rows;
    // upper_bound inserts after any equal keys, so the vector stays sorted.
    rows.insert(std::upper_bound(rows.begin(), rows.end(), row, RowLess), row);
}

void CWndUserList::PlacePending() {
    for (int tab = 0; tab < kTabCount; ++tab) {
        auto& pending = pending_[tab];
        if (pending.empty()) continue;
        auto& rows = tabs_[tab].rows;
        std::sort(pending.begin(), pending.end(), RowLess);
        const auto middle = rows.insert(rows.end(), pending.begin(), pending.end());
        // Both halves are sorted, so one merge orders the whole vector. For example, rows [A,C]
        // plus pending [B] become [A,C,B], and the merge turns that into [A,B,C].
        std::inplace_merge(rows.begin(), middle, rows.end(), RowLess);
        pending.clear();
    }
}

bool CWndUserList::RemoveRow(std::vector<ListRow>& rows, const ListRow& key, bool sorted) {
    // The sorted tab is searched by the placed keys. Since the id is the last key, a row with
    // equal keys is this user's row. Pending rows are unsorted, so they are matched by pointer.
    auto it = sorted ? std::lower_bound(rows.begin(), rows.end(), key, RowLess)
                     : std::find_if(rows.begin(), rows.end(), [&](const ListRow& r) { return r.user == key.user; });
    if (it == rows.end() || it->user != key.user) return false;
    rows.erase(it);
    return true;
}

void CWndUserList::ListUser(RoomUser& user) {
    // Unlisting comes first, while the remembered keys still describe the placed rows and before
    // RowFor overwrites them.
    UnlistUser(user.userId);
    const ListRow row = RowFor(user);
    // RowFor runs even for a user who is not listed, so his remembered keys are fresh and
    // listedTabs stays 0.
    if (!users_.IsListed(user)) return;
    for (int tab = 0; tab < kTabCount; ++tab)
        if (InTab(tab, user)) Place(tab, row);
    Changed();
}

void CWndUserList::UnlistUser(std::uint32_t userId) {
    RoomUser* user = users_.Find(userId);
    if (!user || user->listedTabs == 0) return;
    // The keys he was placed by find his rows.
    const ListRow key = PlacedRow(*user);
    for (int tab = 0; tab < kTabCount; ++tab) {
        if (!(user->listedTabs & (1u << tab))) continue;
        // A row missing from a tab may still be waiting in pending_.
        if (!RemoveRow(tabs_[tab].rows, key, true)) RemoveRow(pending_[tab], key, false);
    }
    user->listedTabs = 0;
    Changed();
}

void CWndUserList::Relayout() {
    for (int tab = 0; tab < kTabCount; ++tab) {
        tabs_[tab].rows.clear();
        pending_[tab].clear();
    }
    // Channel rows appear only in the first tab, collapsed ones included, so they can be expanded
    // again.
    for (auto& channel : users_.Channels()) tabs_[kTabAll].rows.push_back(ListRow::ForChannel(*channel));
    users_.ForEach([&](RoomUser& user) {
        const ListRow row = RowFor(user);
        if (!users_.IsListed(user)) return;
        for (int tab = 0; tab < kTabCount; ++tab)
            if (InTab(tab, user)) {
                user.listedTabs |= std::uint8_t(1u << tab);
                tabs_[tab].rows.push_back(row);
            }
    });
    // Rows are pushed unsorted and sorted once per tab.
    for (Tab& tab : tabs_) std::sort(tab.rows.begin(), tab.rows.end(), RowLess);
    Changed();
}

void CWndUserList::SetMicQueue(std::vector<std::uint32_t> ids) {
    micQueue_ = std::move(ids);
    constexpr std::uint8_t kMicBit = 1u << kTabMicOrder;
    // Clears the mic bit of everyone the tab held, so the loop below can use that bit to skip ids
    // that repeat in the queue.
    for (const ListRow& row : tabs_[kTabMicOrder].rows) row.user->listedTabs &= std::uint8_t(~kMicBit);
    auto& rows = tabs_[kTabMicOrder].rows;
    rows.clear();
    pending_[kTabMicOrder].clear();
    for (std::uint32_t id : micQueue_) {
        RoomUser* user = users_.Find(id);
        if (!user || !users_.IsListed(*user) || (user->listedTabs & kMicBit)) continue;
        // Rows in the other tabs keep the keys they were placed by.
        rows.push_back(user->listedTabs ? PlacedRow(*user) : RowFor(*user));
        user->listedTabs |= kMicBit;
    }
    std::sort(rows.begin(), rows.end(), RowLess);
    Changed();
}

void CWndUserList::Clear() {
    for (int tab = 0; tab < kTabCount; ++tab) {
        for (const auto* rows : {&tabs_[tab].rows, &pending_[tab]})
            for (const ListRow& row : *rows)
                if (row.user) row.user->listedTabs = 0;
        // Resetting the tab also drops its selection.
        tabs_[tab] = Tab{};
        pending_[tab].clear();
    }
    micQueue_.clear();
    Changed();
}

void CWndUserList::SetRedraw(bool on) {
    redraw_ = on;
    if (!on) return;
    PlacePending();
    // Notifies only if something changed while redraw was off.
    if (dirty_) Changed();
}

void CWndUserList::ShowTab(int tab) {
    if (tab < 0 || tab >= kTabCount || tab == current_) return;
    current_ = tab;
    Changed();
}

std::u16string CWndUserList::Caption(int tab) const {
    // The first tab counts everyone in the room, the others their rows.
    const std::size_t n = tab == kTabAll ? users_.Count() : tabs_[tab].rows.size();
    return kTabNames[tab] + Number(n);
}

const ListRow* CWndUserList::RowAt(int tab, int index) const {
    if (tab < 0 || tab >= kTabCount || index < 0 || std::size_t(index) >= tabs_[tab].rows.size()) return nullptr;
    return &tabs_[tab].rows[index];
}

void CWndUserList::Select(int tab, int index) {
    const ListRow* row = RowAt(tab, index);
    if (!row) return;
    // The selection is kept by kind and id, not by index.
    tabs_[tab].selectedKind = row->kind;
    tabs_[tab].selectedId = row->id;
    if (RoomUser* user = row->user) {
        // Each query is made only when its callback is set. Without the privilege, a fixed text is
        // stored, so the location is not asked for again.
        if (user->signatureWide.empty() && onQuerySignature) onQuerySignature(user->userId);
        if (user->locationText.empty()) {
            if (HasPrivilegeOver(privileges_, kPrivQueryAddress, &users_.Own(), user)) {
                if (onQueryLocation) onQueryLocation(user->userId);
            } else {
                user->locationText = u"无权获得地理位置";
            }
        }
    }
    Changed();
}

void CWndUserList::LocateUser(std::uint32_t userId) {
    for (int tab = 0; tab < kTabCount; ++tab) {
        const auto& rows = tabs_[tab].rows;
        // r.user excludes channel rows, whose id could equal a user id. The user is selected in
        // each tab that holds him.
        auto it = std::find_if(rows.begin(), rows.end(), [&](const ListRow& r) { return r.user && r.id == userId; });
        if (it != rows.end()) Select(tab, int(it - rows.begin()));
    }
}

void CWndUserList::Activate(int tab, int index) {
    const ListRow* row = RowAt(tab, index);
    if (row && row->channel && onSwitchChannel) onSwitchChannel(row->id);
}

std::u16string CWndUserList::LevelLine(const RoomUser& user) const {
    const LevelRow* row = levels_.Find(static_cast<std::int32_t>(user.level));
    return u"系统等级：" + (row ? row->name : std::u16string());
}

std::vector<MenuItem> CWndUserList::MenuFor(int tab, int index) const {
    const ListRow* row = RowAt(tab, index);
    if (!row) return {};
    if (row->channel) return BuildChannelMenu(*row->channel);
    std::vector<MenuItem> menu = BuildUserMenu({privileges_, users_.Own()}, *row->user);
    for (MenuItem& item : menu)
        if (item.id != 0 && !actions_[item.id - kFirstUserMenuId]) item.enabled = false;
    return menu;
}

void CWndUserList::OnMenu(int tab, int index, unsigned itemId) {
    const ListRow* row = RowAt(tab, index);
    if (!row) return;
    if (row->channel) {
        if (itemId == ID_CHANNEL_ENTER && onSwitchChannel) onSwitchChannel(row->id);
        if (itemId == ID_CHANNEL_TOGGLE) {
            row->channel->collapsed = !row->channel->collapsed;
            // Collapsing changes which users the first tab holds, so every tab is rebuilt.
            Relayout();
        }
        return;
    }
    const std::uint32_t userId = row->id;
    // The menu is rebuilt, so an item runs only if it is still enabled and has an action.
    for (const MenuItem& item : MenuFor(tab, index))
        if (item.id == itemId && item.enabled) actions_[itemId - kFirstUserMenuId](userId);
}

std::int32_t CWndUserList::RoleIconRow(const RoomUser& user) {
    if (user.Has(kLordTitle)) return -205;
    if (user.Has(kPartnerTitle)) return -206;
    switch (user.roomRole) {
        case kDistrictHead: return -204;
        case kOwner: return -203;
        case kDeputyOwner: return -202;
        case kManager:
        case kTempManager: {
            const std::int32_t row = SortWeightRow(user);
            // Rows outside -408..-400, such as 0 for a manager at level 0, fall back to -400.
            return row <= -400 && row >= -408 ? row : -400;
        }
        default: return 0;
    }
}

void CWndUserList::SetUserAction(unsigned itemId, UserAction action) {
    // Ids outside the user menu, the channel items among them, are ignored.
    if (itemId >= kFirstUserMenuId && itemId < kFirstUserMenuId + kUserMenuItemCount)
        actions_[itemId - kFirstUserMenuId] = std::move(action);
}

void CWndUserList::Changed() {
    // While redraw is off, a change only marks the list dirty.
    if (!redraw_) {
        dirty_ = true;
        return;
    }
    dirty_ = false;
    if (onChanged) onChanged();
}

}  // namespace zv
