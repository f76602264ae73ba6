#pragma once
// The client's games: the deployment's game tables, the process-wide game
// windows, and launching for the logged-in user from the games panel or the
// chat bar's game menu.
#include <functional>
#include <memory>

#include "config/global_config.h"
#include "config/tables/game_group_list.h"
#include "config/tables/game_table.h"
#include "lobby/games/launch_game.h"
#include "lobby/games/wnd_game.h"
#include "lobby/games/wnd_game_list.h"

namespace zv {

class CGameCenter {
public:
    // `who`: the logged-in user's id, nickname and password as the launcher reads them.
    CGameCenter(IDialogs& dialogs, const GlobalConfig& config, const GameTable& games, const GameGroupList& groups,
                std::function<GameLaunchContext()> who);

    void Launch(const GameEntry& game);
    // A command of the game menu (gameId + 13000).
    void OnMenuCommand(unsigned command);
    std::vector<GameMenuItem> Menu() const { return BuildGameMenu(games_); }
    // A games panel over the tables as they are now, launching here.
    std::unique_ptr<CWndGameList> MakePanel();
    CGameWindows& windows() { return windows_; }

    // Starts local games; the platform's process helper unless a test replaces it.
    std::function<void(const std::filesystem::path&, const std::vector<std::string>&, const std::filesystem::path&)>
        startProcess;

private:
    const GameTable& games_;
    const GameGroupList& groups_;
    std::function<GameLaunchContext()> who_;
    CGameWindows windows_;
};

}  // namespace zv
