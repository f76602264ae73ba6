/*
 * Refills every ClientData table from the configured data directory. Each table is cleared first,
 * then loaded from its fixed file name; the level table also reads icons from the program's Head
 * folder. Icons and scroll-bar images are replaced whole.
 */
#include "config/tables/client_data.h"

namespace zv {

void LoadClientData(ClientData& data, const GlobalConfig& config) {
    const auto dir = config.DataDirectory();
    // Clearing is needed because the loaders append: old rows would stay, and in the game and
    // level tables they would win over new ones.
    data.platforms.Clear();
    data.savedAccounts.ClearList();
    data.games.Clear();
    data.gameGroups.Clear();
    data.levels.Clear();
    data.privileges.Clear();
    data.families.Clear();

    data.platforms.Load(dir / "platform.dat");
    data.savedAccounts.Load(ClientData::SavedAccountsPath(config));
    data.games.Load(dir / "game.dat");
    data.gameGroups.Load(dir / "gameGroup.dat");
    data.levels.Load(dir / "color.dat", config.programDirectory / "Head");
    data.privileges.Load(dir / "font.dat");
    data.families.Load(dir / "family.conf");
    data.icons = LoadProgramIcons(config.platformDirectory / "icon.ico");
    data.scrollBars = LoadScrollBarImages(config.SkinDirectory());
}

}  // namespace zv
