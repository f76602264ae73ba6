#pragma once
// The process's skin: images, layout rules and colours from the skin folder.
#include <filesystem>
#include <string>

#include "config/skin/skin_colours.h"
#include "config/skin/wnd_layout_table.h"
#include "config/skin/wnd_res_img_mgr.h"

namespace zv {

struct SkinResources {
    CWndResImgMgr images;
    WndLayoutTable layout;
    SkinColours colours;
};

// Reads, each failure ignored and in this order: colorProp.cfg, wndProp.cfg,
// comskin.conf, login/loginskin.conf, lobby/lobbywndskin.conf, room/roomskin.conf
// from programDirectory/skinDir.
void LoadSkinFiles(SkinResources& skin, const std::filesystem::path& programDirectory, const std::string& skinDir);

}  // namespace zv
