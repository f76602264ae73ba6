/*
 * Keeps the room's users in an id map of pointers. Entries of other users are drawn from a
 * deque-backed pool with Acquire, filled by the caller, finished with Prepare and stored with
 * AddOrUpdate. They go back to the pool through Remove, ClearUsers or a merge into an existing
 * entry. The own entry is a member that the map points at under the own id, so SetOwnId must move
 * that key, and Remove and Release refuse it. Channel rows are owned apart from the users and
 * found by a linear scan.
 */
#include "room/user_list/room_user_list.h"

#include <algorithm>

#include "platform/code_page.h"
#include "room/user_list/privilege_check.h"

namespace zv {
namespace {

// A user record carries no balances or own texts: a record of the own user
// must not wipe what the join reply and the login gave.
void KeepOwnFields(RoomUser& incoming, const RoomUser& own) {
    incoming.bankBalance = own.bankBalance;
    incoming.coins = own.coins;
    incoming.points = own.points;
    incoming.treasureBoxes = own.treasureBoxes;
    incoming.profileCode = own.profileCode;
    incoming.signature = own.signature;
    incoming.signatureWide = own.signatureWide;
}

}  // namespace

void RoomUserList::SetOwnId(std::uint32_t id) {
    // The old key is dropped only while it still maps to the own entry, so an entry of another
    // user stored under that id stays in the map.
    if (auto it = users_.find(own_.userId); it != users_.end() && it->second == &own_) users_.erase(it);
    if (id != 0) {
        Remove(id);  // an entry of another user under this id would be listed twice
        users_[id] = &own_;
    }
    own_.userId = id;
}

RoomUser* RoomUserList::Acquire() {
    // A deque keeps element addresses on emplace_back, so pointers handed out earlier stay valid
    // as the arena grows.
    if (spare_.empty()) return &arena_.emplace_back();
    RoomUser* entry = spare_.back();
    spare_.pop_back();
    return entry;
}

void RoomUserList::Release(RoomUser* entry) {
    // The own entry is never reset or pooled. Resetting other entries here means Acquire always
    // hands back an empty entry.
    if (!entry || entry == &own_) return;
    *entry = RoomUser{};
    spare_.push_back(entry);
}

void RoomUserList::Prepare(RoomUser& entry) const {
    if (roles.specialList.contains(entry.userId)) entry.level = kSpecialLevel;
    if (entry.nickname.size() > 31) entry.nickname.resize(31);
    entry.nicknameWide = ToWide(entry.nickname);
    // A familyId of 0 gives an empty name without asking the family table.
    entry.familyName = entry.familyId != 0 ? families_.Name(static_cast<int>(entry.familyId)) : std::string();
    entry.familyNameWide = ToWide(entry.familyName);
    entry.roomRole = roles.RoleOf(entry.userId, entry.userFlags);
}

bool RoomUserList::AddOrUpdate(RoomUser* entry, RoomUser*& stored) {
    // try_emplace inserts only for a new id. For a known id it leaves the map as it is, and `it`
    // points at the entry already stored.
    auto [it, added] = users_.try_emplace(entry->userId, entry);
    stored = it->second;
    if (added) return true;
    // A record for the own id keeps the own balances and texts before it overwrites the own entry.
    if (stored == &own_) KeepOwnFields(*entry, own_);
    // Where the list holds him stays known, so his rows are replaced, not doubled.
    entry->listedTabs = stored->listedTabs;
    entry->listedPinned = stored->listedPinned;
    entry->listedChannel = stored->listedChannel;
    entry->listedWeight = stored->listedWeight;
    entry->headImageAsked = stored->headImageAsked;
    *stored = std::move(*entry);
    // `entry` has been moved from and is now reset and pooled, so callers must go on with
    // `stored`.
    Release(entry);
    return false;
}

RoomUser* RoomUserList::Find(std::uint32_t id) {
    auto it = users_.find(id);
    return it == users_.end() ? nullptr : it->second;
}

const RoomUser* RoomUserList::Find(std::uint32_t id) const {
    auto it = users_.find(id);
    return it == users_.end() ? nullptr : it->second;
}

void RoomUserList::Remove(std::uint32_t id) {
    auto it = users_.find(id);
    // An unknown id does nothing, and the own entry stays listed under its id.
    if (it == users_.end() || it->second == &own_) return;
    Release(it->second);
    users_.erase(it);
}

void RoomUserList::Clear() {
    ClearUsers();
    channels_.clear();
    roles = RoomRoles{};
}

void RoomUserList::ClearUsers() {
    for (auto& [id, user] : users_) Release(user);
    users_.clear();
    // Puts the own entry back, so Count includes the own user whenever the own id is nonzero.
    if (own_.userId != 0) users_[own_.userId] = &own_;
}

ChannelRow* RoomUserList::Channel(std::uint32_t id) {
    for (auto& c : channels_)
        if (c->channelId == id) return c.get();
    return nullptr;
}

const ChannelRow* RoomUserList::Channel(std::uint32_t id) const {
    // Reuses the non-const scan, which changes nothing.
    return const_cast<RoomUserList*>(this)->Channel(id);
}

ChannelRow& RoomUserList::SetChannel(std::uint32_t id, std::u16string name, std::string password,
                                     std::uint8_t pinned, int iconKind) {
    ChannelRow* row = Channel(id);
    if (!row) {
        row = channels_.emplace_back(std::make_unique<ChannelRow>()).get();
        row->channelId = id;
        // Only a new row gets the collapsed state: a call on an existing row renames it and leaves
        // collapsed as it was.
        row->collapsed = id != own_.channelId;
    }
    row->name = std::move(name);
    row->password = std::move(password);
    row->pinned = pinned;
    // Out-of-range kinds are pulled to the ends, e.g. 7 becomes 4 and -1 becomes 0.
    row->iconKind = std::clamp(iconKind, 0, 4);
    return *row;
}

bool RoomUserList::IsListed(const RoomUser& user) const {
    // A user whose channel has no row is never listed, the own user included.
    if (!Channel(user.channelId)) return false;
    if (!user.Has(kInvisible) || &user == &own_) return true;
    return HasPrivilegeOver(privileges_, kPrivSeeInvisible, &own_, &user);
}

void RoomUserList::RecomputeRoles() {
    // The stored roomRole is what sorting, the management tab and the menus read, so it must be
    // recomputed after `roles` changes.
    for (auto& [id, user] : users_) user->roomRole = roles.RoleOf(user->userId, user->userFlags);
}

}  // namespace zv
