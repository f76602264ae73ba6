/*
 * Shows one CWndGame as a frameless, always-on-top window and follows its state. The view
 * registers itself as the logic's page so that the logic's navigations reach the embedded web
 * view. It forwards each finished load back to OnLoadFinished, which drives the notice-then-game
 * sequence. Refresh must be called after the logic changes; it hides, resizes, raises or minimises
 * the window to match.
 */
#include "lobby/games/views/game_window_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "config/skin/skin_draw.h"
#include "lobby/views/html_view.h"

namespace zv {
namespace {

constexpr int kRadius = 4;
enum FrameButton { kClose = 0, kMinimise = 1 };

}  // namespace

GameWindowView::GameWindowView(CWndGame& logic, const SkinResources& skin, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logic_(logic), skin_(skin) {
    // Lets the area outside the rounded clip path stay transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(13);
    setFont(f);
    page_ = new WebView(this);
    connect(page_, &QWebEngineView::loadFinished, this, [this](bool ok) { logic_.OnLoadFinished(ok); });
    logic_.SetPage(this);
}

// Unregisters so the logic never navigates a destroyed view.
GameWindowView::~GameWindowView() { logic_.SetPage(nullptr); }

void GameWindowView::Navigate(const std::u16string& url) { page_->setUrl(QUrl(QString::fromStdU16String(url))); }

void GameWindowView::Refresh() {
    // A closed window (id -1) drops its page and hides, while the object stays for reuse.
    if (logic_.GameId() < 0) {
        page_->setUrl(QUrl(QStringLiteral("about:blank")));
        hide();
        return;
    }
    setWindowTitle(QString::fromStdU16String(logic_.Title()));
    // Resizes and re-centres only when the size changed, so a window the user dragged keeps its
    // place across later refreshes.
    if (size() != QSize(logic_.Width(), logic_.Height())) {
        setFixedSize(logic_.Width(), logic_.Height());
        if (const QScreen* screen = QWidget::screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    if (logic_.Minimised()) {
        showMinimized();
    } else if (logic_.Raises() != raisesSeen_) {
        raisesSeen_ = logic_.Raises();
        showNormal();
        raise();
        activateWindow();
    }
    update();
}

void GameWindowView::resizeEvent(QResizeEvent*) {
    // The page fills the frame below the title bar with a 2-pixel border left, right and bottom: a
    // 400 × 300 window gives a 396 × 263 page at (2, 35).
    page_->setGeometry(CWndGame::kPageLeft, CWndGame::kPageTop, width() - 4, height() - 37);
}

QRect GameWindowView::ButtonRect(int fromRight) const {
    // Buttons are counted from the right edge. In a 400-wide window, close (0) spans x 368 to 394
    // and minimise (1) spans x 342 to 368.
    return QRect(width() - 6 - (fromRight + 1) * kButtonWidth, 5, kButtonWidth, 24);
}

void GameWindowView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.setClipPath(frame);
    if (const CResImg* back = skin_.images.ById(20004)) DrawResImg(p, *back, rect());
    else p.fillRect(rect(), QColor(0x2E, 0x6C, 0xCB));
    QLinearGradient bar(0, 0, 0, CWndGame::kPageTop);
    bar.setColorAt(0, QColor(0x4B, 0x8D, 0xEA));
    bar.setColorAt(1, QColor(0x2E, 0x6C, 0xCB));
    p.fillRect(QRect(0, 0, width(), CWndGame::kPageTop - 2), bar);
    // The game's mark left of the title.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(QRectF(12, 9, 16, 16), 4, 4);
    p.setBrush(QColor(0x2E, 0x6C, 0xCB));
    p.drawEllipse(QPointF(17, 17), 2.2, 2.2);
    p.drawEllipse(QPointF(23, 17), 2.2, 2.2);
    p.setPen(Qt::white);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(36, 10, ButtonRect(kMinimise).left() - 40, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdU16String(logic_.Title()));
    const int ids[2] = {20015, 20014};
    for (int b : {kClose, kMinimise}) {
        const CResImg* img = skin_.images.ById(ids[b]);
        if (!img) continue;
        // Strips hold normal, hover, pressed and disabled states side by side.
        const QRect src = SourceRect(*img);
        // Only the normal and pressed frames of the strip are used.
        const int state = pressedButton_ == b ? 2 : 0;
        const int w = src.width() / 4;
        DrawResImgPart(p, *img, QRect(src.left() + state * w, src.top(), w, src.height()), ButtonRect(b));
    }
}

void GameWindowView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint at = e->position().toPoint();
    pressedButton_ = ButtonRect(kClose).contains(at) ? kClose : ButtonRect(kMinimise).contains(at) ? kMinimise : -1;
    // This is the press's offset from the window's corner. A null offset means no drag, so a press
    // on a button never moves the window.
    dragFrom_ = pressedButton_ < 0 ? e->globalPosition().toPoint() - frameGeometry().topLeft() : QPoint();
    update();
}

void GameWindowView::mouseMoveEvent(QMouseEvent* e) {
    if (!dragFrom_.isNull() && (e->buttons() & Qt::LeftButton)) move(e->globalPosition().toPoint() - dragFrom_);
}

void GameWindowView::mouseReleaseEvent(QMouseEvent* e) {
    const int pressed = std::exchange(pressedButton_, -1);
    dragFrom_ = {};
    update();
    // Acts only when the release is over the button that was pressed, so sliding off the button
    // cancels.
    if (pressed == kClose && ButtonRect(kClose).contains(e->position().toPoint())) logic_.Close();
    if (pressed == kMinimise && ButtonRect(kMinimise).contains(e->position().toPoint())) logic_.Minimise();
}

}  // namespace zv
