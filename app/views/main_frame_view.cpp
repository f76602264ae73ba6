/*
 * Puts the main frame on screen as a frameless Qt window and keeps it in step with the frame
 * object `app_.mainFrm`. State flows one way and input the other. The frame object's `onChanged`
 * callback runs `Refresh`, which applies the frame's state (geometry, visibility, raise, flash,
 * drag and the about box) to the widget. Caption buttons, tray menu items, caption drags, double
 * clicks and close requests go back through `Send` as messages to the frame's window in the app's
 * message loop. Geometry the window system applies is handed back through `SetPosition`. The lobby
 * view, once set, is a child that fills the whole frame.
 */
#include "app/views/main_frame_view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSystemTrayIcon>

#include "app/app_context.h"
#include "app/main_frm.h"
#include "app/views/about_box.h"
#include "app/views/login_view.h"
#include "app/views/logout_view.h"
#include "app/window_messages.h"
#include "app/wnd_login.h"
#include "app/wnd_logout.h"
#include "config/skin/skin_draw.h"
#include "platform/code_page.h"

namespace zv {
namespace {

// Pixel sizes: the caption bar's height, the status bar's height and the user panel's width at the
// left of the body.
constexpr int kCaption = 36, kStatusBar = 28, kUserPanel = 248;
// Ids of the caption buttons in `host_`; `OnClick` receives these same values back when a button
// is clicked.
enum : unsigned { kMinimize = 1, kMaximize = 2, kClose = 3 };

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

}  // namespace

// `host_` is built with a callback into `OnClick`, so every caption-button click arrives there;
// the members are initialised in declaration order, so `host_` exists before `logout_`.
MainFrameView::MainFrameView(AppContext& app, const SkinResources& skin, LoginView& loginView)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Window),
      app_(app),
      loginView_(loginView),
      host_(app.loop, skin, [this](unsigned id) { OnClick(id); }),
      logout_(std::make_unique<CWndLogout>(app)) {
    setMinimumSize(CMainFrm::kMinWidth, CMainFrm::kMinHeight);
    resize(AppContext::kFrameWidth, AppContext::kFrameHeight);
    host_.Attach(*this);
    // The buttons start with empty rectangles; `PlaceCaptionButtons` gives them their places on
    // every resize and refresh.
    for (auto [id, image] : {std::pair{kMinimize, 20014}, std::pair{kMaximize, 20016}, std::pair{kClose, 20015}}) {
        CVirButton& b = host_.Add(int(id), VBS_PUSH, {});
        host_.SetStrip(b, image, 4);
    }
    // The maximise button's tooltip is set in `PlaceCaptionButtons`, because it depends on whether
    // the frame is maximised.
    host_.Find(kMinimize)->SetToolTip(u"最小化");
    host_.Find(kClose)->SetToolTip(u"关闭");
    logoutView_ = new LogoutView(*logout_, app.loop, skin, this);
    about_ = new AboutBox(app, skin, this);
    BuildTray();
    // This is hooked up last, so `Refresh` can only run once the tray, the logout view and the
    // about box exist.
    app_.mainFrm->onChanged = [this] { Refresh(); };
}

// Clears the callback so the frame object cannot call `Refresh` on a destroyed view.
MainFrameView::~MainFrameView() { app_.mainFrm->onChanged = nullptr; }

void MainFrameView::Send(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
    app_.loop.Send(app_.mainFrm->Window(), msg, wParam, lParam);
}

// Without a system tray, `tray_` and `trayMenu_` stay null; `Refresh` checks `tray_` before it
// touches it.
void MainFrameView::BuildTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    tray_ = new QSystemTrayIcon(windowIcon(), this);
    trayMenu_ = new QMenu(this);
    QAction* show = trayMenu_->addAction(QStringLiteral("显示窗口"));
    QAction* about = trayMenu_->addAction(QStringLiteral("关于..."));
    trayMenu_->addSeparator();
    QAction* exit = trayMenu_->addAction(QStringLiteral("退出"));
    trayMenu_->setDefaultAction(show);
    // The first item's text is fetched again from the frame each time the menu opens, so it
    // matches the frame's state at that moment.
    connect(trayMenu_, &QMenu::aboutToShow, this, [this, show] { show->setText(Q(app_.mainFrm->TrayFirstItem())); });
    connect(show, &QAction::triggered, this, [this] { Send(WM_COMMAND, ID_TRAY_SHOW); });
    connect(about, &QAction::triggered, this, [this] { Send(WM_COMMAND, ID_TRAY_ABOUT); });
    connect(exit, &QAction::triggered, this, [this] { Send(WM_COMMAND, ID_TRAY_EXIT); });
    tray_->setContextMenu(trayMenu_);
    // A single click and a double click on the icon reach the frame as a tray callback, with the
    // matching mouse message code in lParam; other activation reasons are dropped.
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) Send(UM_TRAY_CALLBACK, 0, WM_LBUTTONUP);
        if (reason == QSystemTrayIcon::DoubleClick) Send(UM_TRAY_CALLBACK, 0, WM_LBUTTONDBLCLK);
    });
}

