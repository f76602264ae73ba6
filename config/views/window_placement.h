#pragma once
// Where a pop-up window opens: centred on the window it belongs to.
class QWidget;

namespace zv {

// Centres `window` on `owner` while the owner shows; otherwise on the active
// window, or on the screen when there is none.
void CentreOnOwner(QWidget& window, const QWidget* owner);

}  // namespace zv
