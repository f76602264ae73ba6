#pragma once
// What the room uses of the application: the loop and dialogs, the room
// connection with its join parameters, the data tables, the system texts,
// the user's settings and the configuration.
#include <filesystem>
#include <string>

#include "chat/text_info_mgr.h"
#include "config/global_config.h"
#include "config/tables/family_table.h"
#include "config/tables/level_table.h"
#include "config/tables/platform_list.h"
#include "config/tables/privilege_table.h"
#include "config/user/user_env.h"
#include "platform/dialogs.h"
#include "platform/window_runtime.h"
#include "room/join_params.h"
#include "room/room_svr_client_handler.h"

namespace zv {

struct RoomEnv {
    MessageLoop& loop;
    IDialogs& dialogs;
    CRoomSvrClientHandler& handler;
    JoinParams& join;
    const LevelTable& levels;
    const PrivilegeTable& privileges;
    const FamilyTable& families;
    const PlatformList& platforms;
    const CTextInfoMgr& texts;
    UserEnv& userEnv;  // the media switches live here too
    const GlobalConfig& config;  // the program folder, the user-information page
};

}  // namespace zv
