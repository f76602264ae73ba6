#pragma once
// The lobby on screen: the skinned header with logo, page tabs, window
// buttons, the own head picture with name and level, the web view with the
// site's pages, the status bar with version and network line, and the wait
// window over the page while a room is being entered.
#include <QWidget>
#include <functional>

#include "app/views/skin_host.h"

class QLabel;
class QMenu;

namespace zv {

class CWndLobby;
class WebView;

class LobbyView final : public QWidget {
public:
    struct Hooks {
        std::function<bool()> maximized;  // the frame's own maximise toggle
        std::function<void()> startDrag;  // the header was pressed outside a button
        std::function<std::u16string()> lineText;  // the network line, for the status bar
    };

    LobbyView(CWndLobby& lobby, MessageLoop& loop, const SkinResources& skin, Hooks hooks, QWidget* parent);
    ~LobbyView() override;

    void Refresh();
    WebView& webView() { return *web_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    class WaitPanel;
    void OnClick(unsigned id);
    void Layout();
    LayoutRect Key(int key) const;
    void DrawHead(QPainter& p);
    void DrawLabels(QPainter& p);
    void DrawStatus(QPainter& p);

    CWndLobby& lobby_;
    MessageLoop& loop_;
    SkinHost host_;
    Hooks hooks_;
    WebView* web_;
    QLabel* loading_;
    WaitPanel* wait_;
    QMenu* userMenu_;
    unsigned navigations_ = 0;
    unsigned flashes_ = 0;
};

}  // namespace zv
