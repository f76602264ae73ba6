/*
 * Draws the lobby from the CWndLobby state and turns clicks into commands for the lobby window.
 * Buttons live in a SkinHost, and their rects come from skin layout keys resolved against the
 * current size; each button's key and image strip are its control id plus 10000. Commands go out
 * as WM_COMMAND through the message loop, after which Refresh re-reads the state. Counters for
 * navigations and flashes trigger one load or one alert per change, and flags choose between the
 * web view and the loading label and show or hide the wait panel.
 */
#include "lobby/views/lobby_view.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "config/skin/skin_draw.h"
#include "lobby/views/html_view.h"
#include "lobby/wnd_lobby.h"

namespace zv {
namespace {

constexpr unsigned WM_COMMAND = 0x0111;
// Presses and double clicks above this height, outside any button, drag or maximise the frame.
constexpr int kHeader = 80;

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }
QRect ToQRect(const LayoutRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

// The connecting notice over the page, with its cancel button.
class LobbyView::WaitPanel final : public QWidget {
public:
    WaitPanel(CWndLobby& lobby, MessageLoop& loop, const SkinResources& skin, QWidget* parent)
        : QWidget(parent), lobby_(lobby), host_(loop, skin, [this](unsigned) { lobby_.CancelWait(); }) {
        setMouseTracking(true);
        setAttribute(Qt::WA_TranslucentBackground);
        LayoutRect cancel;
        // The cancel button's rect is resolved from the skin layout within the panel's own 280 by
        // 132 area.
        skin.layout.Resolve(11101, 0, {0, 0, 280, 132}, cancel);
        host_.AddCancelButton(1, cancel, u"取 消").SetFont(UiFont(13));
        resize(280, 132);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (const CResImg* face = host_.skin().images.ById(11050)) DrawResImg(p, *face, rect());
        host_.Draw(p);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (host_.MouseMove(e->position().toPoint())) update();
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (host_.Press(e->position().toPoint())) update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (host_.Release(e->position().toPoint())) update();
    }
    void leaveEvent(QEvent*) override {
        if (host_.Leave()) update();
    }

private:
    CWndLobby& lobby_;
    SkinHost host_;
};

LobbyView::LobbyView(CWndLobby& lobby, MessageLoop& loop, const SkinResources& skin, Hooks hooks, QWidget* parent)
    : QWidget(parent),
      lobby_(lobby),
      loop_(loop),
      host_(loop, skin, [this](unsigned id) { OnClick(id); }),
      hooks_(std::move(hooks)),
      web_(new WebView(this)),
      loading_(new QLabel(QStringLiteral("正在加载房间列表…"), this)),
      wait_(new WaitPanel(lobby, loop, skin, this)),
      userMenu_(new QMenu(this)) {
    setMouseTracking(true);
    setMinimumSize(800, 560);
    // Walks the consecutive ids from the room list to the agent page; only the room list and my
    // page become group buttons, the two tabs that OnClick switches on and off.
    for (int id = IDC_LOBBY_ROOMLIST; id <= int(IDC_LOBBY_AGENT); ++id) {
        const bool inView = id == IDC_LOBBY_ROOMLIST || id == IDC_LOBBY_MYPAGE;
        // The strip id is the control id plus 10000, the same key Layout uses for the button's
        // rect.
        host_.SetStrip(host_.Add(id, inView ? VBS_GROUP : VBS_PUSH, {}), 11000 + id - 1000, 8);
    }
    host_.Find(IDC_LOBBY_ROOMLIST)->SetOn(true);
    for (int id : {IDC_LOBBY_MINIMIZE, IDC_LOBBY_CLOSE, IDC_LOBBY_USERMENU, IDC_LOBBY_BACKROOM, IDC_LOBBY_NETLINE,
                   IDC_LOBBY_VIP})
        host_.SetStrip(host_.Add(id, VBS_PUSH, {}), 11000 + id - 1000, 4);
    host_.SetStrip(host_.Add(IDC_LOBBY_MAXIMIZE, VBS_PUSH, {}), 11028, 8);
    host_.Find(IDC_LOBBY_MINIMIZE)->SetToolTip(u"最小化");
    host_.Find(IDC_LOBBY_CLOSE)->SetToolTip(u"关闭");

    web_->htmlPage().hook = [this](const std::u16string& url, const std::u16string& frame) {
        return lobby_.OnBeforeNavigate(url, frame);
    };
    // A cancelled navigation ends in loadFinished(false) too: only completed documents count.
    connect(web_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok) lobby_.OnDocumentComplete();
    });
    loading_->setAlignment(Qt::AlignCenter);
    loading_->setFont(UiFont(14));
    loading_->setStyleSheet(QStringLiteral("background:#f3f6fb;color:#7a879c"));
    wait_->hide();

