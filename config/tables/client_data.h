#pragma once
// The deployment's data tables held for the whole run, loaded at start-up and
// again when the user switches platform.
#include "config/global_config.h"
#include "config/tables/family_table.h"
#include "config/tables/game_group_list.h"
#include "config/tables/game_table.h"
#include "config/tables/level_table.h"
#include "config/tables/platform_list.h"
#include "config/tables/privilege_table.h"
#include "config/tables/program_images.h"
#include "config/tables/saved_accounts.h"

namespace zv {

struct ClientData {
    PlatformList platforms;
    SavedAccounts savedAccounts;
    GameTable games;
    GameGroupList gameGroups;
    LevelTable levels;
    PrivilegeTable privileges;
    FamilyTable families;
    ProgramIcons icons;
    ScrollBarImages scrollBars;

    static std::filesystem::path SavedAccountsPath(const GlobalConfig& config) {
        return config.DataDirectory() / "music.pak";
    }
};

// Clears every table and reads them again from the configuration's platform
// folder. Missing or damaged files leave their tables empty, unreported. The
// gift catalogue, the picture connection and the windows' icons and account
// list are refreshed by the caller.
void LoadClientData(ClientData& data, const GlobalConfig& config);

}  // namespace zv
