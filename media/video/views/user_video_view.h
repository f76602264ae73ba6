#pragma once
// A video window on screen: the title bar with the name, colour-bar, flower
// count and menu; the picture pane; the toolbar and the sound meter. A public
// window sits in the room's video pane; a private one floats and can be
// dragged by any point.
#include <QWidget>

#include "app/views/skin_host.h"
#include "media/video/wnd_user_video.h"

namespace zv {

class CWndGdiVideo;

class UserVideoView final : public QWidget, public IUserVideoView {
public:
    UserVideoView(CWndUserVideo& logic, MessageLoop& loop, const SkinResources& skin, QWidget* parent);
    ~UserVideoView() override;

    CWndGdiVideo& pane() { return *pane_; }

    void DrawPicture(const std::uint8_t* rgb, int width, int height) override;
    void ResetPicture() override;
    void Refresh() override;
    void ScreenPosition(int& x, int& y) const override;
    int PopupMenu(const std::vector<VideoMenuItem>& items) override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    QRect Place(int key) const;
    void AddButtons();
    void Click(unsigned id);
    void DrawTitle(QPainter& p);
    void DrawHiddenVideo(QPainter& p, const QRect& r) const;

    CWndUserVideo& logic_;
    MessageLoop& loop_;
    SkinHost host_;
    CWndGdiVideo* pane_;
    CaptionDrag drag_;
};

}  // namespace zv
