/*
 * Answers rights questions by turning a user into a signed rank and asking the privilege table's
 * entry for the action whether that rank is allowed. Staff levels keep their level, titles and
 * room roles map to negative ranks, and managers at some levels are lifted to 1088. Single actions
 * test one rank; pair actions test actor and target ranks together.
 */
#include "room/user_list/privilege_check.h"

#include <algorithm>
#include <initializer_list>

#include "room/user_list/room_roles.h"

namespace zv {
namespace {

bool OneOf(std::uint32_t v, std::initializer_list<std::uint32_t> list) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

std::int32_t Rank(std::uint32_t level) { return static_cast<std::int32_t>(level); }

bool IsSingleUserAction(int action) {
    return (action >= 2 && action <= 9) || action == 12 || (action >= 14 && action <= 30) || action == 32;
}

bool IsPairAction(int action) { return action == kPrivSeeInvisible || (action >= 100 && action <= 111); }

}  // namespace

std::int32_t EffectiveRank(const RoomUser& user) {
    // A level with the staff bit wins over titles and roles: level 288 stays rank 288.
    if (user.level & kStaffBit) return Rank(user.level);
    if (user.Has(kAnyTitle)) return -205;
    switch (user.roomRole) {
        case kDistrictHead: return -204;
        case kOwner: return -203;
        case kDeputyOwner: return -202;
        case kTempManager:
        case kManager:
            // Managers of these levels rank with the fourth wealth tier.
            if (OneOf(user.level, {64, 320, 576, 832, 272, 528, 784, 1040, 1808, 1296})) return 1088;
            return Rank(user.level);
        default: return Rank(user.level);
    }
}

bool HasPrivilege(const PrivilegeTable& table, int action, const RoomUser& user) {
    const PrivilegeEntry* entry = table.Find(action);
    if (!entry) return false;
    switch (action) {
        case kPrivChat:
        // Chat and action 1 test the raw level, ignoring titles and roles.
        case 1: return entry->AllowsRank(Rank(user.level));
        case kPrivSpecialMark:
            // Titled users and these levels have the mark without asking the table.
            if (user.Has(kAnyTitle) || OneOf(user.level, {32, 288, 800, 1056, 1312, 544, 1808})) return true;
            return entry->AllowsRank(EffectiveRank(user));
        case kPrivPointsExchange: {
            // Only district heads and owners are lifted here; deputies and managers use their
            // level.
            const std::int32_t rank = user.roomRole == kDistrictHead ? -204
                                      : user.roomRole == kOwner      ? -203
                                                                     : Rank(user.level);
            return entry->AllowsRank(rank);
        }
        // An action outside the single-user ranges is denied even when the table has an entry for
        // it.
        default: return IsSingleUserAction(action) && entry->AllowsRank(EffectiveRank(user));
    }
}

bool HasPrivilegeOver(const PrivilegeTable& table, int action, const RoomUser* actor, const RoomUser* target) {
    if (!IsPairAction(action) || !actor || !target) return false;
    // Querying one's own address is allowed before the table is consulted, even when it has no
    // entry.
    if (action == kPrivQueryAddress && actor->userId == target->userId) return true;
    const PrivilegeEntry* entry = table.Find(action);
    return entry && entry->AllowsPair(EffectiveRank(*actor), EffectiveRank(*target));
}

bool CanInvite(const RoomUser& own, const RoomUser& target) {
    const std::uint32_t l = own.level, t = target.level;
    // Level 0 never invites, and a staff level always may.
    if (l == 0) return false;
    if (l & kStaffBit) return true;
    // A special level, or a staff role other than temp manager, may invite any target whose level
    // lacks the staff bit.
    if (l == kSpecialLevel || ((own.roomRole & kStaffBit) && own.roomRole != kTempManager)) {
        if (!(t & kStaffBit)) return true;
    }
    // A 0x10 level never invites staff or special targets here; among 0x10 levels only lower
    // codes, so 272 may invite 16 but not 528.
    if (l & 0x10) {
        if ((t & kStaffBit) || (target.roomRole & kStaffBit) || t == kSpecialLevel) return false;
        if (t & 0x10) return t < l;
        if ((t & 0x40) || t == 0) return true;
    }
    // Anything else is allowed only to a 0x40 level, and only for a lower code.
    return (l & 0x40) && l > t;
}

}  // namespace zv
