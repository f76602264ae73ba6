#pragma once
// A game window on screen: a frameless pop-up with rounded corners over the
// skin's background 20004, the title at (36, 10), minimise and close buttons
// (20014, 20015) at the top right, and the page area, a web view of the HTML
// view host, at (2, 35). Pressing anywhere on the frame drags the window.
#include <QWidget>

#include "config/skin/skin_resources.h"
#include "lobby/games/wnd_game.h"

namespace zv {

class WebView;

class GameWindowView final : public QWidget, public IGamePage {
public:
    GameWindowView(CWndGame& logic, const SkinResources& skin, QWidget* parent = nullptr);
    ~GameWindowView() override;

    void Navigate(const std::u16string& url) override;
    // Follows the logic: shown, raised, minimised or closed.
    void Refresh();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent*) override;

private:
    static constexpr int kButtonWidth = 26;
    QRect ButtonRect(int fromRight) const;

    CWndGame& logic_;
    const SkinResources& skin_;
    WebView* page_ = nullptr;
    QPoint dragFrom_;
    int pressedButton_ = -1;
    unsigned raisesSeen_ = 0;
};

}  // namespace zv
