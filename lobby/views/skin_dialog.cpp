/*
 * Gives pop-ups a frameless skinned frame with a draggable caption bar, a SkinHost for its
 * buttons, and a PaintContent step that subclasses fill between the frame and the buttons. Each
 * press, move and release either goes to the buttons or, in the caption bar, moves the window.
 */
#include "lobby/views/skin_dialog.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace zv {

SkinDialog::SkinDialog(QWidget* owner, MessageLoop& loop, const SkinResources& skin,
                       std::function<void(unsigned)> onClick, QSize size, QString caption, int bottomBar)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint),
      host_(loop, skin, std::move(onClick)),
      caption_(std::move(caption)),
      bottomBar_(bottomBar) {
    setWindowTitle(caption_);
    setFixedSize(size);
    setMouseTracking(true);
    CutCorners(*this, 2);
}

void SkinDialog::ShowDialog(bool visible) {
    if (visible && !isVisible()) {
        // Each time it is shown, the dialog is centred over its owner.
        if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
        show();
        raise();
        activateWindow();
    } else if (!visible && isVisible()) {
        hide();
    }
    update();
}

void SkinDialog::SetCaption(const QString& caption) {
    // A page's title may be longer than the bar: cut it where the close button begins.
    const QString shown = QFontMetrics(UiFont(13, true)).elidedText(caption, Qt::ElideRight, width() - 52);
    setWindowTitle(caption);
    // Only the caption strip is repainted, and only when the shown text changed; the window title
    // always keeps the full text.
    if (shown == caption_) return;
    caption_ = shown;
    update(0, 0, width(), kCaption);
}

void SkinDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawDialogFrame(p, host_.skin(), rect(), kCaption, caption_, bottomBar_);
    PaintContent(p);
    host_.Draw(p);
}

void SkinDialog::mouseMoveEvent(QMouseEvent* e) {
    // dragFrom_ is the cursor's offset from the frame's corner, so the window follows the cursor
    // without jumping.
    if (dragging_) move(e->globalPosition().toPoint() - dragFrom_);
    else if (host_.MouseMove(e->position().toPoint())) update();
}

void SkinDialog::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (host_.Hit(at)) {
        if (host_.Press(at)) update();
    } else if (at.y() < kCaption) {
        dragging_ = true;
        dragFrom_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
    }
}

void SkinDialog::mouseReleaseEvent(QMouseEvent* e) {
    dragging_ = false;
    if (host_.Release(e->position().toPoint())) update();
}

void SkinDialog::leaveEvent(QEvent*) {
    if (host_.Leave()) update();
}

}  // namespace zv
