/*
 * Keeps each game window's state and the list of window objects that are reused across games.
 * Every state change calls onChanged so that the attached view can refresh.
 */
#include "lobby/games/wnd_game.h"

namespace zv {

void CWndGame::Create(int gameId, int width, int height, const std::u16string& address, const std::u16string& title) {
    gameId_ = gameId;
    width_ = width;
    height_ = height;
    address_ = address;
    title_ = title;
    minimised_ = false;
    // Bumping the raise count makes the view bring a new or reused window to the front.
    ++raises_;
    load_ = Load::kNotice;
    Changed();
    // The notice page loads first; OnLoadFinished then loads the game's address.
    if (page_) page_->Navigate(noticePage_);
}

void CWndGame::OnLoadFinished(bool ok) {
    switch (load_) {
        case Load::kNotice:
            // Whatever became of the notice page, the game follows.
            load_ = Load::kGame;
            if (page_) page_->Navigate(address_);
            break;
        case Load::kGame:
            load_ = Load::kShown;
            if (!ok) dialogs_.MessageBox(0, u"error", u"", MB_OK);
            break;
        // Later loads, such as pages the game opens itself, change nothing.
        default: break;
    }
}

void CWndGame::Raise() {
    minimised_ = false;
    ++raises_;
    Changed();
}

void CWndGame::Minimise() {
    minimised_ = true;
    Changed();
}

void CWndGame::Close() {
    // Id -1 marks the object as free for OpenGameWindow to reuse.
    gameId_ = -1;
    load_ = Load::kNone;
    Changed();
}

void CWndGame::Changed() {
    if (onChanged) onChanged();
}

CWndGame* CGameWindows::Find(int gameId) {
    for (auto& w : windows_)
        if (w->GameId() == gameId) return w.get();
    return nullptr;
}

void CGameWindows::OpenGameWindow(int gameId, int width, int height, const std::u16string& address,
                                  const std::u16string& title) {
    if (CWndGame* open = Find(gameId)) return open->Raise();
    CWndGame* window = Find(-1);
    if (!window) {
        windows_.push_back(std::make_unique<CWndGame>(dialogs_, noticePage_));
        window = windows_.back().get();
        // Called before Create, so a view attached here has already set the page and receives the
        // notice navigation.
        if (onNewWindow) onNewWindow(*window);
    }
    window->Create(gameId, width, height, address, title);
}

}  // namespace zv
