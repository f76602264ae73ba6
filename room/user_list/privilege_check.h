#pragma once
// The rights check the whole room uses: a user's effective rank looked up in
// the privilege table, alone or as an (actor, target) pair.
#include <cstdint>

#include "config/tables/privilege_table.h"
#include "room/user_list/room_user.h"

namespace zv {

// Action ids the client asks about.
enum PrivilegeAction : int {
    kPrivChat = 0,
    kPrivWhisper = 3,
    kPrivWatchWithoutConsent = 5,
    kPrivEnterInvisibly = 9,
    kPrivSpecialMark = 11,
    kPrivPointsExchange = 13,
    kPrivRoomInfo = 14,
    kPrivVipWelcome = 15,
    kPrivPublicMic = 16,
    kPrivPrivateMic = 17,
    kPrivSecretMic = 18,
    kPrivChargeMic = 19,
    kPrivManagers = 22,
    kPrivBlacklist = 23,
    kPrivTempManagers = 24,
    kPrivFullAddress = 27,
    kPrivSeeInvisible = 31,
    kPrivPutOnPublicMic = 100,
    kPrivPutOnPrivateMic = 101,
    kPrivPutOnSecretMic = 102,
    kPrivTakeOffPublicMic = 103,
    kPrivTakeOffPrivateMic = 104,
    kPrivTakeOffSecretMic = 105,
    kPrivMute = 107,
    kPrivKick = 108,
    kPrivWatchSecretMic = 109,
    kPrivWatchChargeMic = 110,
    kPrivQueryAddress = 111,
};

std::int32_t EffectiveRank(const RoomUser& user);

bool HasPrivilege(const PrivilegeTable& table, int action, const RoomUser& user);
bool HasPrivilegeOver(const PrivilegeTable& table, int action, const RoomUser* actor, const RoomUser* target);

// Whether `own` may invite `target` into his channel, on level codes and roles.
bool CanInvite(const RoomUser& own, const RoomUser& target);

}  // namespace zv
