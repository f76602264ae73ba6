#pragma once
// CWndGame: one game window, a pop-up whose page area is a web view. It shows
// the system-notice page first, then the game's address; a game address that
// fails to load gives the message box "error". CGameWindows keeps the
// process-wide list: a game already open is raised, a closed window object is
// reused for the next game.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace zv {

class IGamePage {
public:
    virtual ~IGamePage() = default;
    virtual void Navigate(const std::u16string& url) = 0;
};

class CWndGame {
public:
    enum class Load { kNone, kNotice, kGame, kShown };
    static constexpr int kPageLeft = 2, kPageTop = 35;

    CWndGame(IDialogs& dialogs, std::u16string noticePage) : dialogs_(dialogs), noticePage_(std::move(noticePage)) {}

    // Creates the window for `gameId` (width × height, centred, on top) and starts its page.
    void Create(int gameId, int width, int height, const std::u16string& address, const std::u16string& title);
    void Raise();
    void Minimise();
    // Closing destroys the window; the object waits for the next game (id -1).
    void Close();
    // The page area reports each finished load.
    void OnLoadFinished(bool ok);
    void SetPage(IGamePage* page) { page_ = page; }

    int GameId() const { return gameId_; }
    const std::u16string& Title() const { return title_; }
    const std::u16string& Address() const { return address_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Minimised() const { return minimised_; }
    unsigned Raises() const { return raises_; }
    Load LoadState() const { return load_; }

    std::function<void()> onChanged;

private:
    void Changed();

    IDialogs& dialogs_;
    std::u16string noticePage_;
    IGamePage* page_ = nullptr;
    int gameId_ = -1;
    int width_ = 0, height_ = 0;
    std::u16string address_, title_ = u"游戏";
    bool minimised_ = false;
    unsigned raises_ = 0;
    Load load_ = Load::kNone;
};

class CGameWindows {
public:
    CGameWindows(IDialogs& dialogs, std::u16string noticePage)
        : dialogs_(dialogs), noticePage_(std::move(noticePage)) {}

    void OpenGameWindow(int gameId, int width, int height, const std::u16string& address, const std::u16string& title);
    CWndGame* Find(int gameId);
    const std::vector<std::unique_ptr<CWndGame>>& Windows() const { return windows_; }

    // A window object was made: its view is attached here.
    std::function<void(CWndGame&)> onNewWindow;

private:
    IDialogs& dialogs_;
    std::u16string noticePage_;
    std::vector<std::unique_ptr<CWndGame>> windows_;
};

}  // namespace zv
