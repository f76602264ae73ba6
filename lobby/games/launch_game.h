#pragma once
// Starting a game of the games panel by its launch kind: a web game in a game
// window with the user's credentials in its address, a local program with the
// user's id and the digest of his password, or a web game without credentials.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/tables/game_table.h"

namespace zv {

enum GameLaunchKind : int { kWebGameWithCredentials = 0, kLocalGame = 1, kWebGame = 2 };

// What the launcher reads of the logged-in user and asks of the client.
struct GameLaunchContext {
    std::uint32_t userId = 0;
    std::u16string nickname;
    std::string password;  // code-page bytes as sent at login; empty for a guest
    std::filesystem::path programDirectory;
    // Opens (or raises) the game window.
    std::function<void(int gameId, int width, int height, const std::u16string& address, const std::u16string& title)>
        openGameWindow;
    // Starts a program without a shell; the client keeps no link to it.
    std::function<void(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& workDir)>
        startProcess;
};

constexpr std::size_t kMaxGameAddress = 255;

// "%s?%s": the game's address and the Base64 of "userid=%d&userpassword=%s";
// nothing when the whole would not fit in 255 bytes (a cut credential would
// only fail at the game's site).
std::optional<std::u16string> CredentialAddress(const GameEntry& game, std::uint32_t userId,
                                                const std::string& password);
// "%s %s(%u)": the window's title.
std::u16string GameWindowTitle(const GameEntry& game, const std::u16string& nickname, std::uint32_t userId);
// The command line "%s %u %s" as program arguments: the game's address split
// at blanks (double quotes keep blanks), then the id and the password's digest.
std::vector<std::string> LocalGameArguments(const GameEntry& game, std::uint32_t userId, const std::string& password);

// Launches `game` by its kind; other kinds do nothing. True when something started.
bool LaunchGame(const GameEntry& game, const GameLaunchContext& context);

}  // namespace zv
