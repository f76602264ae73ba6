#pragma once
// A user as the room server lists him (RoomUserRecord) copied into a room
// user entry.
#include "room/room_records.h"
#include "room/user_list/room_user.h"

namespace zv {

// Every record field but listValue, which only the user list keeps
// (`withListValue`). The nickname's last byte is 0 whatever came.
void FillFromRecord(RoomUser& entry, const RoomUserRecord& record, bool withListValue);

}  // namespace zv