    QAction* rename = userMenu_->addAction(QStringLiteral("换名登录"));
    QAction* personal = userMenu_->addAction(QStringLiteral("个人设置"));
    connect(rename, &QAction::triggered, this, [this] { loop_.Send(lobby_.Window(), WM_COMMAND, ID_LOBBY_SWITCH_NAME); });
    connect(personal, &QAction::triggered, this, [this] { loop_.Send(lobby_.Window(), WM_COMMAND, ID_LOBBY_PERSONAL); });
    connect(userMenu_, &QMenu::aboutToShow, this,
            [this, personal] { personal->setEnabled(lobby_.State().personalSettingsEnabled); });
    // Cleared in the destructor so the lobby never calls a destroyed view.
    lobby_.onChanged = [this] { Refresh(); };
    Layout();
}

LobbyView::~LobbyView() { lobby_.onChanged = nullptr; }

// Resolves a layout key against the whole view, so rects follow resizing.
LayoutRect LobbyView::Key(int key) const {
    LayoutRect out;
    host_.skin().layout.Resolve(key, 0, {0, 0, width(), height()}, out);
    return out;
}

void LobbyView::Layout() {
    for (unsigned id : {IDC_LOBBY_ROOMLIST, IDC_LOBBY_PAY, IDC_LOBBY_USER, IDC_LOBBY_TOP10, IDC_LOBBY_MYPAGE,
                        IDC_LOBBY_AGENT, IDC_LOBBY_MINIMIZE, IDC_LOBBY_MAXIMIZE, IDC_LOBBY_CLOSE, IDC_LOBBY_USERMENU,
                        IDC_LOBBY_BACKROOM, IDC_LOBBY_NETLINE, IDC_LOBBY_VIP})
        host_.Find(int(id))->SetRect(Key(int(id) + 10000));
    // The web view and the loading label share one rect, and Refresh shows exactly one of them.
    const QRect page = ToQRect(Key(11051));
    web_->setGeometry(page);
    loading_->setGeometry(page);
    const LayoutRect wait = Key(11100);
    // The wait panel keeps its fixed size and takes only the position of its layout key.
    wait_->move(wait.left, wait.top);
}

void LobbyView::Refresh() {
    const LobbyState& s = lobby_.State();
    // Navigation requests arrive as a counter: each change loads the state's url once, and a URL
    // Qt cannot parse is reported back to the lobby as refused instead.
    if (s.navigations != navigations_) {
        navigations_ = s.navigations;
        const QUrl url(Q(s.url));
        if (url.isValid()) web_->setUrl(url);
        else lobby_.OnNavigateRefused();
    }
    web_->setVisible(s.webViewVisible);
    loading_->setVisible(!s.webViewVisible);
    wait_->setVisible(s.waitVisible);
    if (s.waitVisible) wait_->raise();
    host_.Find(IDC_LOBBY_BACKROOM)->Enable(s.personalSettingsEnabled);
    // Without a maximized hook the button shows as not maximised.
    const bool maximized = hooks_.maximized && hooks_.maximized();
    host_.Find(IDC_LOBBY_MAXIMIZE)->SetOn(maximized);
    host_.Find(IDC_LOBBY_MAXIMIZE)->SetToolTip(maximized ? u"还原" : u"最大化");
    // The taskbar alert fires once per change of the flashes counter.
    if (s.flashes != flashes_) QApplication::alert(window());
    flashes_ = s.flashes;
    update();
}

void LobbyView::OnClick(unsigned id) {
    if (id == IDC_LOBBY_USERMENU) {
        const LayoutRect r = host_.Find(int(id))->Rect();
        // The user menu opens just below its button and sends no command of its own.
        userMenu_->popup(mapToGlobal(QPoint(r.left, r.bottom + 2)));
        return;
    }
    // Every other button is sent to the lobby window as a command carrying its id.
    loop_.Send(lobby_.Window(), WM_COMMAND, id);
    // Browser pages leave the in-view tab as it was.
    if (id == IDC_LOBBY_ROOMLIST || id == IDC_LOBBY_MYPAGE) {
        host_.Find(IDC_LOBBY_ROOMLIST)->SetOn(id == IDC_LOBBY_ROOMLIST);
        host_.Find(IDC_LOBBY_MYPAGE)->SetOn(id == IDC_LOBBY_MYPAGE);
    }
    Refresh();
}

