#pragma once
// The About box of the tray menu: product name, "版本：%s" with the local
// version, and the product and company links.
#include <QWidget>

#include "app/views/skin_host.h"

namespace zv {

class AppContext;

class AboutBox final : public QWidget {
public:
    AboutBox(AppContext& app, const SkinResources& skin, QWidget* owner);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void hideEvent(QHideEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void OnClick(unsigned id);

    AppContext& app_;
    SkinHost host_;
    CaptionDrag drag_;
};

}  // namespace zv
