/*
 * Positions a pop-up over the centre of its owner, or of the active window, or of the primary
 * screen, in that order of preference.
 */
#include "config/views/window_placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace zv {

void CentreOnOwner(QWidget& window, const QWidget* owner) {
    // A candidate counts only when it is not the window itself and is shown and not minimized.
    const auto shows = [&](const QWidget* w) { return w && w != &window && w->isVisible() && !w->isMinimized(); };
    if (!shows(owner)) owner = QApplication::activeWindow();
    QPoint centre;
    if (shows(owner)) {
        centre = owner->frameGeometry().center();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        centre = screen->availableGeometry().center();
    }
    // With no owner and no screen the centre stays at the origin.
    window.move(centre - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace zv
