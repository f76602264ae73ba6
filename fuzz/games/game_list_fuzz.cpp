// game.dat and gameGroup.dat bytes through the games panel, the game menu and
// the launcher: every entry is launched with a recording context, so the
// addresses, titles and command lines are built from whatever the files hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lobby/games/launch_game.h"
#include "lobby/games/wnd_game_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\f');
    zv::GameTable games;
    games.LoadText(bytes.substr(0, split));
    zv::GameGroupList groups;
    groups.LoadText(split == std::string_view::npos ? bytes : bytes.substr(split + 1));
    zv::CWndGameList panel(games, groups);
    std::size_t launched = 0;
    zv::GameLaunchContext context{7, u"玩家", "pw'", "/nonexistent", {}, {}};
    context.openGameWindow = [&](int, int, int, const std::u16string& address, const std::u16string&) {
        launched += address.size();
    };
    context.startProcess = [&](const std::filesystem::path&, const std::vector<std::string>& args,
                               const std::filesystem::path&) { launched += args.size(); };
    panel.launch = [&](const zv::GameEntry& game) { zv::LaunchGame(game, context); };
    for (const auto& tab : panel.Tabs()) {
        panel.PressTab(tab.id);
        for (std::size_t i = 0; i < tab.games.size() && i < 64; ++i)
            panel.OnPress(int(i % 4) * 51 + 5, int(i / 4) * 60 + 5, 204);
        panel.OnMouseMove(5, 5, 204, std::uint32_t(launched));
    }
    for (const auto& item : zv::BuildGameMenu(games))
        if (const zv::GameEntry* game = zv::GameForCommand(games, item.command)) zv::LaunchGame(*game, context);
    return 0;
}
