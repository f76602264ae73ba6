/*
 * Maps a user id to a room role from the stored holders, and writes the role line shown for a user
 * from his role and title bits.
 */
#include "room/user_list/room_roles.h"

#include <algorithm>

namespace zv {

std::uint32_t RoomRoles::RoleOf(std::uint32_t userId, std::uint32_t userFlags) const {
    // Checks go from the highest role down, so an id held twice gets the higher role; the temp
    // manager flag counts only when no listed role matches.
    if (userId == headId) return kDistrictHead;
    if (userId == ownerId) return kOwner;
    if (userId == deputyId1 || userId == deputyId2) return kDeputyOwner;
    if (std::find(managerIds.begin(), managerIds.end(), userId) != managerIds.end()) return kManager;
    return (userFlags & kTempManagerFlag) ? kTempManager : kNoRole;
}

void RoomRoles::SetManagers(const std::uint32_t* ids, std::size_t count) {
    // Ids beyond the first 200 are dropped.
    managerIds.assign(ids, ids + std::min(count, kMaxManagerIds));
}

std::u16string RoleLine(const RoomUser& user) {
    std::u16string line;
    switch (user.roomRole) {
        case kTempManager: line = u"房间等级：房间临时管理员"; break;
        case kManager: line = u"房间等级：房间管理员"; break;
        case kDeputyOwner: line = u"房间等级：副房主"; break;
        case kOwner: line = u"房间等级：房主"; break;
        case kDistrictHead: line = u"房间等级：区长"; break;
        // Without a role, level 0 reads as guest and any other level as registered.
        default: line = user.level != 0 ? u"房间等级：注册用户" : u"房间等级：游客"; break;
    }
    if (user.Has(kLordTitle)) line += u"+城主";
    if (user.Has(kPartnerTitle)) line += u"+城主夫人";
    return line;
}

}  // namespace zv
