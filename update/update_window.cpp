/*
 * Shows update progress in a frameless window with cut corners, repainting whenever the dialog
 * emits changed. Each paint draws the background, then the bar filled to the share of bytes
 * received, then the status text with the current file's percentage. A left-button drag moves the
 * window. Return, Enter, Esc and closing the window all reach the dialog's Close.
 */
#include "update_window.h"

#include "auto_update_client_dlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>

namespace {

constexpr int kWidth = 347;
constexpr int kHeight = 270;
const QColor kTextColour(102, 149, 208);

// The window with its four corners cut off diagonally by 3 pixels.
QRegion CutCorners(int w, int h) {
    return QRegion(QPolygon({{0, 3}, {3, 0}, {w - 3, 0}, {w, 3}, {w, h - 3}, {w - 3, h}, {3, h}, {0, h - 3}}));
}

}  // namespace

UpdateWindow::UpdateWindow(CAutoUpdateClientDlg& dialog, SkinImages skin)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint), dialog_(dialog), skin_(std::move(skin)) {
    setWindowTitle(QStringLiteral("智能升级程序"));
    setFixedSize(kWidth, kHeight);
    setMask(CutCorners(kWidth, kHeight));
    // Every paint covers the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    font_.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    font_.setPixelSize(12);
    font_.setWeight(QFont::Normal);
    connect(&dialog_, &CAutoUpdateClientDlg::changed, this, qOverload<>(&QWidget::update));
}

void UpdateWindow::paintEvent(QPaintEvent*) {
    // Drawn off screen and copied in one step, so the bar never flickers.
    QImage frame(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter off(&frame);
    Render(off);
    off.end();
    QPainter(this).drawImage(0, 0, frame);
}

void UpdateWindow::Render(QPainter& p) const {
    p.drawImage(rect(), skin_.background);
    const int64_t received = dialog_.BytesReceivedTotal();
    const uint32_t total = dialog_.TotalBytes();
    // Until bytes arrive, or while the total is zero, only the background is drawn.
    if (received != 0 && total != 0 && !skin_.progress.isNull()) {
        // With 500 of 2000 bytes received and a 287-wide image, the fill is 71 pixels wide. The
        // clamp keeps an excess count within the bar.
        const double f = std::min(1.0, double(received) / double(total));
        // The empty top half is drawn at full width, and the filled bottom half is drawn over it
        // at the same spot.
        const int half = skin_.progress.height() / 2;
        p.drawImage(QPoint(30, 158), skin_.progress, QRect(0, 0, skin_.progress.width(), half));
        p.drawImage(QPoint(30, 158), skin_.progress, QRect(0, half, int(f * skin_.progress.width()), half));
    }
    p.setFont(font_);
    p.setPen(kTextColour);
    p.drawText(QRect(QPoint(32, 182), QPoint(310, 200)), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QStringLiteral("%1 %2%").arg(dialog_.StatusText()).arg(dialog_.FilePercent()));
}

void UpdateWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
}

void UpdateWindow::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton)
        move(e->globalPosition().toPoint() - dragOffset_);
}

void UpdateWindow::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(e);
}

void UpdateWindow::changeEvent(QEvent* e) {
    // Minimising is refused.
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        setWindowState(windowState() & ~Qt::WindowMinimized);
    QWidget::changeEvent(e);
}

void UpdateWindow::closeEvent(QCloseEvent* e) {
    dialog_.Close();
    e->accept();
}
