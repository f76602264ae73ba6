#pragma once
// The room's management commands on users (kick, mute, blacklist, managers,
// temporary managers) with their privilege checks and texts, and the events
// that announce their outcome. Refusals are lines in the public view and
// send nothing; the server's events are the only confirmation.
#include <cstdint>
#include <functional>

#include "room/room_records.h"
#include "room/session/room_context.h"

namespace zv {

// Where a blacklist entry was asked for: the texts differ.
enum class BlacklistSource { kUserMenu, kWindow };

class RoomManager {
public:
    explicit RoomManager(RoomContext& room) : room_(room) {}

    void KickUser(std::uint32_t id);
    // `on` 1 mutes, 0 releases; anything else is refused.
    void MuteUser(std::uint32_t id, int on);
    void AddToBlacklist(std::uint32_t id, BlacklistSource source);
    void RemoveFromBlacklist(std::uint32_t id);
    void AddManager(std::uint32_t id);
    void RemoveManager(std::uint32_t id);
    void AddTempManager(std::uint32_t id);
    void RemoveTempManager(std::uint32_t id);

    // Event 78: a list change announced.
    void OnListChanged(const ListOperationRecord& op);
    // Event 92: operator at 4, target at 8, mute at 12 of the 16-byte copy.
    void OnMute(const std::uint8_t* copy);

    // The own user was muted (true) or released: his mute time is kept and saved.
    std::function<void(bool muted)> onOwnMute;
    // Roles changed: the management window's lists follow.
    std::function<void()> onRolesChanged;

    // The green notice line of our own texts (some carry HTML entities).
    void NoticeLine(const std::u16string& html);

private:
    bool Over(int action, const RoomUser& target) const;
    bool Holds(int action) const;
    std::uint32_t OwnId() const { return room_.users.Own().userId; }
    void Send(std::uint32_t targetId, std::uint8_t action, std::uint8_t list, std::uint32_t channelId = 0);
    bool ManagerListFull() const;
    void ChangeRole(RoomUser* target, std::uint32_t role);

    RoomContext& room_;
};

}  // namespace zv