void LobbyView::DrawHead(QPainter& p) {
    const QRect ring = ToQRect(Key(11030));
    const QImage& head = lobby_.State().headImage;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    // The head is clipped to a circle one pixel inside its ring; with no picture, a translucent
    // white disc stands in.
    circle.addEllipse(QRectF(ring).adjusted(1, 1, -1, -1));
    p.setClipPath(circle);
    if (head.isNull()) p.fillRect(ring, QColor(255, 255, 255, 90));
    else p.drawImage(ring, head);
    p.restore();
    // The frame is drawn after restore, outside the clip, so it is not cut to the circle.
    if (const CResImg* frame = host_.skin().images.ById(11030)) DrawResImg(p, *frame, ring);
}

void LobbyView::DrawLabels(QPainter& p) {
    const LobbyState& s = lobby_.State();
    p.setPen(SkinColour(host_.skin(), 19));
    p.setFont(UiFont(13, true));
    p.drawText(ToQRect(Key(11031)), Qt::AlignLeft | Qt::AlignVCenter, Q(s.nameLabel));
    p.setFont(UiFont(12));
    p.drawText(ToQRect(Key(11032)), Qt::AlignLeft | Qt::AlignVCenter, Q(s.levelLabel));
}

void LobbyView::DrawStatus(QPainter& p) {
    const SkinResources& skin = host_.skin();
    const QRect bar = ToQRect(Key(11040));
    if (const CResImg* img = skin.images.ById(11040)) DrawThreeSliceStretch(p, *img, bar, 1, 1);
    p.setPen(SkinColour(skin, 20));
    p.setFont(UiFont(12));
    p.drawText(ToQRect(Key(11041)), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("版本：") + Q(lobby_.State().versionLabel));
    if (hooks_.lineText) {
        const QRect line = ToQRect(Key(11043));
        // The network text is right-aligned in a 250-pixel box ending 10 pixels left of the line
        // button: line.left() - 260 + 250.
        p.drawText(QRect(line.left() - 260, bar.top(), 250, bar.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("当前网络：") + Q(hooks_.lineText()));
    }
}

void LobbyView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const SkinResources& skin = host_.skin();
    // Drawing order puts the header under the head, labels and status bar, and the skin buttons on
    // top of them all.
    if (const CResImg* header = skin.images.ById(11000)) DrawThreeSliceStretch(p, *header, ToQRect(Key(11000)), 260, 8);
    DrawHead(p);
    DrawLabels(p);
    DrawStatus(p);
    host_.Draw(p);
}

void LobbyView::resizeEvent(QResizeEvent*) { Layout(); }

void LobbyView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (host_.MouseMove(at)) update();
    for (int id : {IDC_LOBBY_MINIMIZE, IDC_LOBBY_MAXIMIZE, IDC_LOBBY_CLOSE}) {
        const CVirButton* b = host_.Find(id);
        // Tooltips for the window buttons are shown by hand while the cursor is over one of them.
        if (b->Rect().Contains(at.x(), at.y())) QToolTip::showText(e->globalPosition().toPoint(), Q(b->ToolTip()), this);
    }
}

void LobbyView::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // Only the left button presses buttons or starts a drag.
    if (e->button() != Qt::LeftButton) return;
    if (host_.Hit(at)) {
        if (host_.Press(at)) update();
    } else if (at.y() < kHeader && hooks_.startDrag) {
        hooks_.startDrag();
    }
}

void LobbyView::mouseReleaseEvent(QMouseEvent* e) {
    if (host_.Release(e->position().toPoint())) update();
}

void LobbyView::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // A double click on the header's free area toggles maximise through the same command as the
    // button.
    if (at.y() < kHeader && !host_.Hit(at)) loop_.Send(lobby_.Window(), WM_COMMAND, IDC_LOBBY_MAXIMIZE);
}

void LobbyView::leaveEvent(QEvent*) {
    if (host_.Leave()) update();
}

}  // namespace zv
