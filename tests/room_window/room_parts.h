#pragma once
// A room window over the assembled program directory's data tables and
// texts, on a given loop, with scripted dialogs and an unconnected room
// connection: what the room's tests and benchmark build on.
#include <cstdlib>
#include <filesystem>

#include "chat/text_info_mgr.h"
#include "config/global_config.h"
#include "config/tables/client_data.h"
#include "config/user/user_env.h"
#include "net/caccclient_socket.h"
#include "platform/dialogs.h"
#include "room/window/wnd_room.h"

namespace zv::testing {

inline std::filesystem::path ProgramDir() {
    const char* dir = std::getenv("ZV_PROGRAM_DIR");
    return dir ? dir : ".";
}

struct RoomParts {
    explicit RoomParts(MessageLoop& loop, const std::filesystem::path& programDir = ProgramDir())
        : socket(loop), handler(loop, socket, join) {
        SetProgramPaths(config, programDir / "zorvik");
        LoadClientData(data, config);
        texts.Load(config.DataDirectory());
        room = std::make_unique<CWndRoom>(RoomEnv{loop, dialogs, handler, join, data.levels, data.privileges,
                                                  data.families, data.platforms, texts, userEnv, config});
        room->Create();
    }

    ScriptedDialogs dialogs;
    GlobalConfig config;
    ClientData data;
    CTextInfoMgr texts;
    UserEnv userEnv;
    JoinParams join;
    CACCClientSocket socket;
    CRoomSvrClientHandler handler;
    std::unique_ptr<CWndRoom> room;
};

}  // namespace zv::testing
