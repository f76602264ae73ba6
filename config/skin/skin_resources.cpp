/*
 * Loads a skin folder's colours, its layout and four image lists. The image store is given the
 * program folder before any list is read, because list paths are relative to it.
 */
#include "config/skin/skin_resources.h"

namespace zv {

void LoadSkinFiles(SkinResources& skin, const std::filesystem::path& programDirectory, const std::string& skinDir) {
    const std::filesystem::path dir = programDirectory / skinDir;
    skin.colours.Load((dir / "colorProp.cfg").string());
    skin.layout.Load((dir / "wndProp.cfg").string());
    skin.images.SetProgramDirectory(programDirectory);
    for (const char* list : {"comskin.conf", "login/loginskin.conf", "lobby/lobbywndskin.conf", "room/roomskin.conf"}) {
        skin.images.Load((dir / list).string());
    }
}

}  // namespace zv