// Every id other than minimise and maximise, including the close button, opens the logout dialog
// instead of closing the window.
void MainFrameView::OnClick(unsigned id) {
    switch (id) {
        case kMinimize: Send(UM_MINIMIZE); break;
        case kMaximize: Send(UM_TOGGLE_MAXIMIZE); break;
        default: logout_->Open(); break;  // the lobby's close button asks what to do
    }
}

// Lays the buttons out right to left, 30 wide and 26 high and centred in the caption. For a width
// of 1024: top = 5, close = 988..1018, maximise = 958..988, minimise = 928..958.
void MainFrameView::PlaceCaptionButtons() {
    const int top = (kCaption - 26) / 2;
    int right = width() - 6;
    for (unsigned id : {kClose, kMaximize, kMinimize}) {
        host_.Find(int(id))->SetRect({right - 30, top, right, top + 26});
        right -= 30;
    }
    host_.SetStrip(*host_.Find(kMaximize), app_.mainFrm->State().maximized ? 20017 : 20016, 4);
    host_.Find(kMaximize)->SetToolTip(app_.mainFrm->State().maximized ? u"还原" : u"最大化");
}

// Each request counter (`raiseRequests`, `flashes`, `moveRequests`) acts once per change: it is
// compared with the value stored at the last call, and that value is stored again at the end.
void MainFrameView::Refresh() {
    const MainFrameState& s = app_.mainFrm->State();
    const QRect wanted(s.rect.x, s.rect.y, s.rect.width, s.rect.height);
    // Geometry is only applied when it differs. The move and resize events it triggers report the
    // same rectangle back, and then the next `Refresh` finds nothing to change.
    if (s.created && wanted.isValid() && geometry() != wanted) setGeometry(wanted);
    PlaceCaptionButtons();
    // Title is the client name, followed by a space and the caption only when the caption is not
    // empty.
    setWindowTitle(Q(app_.config.clientname) + (s.caption.empty() ? QString() : QStringLiteral(" ") + Q(s.caption)));
    if (tray_) {
        tray_->setToolTip(Q(s.trayTip));
        tray_->setVisible(s.trayShown);
    }
    if (s.visible && !isVisible()) show();
    if (!s.visible && isVisible()) hide();
    if (s.visible && s.minimized && !isMinimized()) showMinimized();
    // A raise request made while the frame is hidden is still recorded at the end, so it is used
    // up without raising the window.
    if (s.visible && s.raiseRequests != raises_) {
        showNormal();
        raise();
        activateWindow();
    }
    if (s.flashes != flashes_) QApplication::alert(this);
    // `mousePressEvent` stores `dragFrom_` and sends `UM_DRAG`; a new move count in the state arms
    // `dragging_`, and `mouseMoveEvent` then moves the window.
    if (s.moveRequests != moves_) dragging_ = true;
    // The lobby view is shown only while `displayMode` equals 1.
    if (lobby_) lobby_->setVisible(s.displayMode == 1);
    // The about box is centred on the frame only when it opens, not on later refreshes.
    if (s.aboutShown && !about_->isVisible()) {
        about_->move(geometry().center() - about_->rect().center());
        about_->show();
        about_->raise();
        about_->activateWindow();
    }
    // Switching account brings the login window back over the frame.
    if (wasVisible_ && !s.visible && app_.login->State().visible)
        loginView_.move(geometry().center() - loginView_.rect().center());
    // Stored for the next call: `wasVisible_` detects the change from visible to hidden, and the
    // counters detect new requests.
    wasVisible_ = s.visible;
    flashes_ = s.flashes;
    raises_ = s.raiseRequests;
    moves_ = s.moveRequests;
    update();
}

