/*
 * The Qt side of CWndSnapHint: the logic drives it through ISnapHintView, and it reports button
 * clicks and keys back by sending messages to the logic's window.
 */
#pragma once
// The snapshot hint on screen: a small skinned window over the room.
#include <QWidget>

#include "app/views/skin_host.h"
#include "media/video/wnd_snap_hint.h"

namespace zv {

class SnapHintView final : public QWidget, public ISnapHintView {
public:
    SnapHintView(CWndSnapHint& logic, MessageLoop& loop, const SkinResources& skin, QWidget* parent);
    ~SnapHintView() override;

    void ShowHint(bool visible) override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    CWndSnapHint& logic_;
    MessageLoop& loop_;
    // Holds the skinned buttons and routes their clicks to the logic.
    SkinHost host_;
    CaptionDrag drag_;
};

}  // namespace zv
