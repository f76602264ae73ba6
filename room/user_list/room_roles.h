#pragma once
// Room roles: who holds which role comes from the room information; every
// role value has bit 0x20, which the rights and the list test.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "room/user_list/room_user.h"

namespace zv {

enum RoomRole : std::uint32_t {
    kNoRole = 0,
    kTempManager = 32,
    kManager = 288,
    kDeputyOwner = 544,
    kOwner = 800,
    kDistrictHead = 1056,
};

constexpr std::uint32_t kStaffBit = 0x20;
constexpr std::uint32_t kSpecialLevel = 1808;

// The holders of the room's roles, from the join reply and later room events.
struct RoomRoles {
    static constexpr std::size_t kMaxManagerIds = 200;

    std::uint32_t headId = 0;
    std::uint32_t ownerId = 0;
    std::uint32_t deputyId1 = 0;
    std::uint32_t deputyId2 = 0;
    std::vector<std::uint32_t> managerIds;  // at most kMaxManagerIds
    std::unordered_set<std::uint32_t> specialList;  // ids listed at level 1808

    std::uint32_t RoleOf(std::uint32_t userId, std::uint32_t userFlags) const;
    void SetManagers(const std::uint32_t* ids, std::size_t count);
};

// "房间等级：…" with the title suffixes, as the hover popup shows it.
std::u16string RoleLine(const RoomUser& user);

}  // namespace zv
