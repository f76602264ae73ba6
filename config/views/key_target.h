#pragma once
// A Tab stop for window-less controls: the window's skinned buttons are no
// widgets, so this invisible child takes the focus for them, hands its keys
// to `onKey` (true: taken) and has the window repaint its focus ring.
#include <QWidget>
#include <functional>

namespace zv {

class KeyTarget final : public QWidget {
public:
    KeyTarget(QWidget& window, const QRect& area, std::function<bool(int key)> onKey);
    // The ring shows only when the keyboard brought the focus here.
    bool ShowsRing() const { return hasFocus() && byKeyboard_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    std::function<bool(int)> onKey_;
    bool byKeyboard_ = false;
};

}  // namespace zv
