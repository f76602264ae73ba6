#pragma once
// A room window on the test loop, for the fuzz targets that drive room-server
// events through it.
#include "platform/test_loop.h"
#include "room/room_messages.h"
#include "tests/room_window/room_parts.h"

namespace zv::fuzzing {

struct FuzzRoom {
    TestLoop loop;
    testing::RoomParts parts{loop};
    CWndRoom& room = *parts.room;

    // Room 1 afresh, joined as user 10001 in channel 1.
    void Join() {
        room.Reset();
        JoinReplyHead head{};
        head.ownId = 10001;
        head.roomId = 1;
        head.ownChannel = 1;
        room.OnRoomMessage(RW_JOINED, sizeof head, reinterpret_cast<LParam>(&head));
    }
};

}  // namespace zv::fuzzing
