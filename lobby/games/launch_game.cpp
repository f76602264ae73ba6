/*
 * Turns a game table entry into a launch. Web games open a game window at the page size plus the
 * frame, with or without the user's credentials in the address; local games start a program with
 * arguments split from the entry's address, followed by the user id and a password hash.
 */
#include "lobby/games/launch_game.h"

#include "outside/crypt/base64.h"
#include "outside/crypt/md5.h"
#include "platform/code_page.h"

namespace zv {
namespace {

constexpr int kFrameWidth = 4, kFrameHeight = 37;  // the window's frame around the page area

}  // namespace

std::optional<std::u16string> CredentialAddress(const GameEntry& game, std::uint32_t userId,
                                                const std::string& password) {
    // The credentials go Base64-encoded after a "?" on the game's address; a result longer than
    // kMaxGameAddress gives nothing.
    const std::string query = "userid=" + std::to_string(userId) + "&userpassword=" + password;
    const std::string address = ToCodePage(game.gameAddress) + "?" + public_crypt::Base64Encode(query.data(), query.size());
    if (address.size() > kMaxGameAddress) return std::nullopt;
    return ToWide(address);
}

std::u16string GameWindowTitle(const GameEntry& game, const std::u16string& nickname, std::uint32_t userId) {
    return game.gameName + u" " + nickname + u"(" + Utf8ToWide(std::to_string(userId)) + u")";
}

std::vector<std::string> LocalGameArguments(const GameEntry& game, std::uint32_t userId, const std::string& password) {
    std::vector<std::string> args;
    std::string word;
    bool quoted = false, inWord = false;
    // Splits on spaces and tabs outside double quotes; quote marks are dropped, and "" still makes
    // an empty argument. For game.exe "a b" c the words are game.exe, a b and c, then the user id
    // and the MD5 hex of the password.
    for (char c : WideToUtf8(game.gameAddress)) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) args.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) args.push_back(std::move(word));
    args.push_back(std::to_string(userId));
    args.push_back(public_crypt::Md5Hex(password.data(), password.size()));
    return args;
}

bool LaunchGame(const GameEntry& game, const GameLaunchContext& c) {
    // An 800 by 600 page gives an 804 by 637 window.
    const int width = game.windowWidth + kFrameWidth, height = game.windowHeight + kFrameHeight;
    switch (game.launchKind) {
        case kWebGameWithCredentials: {
            const auto address = CredentialAddress(game, c.userId, c.password);
            // Without a window callback nothing opens and false is returned.
            if (!address || !c.openGameWindow) return false;
            c.openGameWindow(game.gameId, width, height, *address, GameWindowTitle(game, c.nickname, c.userId));
            return true;
        }
        case kWebGame:
            if (!c.openGameWindow) return false;
            c.openGameWindow(game.gameId, width, height, game.gameAddress, GameWindowTitle(game, c.nickname, c.userId));
            return true;
        case kLocalGame: {
            std::vector<std::string> args = LocalGameArguments(game, c.userId, c.password);
            // The user id and hash are always appended, so fewer than three entries means the
            // address held no program word.
            if (args.size() < 3 || !c.startProcess) return false;
            // The program is named relative to the program folder, which is also its working folder.
            const std::filesystem::path program = c.programDirectory / args.front();
            args.erase(args.begin());
            c.startProcess(program, args, c.programDirectory);
            return true;
        }
        default: return false;
    }
}

}  // namespace zv
