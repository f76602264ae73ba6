#pragma once
// The close-choice dialog on screen (271 x 184): three choices, the
// remember box and its buttons, modal over the frame.
#include <QWidget>

#include "app/views/skin_host.h"

namespace zv {

class CWndLogout;

class LogoutView final : public QWidget {
public:
    LogoutView(CWndLogout& logout, MessageLoop& loop, const SkinResources& skin, QWidget* owner);
    void Refresh();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void OnClick(unsigned id);

    CWndLogout& logout_;
    SkinHost host_;
    CaptionDrag drag_;
};

}  // namespace zv
