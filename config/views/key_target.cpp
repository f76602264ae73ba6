/*
 * A child widget with no mouse input that takes keyboard focus over an area of its window and
 * passes each key to a callback. It records whether focus arrived by keyboard and repaints the
 * parent on each key and focus change.
 */
#include "config/views/key_target.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace zv {

KeyTarget::KeyTarget(QWidget& window, const QRect& area, std::function<bool(int key)> onKey)
    : QWidget(&window), onKey_(std::move(onKey)) {
    setGeometry(area);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);  // the window's buttons take the mouse
}

void KeyTarget::keyPressEvent(QKeyEvent* e) {
    byKeyboard_ = true;
    // Keys the callback returns false for go on to QWidget's default handling.
    if (!onKey_(e->key())) QWidget::keyPressEvent(e);
    parentWidget()->update();
}

void KeyTarget::focusInEvent(QFocusEvent* e) {
    // Focus gained by a click or by the program clears byKeyboard_; only Tab and Shift+Tab set it.
    byKeyboard_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    parentWidget()->update();
}

void KeyTarget::focusOutEvent(QFocusEvent*) { parentWidget()->update(); }

}  // namespace zv
