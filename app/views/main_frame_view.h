#pragma once
// The main frame on screen: the 1024 x 736 borderless frame with its caption
// bar, the lobby's view over the whole frame in lobby mode, the status bar
// and the tray icon with its three-item menu.
#include <QWidget>
#include <memory>

#include "app/views/skin_host.h"

class QMenu;
class QSystemTrayIcon;

namespace zv {

class AboutBox;
class AppContext;
class CWndLogout;
class LoginView;
class LogoutView;

class MainFrameView final : public QWidget {
public:
    MainFrameView(AppContext& app, const SkinResources& skin, LoginView& loginView);
    ~MainFrameView() override;

    void Refresh();
    // The lobby's view, shown over the frame in lobby mode.
    void SetLobbyView(QWidget* lobby);
    CWndLogout& logout() { return *logout_; }
    LogoutView& logoutView() { return *logoutView_; }
    AboutBox& aboutBox() { return *about_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent*) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void OnClick(unsigned id);
    void PlaceCaptionButtons();
    // Tells the frame where the window system put it.
    void ReportGeometry();
    void BuildTray();
    void Send(unsigned msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    void DrawCaption(QPainter& p);
    void DrawUserPanel(QPainter& p, const QRect& area);
    void DrawStatusBar(QPainter& p, const QRect& area);

    AppContext& app_;
    LoginView& loginView_;
    SkinHost host_;
    std::unique_ptr<CWndLogout> logout_;
    LogoutView* logoutView_ = nullptr;
    AboutBox* about_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QWidget* lobby_ = nullptr;
    QPoint dragFrom_;
    bool dragging_ = false;
    bool wasVisible_ = false;
    unsigned flashes_ = 0, raises_ = 0, moves_ = 0;
};

}  // namespace zv
