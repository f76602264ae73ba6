#pragma once
// A room window on the test loop with everything it needs around it, for the
// fuzz targets that drive room-server events through it.
#include "chat/text_info_mgr.h"
#include "config/global_config.h"
#include "config/tables/client_data.h"
#include "config/user/user_env.h"
#include "net/caccclient_socket.h"
#include "platform/dialogs.h"
#include "platform/test_loop.h"
#include "room/room_messages.h"
#include "room/window/wnd_room.h"

namespace zv::fuzzing {

struct FuzzRoom {
    TestLoop loop;
    ScriptedDialogs dialogs;
    GlobalConfig config;
    ClientData tables;
    CTextInfoMgr texts;
    UserEnv userEnv;
    JoinParams join;
    CACCClientSocket socket{loop};
    CRoomSvrClientHandler handler{loop, socket, join};
    CWndRoom room{RoomEnv{loop, dialogs, handler, join, tables.levels, tables.privileges, tables.families,
                          tables.platforms, texts, userEnv, config}};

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
