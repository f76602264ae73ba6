#pragma once
// What the room window uses of the application: the loop and dialogs, the
// data tables, the system texts, the user's settings and the program folder.
#include <filesystem>

#include "chat/text_info_mgr.h"
#include "config/tables/family_table.h"
#include "config/tables/level_table.h"
#include "config/tables/privilege_table.h"
#include "config/user/user_env.h"
#include "platform/dialogs.h"
#include "platform/window_runtime.h"

namespace zv {

struct RoomEnv {
    MessageLoop& loop;
    IDialogs& dialogs;
    const LevelTable& levels;
    const PrivilegeTable& privileges;
    const FamilyTable& families;
    const CTextInfoMgr& texts;
    const UserEnv& userEnv;
    std::filesystem::path programDirectory;
};

}  // namespace zv