// Draws the skin's caption picture stretched with 8-pixel fixed ends, or no background when the
// picture is missing. Then come a white rounded mark with a play triangle and the client name at x
// = 40. The caption text follows 12 pixels after the name, at 52 + the name's width.
void MainFrameView::DrawCaption(QPainter& p) {
    const SkinResources& skin = host_.skin();
    const QRect bar(0, 0, width(), kCaption);
    if (const CResImg* img = skin.images.ById(20001)) DrawThreeSliceStretch(p, *img, bar, 8, 8);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF mark(12, 8, 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRoundedRect(mark, 5, 5);
    QPainterPath play;
    play.addPolygon(QPolygonF({mark.center() + QPointF(-3.5, -5), mark.center() + QPointF(5.5, 0),
                               mark.center() + QPointF(-3.5, 5)}));
    p.fillPath(play, SkinColour(skin, 9));
    p.setPen(SkinColour(skin, 16));
    p.setFont(UiFont(14, true));
    const QString name = Q(app_.config.clientname);
    p.drawText(QRect(40, 0, 300, kCaption), Qt::AlignLeft | Qt::AlignVCenter, name);
    // Measured with the bold 14-pixel font just used for the name, so the caption text starts
    // right after the name.
    const int nameWidth = QFontMetrics(p.font()).horizontalAdvance(name);
    p.setFont(UiFont(13));
    p.drawText(QRect(52 + nameWidth, 0, 400, kCaption), Qt::AlignLeft | Qt::AlignVCenter,
               Q(app_.mainFrm->State().caption));
}

// The user panel shows an avatar disc, the nickname, an ID and rank line, and three balance rows.
void MainFrameView::DrawUserPanel(QPainter& p, const QRect& area) {
    const SkinResources& skin = host_.skin();
    const CurrentUser& user = app_.currentUser;
    p.fillRect(area, SkinColour(skin, 2));
    p.setPen(SkinColour(skin, 3));
    p.drawLine(area.topRight(), area.bottomRight());

    // Avatar: the nickname's first character on a gradient disc.
    const QRectF disc(area.center().x() - 40, area.top() + 28, 80, 80);
    QLinearGradient fill(disc.topLeft(), disc.bottomRight());
    fill.setColorAt(0, SkinColour(skin, 8));
    fill.setColorAt(1, SkinColour(skin, 9));
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(fill);
    p.drawEllipse(disc);
    const QString nickname = Q(user.nicknameWide);
    p.setPen(Qt::white);
    p.setFont(UiFont(34, true));
    // `left(1)` takes one UTF-16 unit; an empty nickname shows a fixed letter instead.
    p.drawText(disc, Qt::AlignCenter, nickname.isEmpty() ? QStringLiteral("Z") : nickname.left(1));

    p.setPen(SkinColour(skin, 4));
    p.setFont(UiFont(16, true));
    p.drawText(QRect(area.left(), int(disc.bottom()) + 12, area.width(), 26), Qt::AlignCenter, nickname);
    p.setFont(UiFont(12));
    p.setPen(SkinColour(skin, 5));
    const LevelRow* level = app_.data.levels.Find(std::int32_t(user.level));
    // A guest gets the guest label; otherwise the level's name is used when the level table has
    // the user's level, or else the generic member label.
    const QString rank = user.IsGuest() ? QStringLiteral("游客") : level ? Q(level->name) : QStringLiteral("会员");
    p.drawText(QRect(area.left(), int(disc.bottom()) + 40, area.width(), 20), Qt::AlignCenter,
               QStringLiteral("ID：%1  ·  %2").arg(user.userId).arg(rank));

    // Balance rows.
    const struct {
        int icon;
        const char16_t* label;
        std::uint32_t value;
    } rows[] = {{20026, u"金币", user.coins}, {20027, u"积分", user.points}, {20025, u"银行", user.bankBalance}};
    // Rows start 80 pixels below the disc, each 40 high and 50 apart: with the disc at
    // top+28..top+108 they sit at top+188, top+238 and top+288.
    int y = int(disc.bottom()) + 80;
    for (const auto& row : rows) {
        const QRect line(area.left() + 20, y, area.width() - 40, 40);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(line, 8, 8);
        if (const CResImg* icon = skin.images.ById(row.icon))
            DrawResImg(p, *icon, QRect(line.left() + 12, line.center().y() - 7, 16, 16));
        p.setPen(SkinColour(skin, 5));
        p.setFont(UiFont(13));
        p.drawText(line.adjusted(38, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdU16String(row.label));
        p.setPen(SkinColour(skin, 4));
        p.setFont(UiFont(14, true));
        p.drawText(line.adjusted(0, 0, -14, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(row.value));
        y += 50;
    }
}

// Shows one network name when `netmode` is 2 and the other for any other value, with the local
// version at the right.
void MainFrameView::DrawStatusBar(QPainter& p, const QRect& area) {
    const SkinResources& skin = host_.skin();
    p.fillRect(area, SkinColour(skin, 2));
    p.setPen(SkinColour(skin, 3));
    p.drawLine(area.topLeft(), area.topRight());
    p.setPen(SkinColour(skin, 20));
    p.setFont(UiFont(12));
    const QString line = app_.userEnv.netmode == 2 ? QStringLiteral("网通线路") : QStringLiteral("电信线路");
    p.drawText(area.adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("当前网络：") + line);
    p.drawText(area.adjusted(0, 0, -14, 0), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("版本：") + Q(app_.config.localversion));
}

// `lobby` must not be null: it is dereferenced straight away. It is reparented to the frame and
// sized to cover it.
void MainFrameView::SetLobbyView(QWidget* lobby) {
    lobby_ = lobby;
    lobby_->setParent(this);
    lobby_->setGeometry(rect());
    lobby_->show();
}

// Paint order is caption, user panel, white body, status bar, one-pixel border, then the buttons
// on top. A shown lobby child covers all of it.
void MainFrameView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawCaption(p);
    const QRect body(0, kCaption, width(), height() - kCaption - kStatusBar);
    DrawUserPanel(p, QRect(body.left(), body.top(), kUserPanel, body.height()));
    p.fillRect(body.adjusted(kUserPanel, 0, 0, 0), Qt::white);
    DrawStatusBar(p, QRect(0, height() - kStatusBar, width(), kStatusBar));
    // `DrawCaption` turned antialiasing on; it is switched off so the one-pixel border stays
    // sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(SkinColour(host_.skin(), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    host_.Draw(p);
}

// While dragging with the left button held, the window follows the cursor, keeping the offset
// grabbed at the press. Any other move ends the drag and goes to the buttons for hover.
void MainFrameView::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_ && (e->buttons() & Qt::LeftButton)) {
        move(e->globalPosition().toPoint() - dragFrom_);
        return;
    }
    dragging_ = false;
    if (host_.MouseMove(e->position().toPoint())) update();
}

