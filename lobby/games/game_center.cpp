/*
 * Launches games for the logged-in user from a menu command or the games panel, sending web games
 * to the shared game windows and local ones to startProcess.
 */
#include "lobby/games/game_center.h"

#include "platform/process.h"

namespace zv {

CGameCenter::CGameCenter(IDialogs& dialogs, const GlobalConfig& config, const GameTable& games,
                         const GameGroupList& groups, std::function<GameLaunchContext()> who)
    : startProcess([](const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& workDir) { StartProcess(program, args, workDir); }),
      games_(games),
      groups_(groups),
      who_(std::move(who)),
      windows_(dialogs, config.sysnotify_url) {}

void CGameCenter::Launch(const GameEntry& game) {
    // The context is asked for on each launch, so the current user's details are used; the two
    // callbacks are filled in here.
    GameLaunchContext context = who_();
    context.openGameWindow = [this](int id, int width, int height, const std::u16string& address,
                                    const std::u16string& title) {
        windows_.OpenGameWindow(id, width, height, address, title);
    };
    context.startProcess = startProcess;
    LaunchGame(game, context);
}

void CGameCenter::OnMenuCommand(unsigned command) {
    // A command that matches no game does nothing.
    if (const GameEntry* game = GameForCommand(games_, command)) Launch(*game);
}

std::unique_ptr<CWndGameList> CGameCenter::MakePanel() {
    auto panel = std::make_unique<CWndGameList>(games_, groups_);
    // The panel calls back into this center, so it must not outlive it.
    panel->launch = [this](const GameEntry& game) { Launch(game); };
    return panel;
}

}  // namespace zv
