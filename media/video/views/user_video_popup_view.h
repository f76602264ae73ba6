#pragma once
// A pop-up on screen: a movable window with the user's caption, the picture
// area (where the renderer draws) and the spectrum along the bottom.
#include <QWidget>

#include "app/views/skin_host.h"
#include "media/video/user_video_popup.h"

namespace zv {

class UserVideoPopupView final : public QWidget, public IUserVideoPopupView {
public:
    UserVideoPopupView(CUserVideoPopupWnd& logic, MessageLoop& loop, const SkinResources& skin, QWidget* parent);
    ~UserVideoPopupView() override;

    QWidget* RendererWindow() override { return this; }
    void ShowPopup(bool visible, int x, int y) override;
    void Refresh() override { update(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    CUserVideoPopupWnd& logic_;
    SkinHost host_;
    CaptionDrag drag_;
};

}  // namespace zv
