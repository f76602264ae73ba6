#pragma once
// The room's users by id, the own entry among them, the channel rows and the
// room roles. Entries of other users come from a pool and go back to it; the
// own entry lives as long as the list and is never pooled.
#include <deque>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "config/tables/family_table.h"
#include "config/tables/privilege_table.h"
#include "room/user_list/room_roles.h"
#include "room/user_list/room_user.h"

namespace zv {

class RoomUserList {
public:
    static constexpr std::size_t kChannelSlots = 20;

    RoomUserList(const PrivilegeTable& privileges, const FamilyTable& families)
        : privileges_(privileges), families_(families) {}

    RoomUser& Own() { return own_; }
    const RoomUser& Own() const { return own_; }
    // The server assigns the own id at every join and channel switch.
    void SetOwnId(std::uint32_t id);

    // An empty entry from the pool.
    RoomUser* Acquire();
    void Release(RoomUser* entry);
    // The record's derived fields: level 1808 for the special list, the
    // family name, the wide nickname and the room role.
    void Prepare(RoomUser& entry) const;
    // Stores `entry` (true), or copies every field of it into the entry with
    // the same id and gives `entry` back to the pool (false). `stored` is the
    // entry that now holds the user.
    bool AddOrUpdate(RoomUser* entry, RoomUser*& stored);
    RoomUser* Find(std::uint32_t id);
    const RoomUser* Find(std::uint32_t id) const;
    // Returns the entry to the pool (never the own entry, which only leaves the map).
    void Remove(std::uint32_t id);
    // Every other user back to the pool, the channels and roles cleared.
    void Clear();
    // Every other user back to the pool; channels and roles stay.
    void ClearUsers();
    std::size_t Count() const { return users_.size(); }

    template <typename Fn>
    void ForEach(Fn&& fn) {
        for (auto& [id, user] : users_) fn(*user);
    }

    // Channel rows, one per used slot.
    ChannelRow* Channel(std::uint32_t id);
    const ChannelRow* Channel(std::uint32_t id) const;
    std::vector<std::unique_ptr<ChannelRow>>& Channels() { return channels_; }
    void ClearChannels() { channels_.clear(); }
    // Adds or renames; the own channel starts expanded, others collapsed.
    ChannelRow& SetChannel(std::uint32_t id, std::u16string name, std::string password, std::uint8_t pinned,
                           int iconKind);

    // Listed at all: his channel is known and he is visible, is the own
    // user, or the own user may see invisible users over him.
    bool IsListed(const RoomUser& user) const;
    // Every user's room role from the room roles.
    void RecomputeRoles();

    RoomRoles roles;

private:
    const PrivilegeTable& privileges_;
    const FamilyTable& families_;
    RoomUser own_;
    std::unordered_map<std::uint32_t, RoomUser*> users_;
    std::deque<RoomUser> arena_;      // every entry ever made; addresses stay put
    std::vector<RoomUser*> spare_;    // the pool
    std::vector<std::unique_ptr<ChannelRow>> channels_;
};

}  // namespace zv
