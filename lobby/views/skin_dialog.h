#pragma once
// A skinned pop-up: the dialog frame with its caption, window-less buttons,
// dragging by the caption, and centring over the owner when shown.
#include <QWidget>
#include <functional>

#include "app/views/skin_host.h"

namespace zv {

class SkinDialog : public QWidget {
public:
    SkinDialog(QWidget* owner, MessageLoop& loop, const SkinResources& skin, std::function<void(unsigned)> onClick,
               QSize size, QString caption, int bottomBar = 0);

    // Shows (centred over the owner) or hides the dialog.
    void ShowDialog(bool visible);
    void SetCaption(const QString& caption);

protected:
    static constexpr int kCaption = 30;
    SkinHost& host() { return host_; }
    // What the dialog draws between its frame and its buttons.
    virtual void PaintContent(QPainter&) {}

    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    SkinHost host_;
    QString caption_;
    int bottomBar_;
    QPoint dragFrom_;
    bool dragging_ = false;
};

}  // namespace zv