// Only the left button counts. Buttons take the press first; the rest of the caption asks the
// frame for leave to drag.
void MainFrameView::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (e->button() != Qt::LeftButton) return;
    if (host_.Hit(at)) {
        if (host_.Press(at)) update();
    } else if (at.y() < kCaption) {
        dragFrom_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
        Send(UM_DRAG, 0, 0);  // the frame decides whether it may move
    }
}

// Nothing is reported while the window is hidden or minimised, so those positions never reach the
// frame's stored rectangle.
void MainFrameView::ReportGeometry() {
    const QRect g = geometry();
    if (isVisible() && !isMinimized()) app_.mainFrm->SetPosition({g.x(), g.y(), g.width(), g.height()});
}

void MainFrameView::resizeEvent(QResizeEvent*) {
    // A resize from outside (the window manager, a screen change) lays the caption out again.
    PlaceCaptionButtons();
    ReportGeometry();
    // The lobby brings its own caption, buttons and status bar: it fills the frame.
    if (lobby_) lobby_->setGeometry(rect());
}

// Moves are reported like resizes, so the frame always knows where the window system put the
// window.
void MainFrameView::moveEvent(QMoveEvent*) { ReportGeometry(); }

// Ending a drag reports the final position once more before the buttons see the release.
void MainFrameView::mouseReleaseEvent(QMouseEvent* e) {
    if (dragging_) {
        dragging_ = false;
        ReportGeometry();
    }
    if (host_.Release(e->position().toPoint())) update();
}

void MainFrameView::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double click on the caption, away from the buttons, toggles maximise through the frame
    // rather than directly.
    if (e->position().y() < kCaption && !host_.Hit(e->position().toPoint())) Send(UM_TOGGLE_MAXIMIZE);
}

void MainFrameView::leaveEvent(QEvent*) {
    if (host_.Leave()) update();
}

void MainFrameView::changeEvent(QEvent* e) {
    // Every window-state change reports the current minimised flag; the base handler still runs
    // afterwards.
    if (e->type() == QEvent::WindowStateChange) app_.mainFrm->OnMinimizedChanged(isMinimized());
    QWidget::changeEvent(e);
}

void MainFrameView::closeEvent(QCloseEvent* e) {
    // Closing from the task bar ends at once, without leaving a room.
    e->ignore();
    Send(WM_SYSCOMMAND, SC_CLOSE);
}

}  // namespace zv
