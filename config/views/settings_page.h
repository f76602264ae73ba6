#pragma once
// Pieces the pages of the settings windows share, so a page made by another
// window (the camera page) looks like the window's own.
#include <QComboBox>
#include <QString>

class QVBoxLayout;
class QWidget;

namespace zv {

// A page: bold heading, a thin rule under it, then `body` (returned) for the
// page's controls.
QWidget* SettingsPageFrame(const QString& heading, QWidget*& body);

// A combo box that draws its own arrow: the skin's style sheet leaves none.
class ArrowCombo final : public QComboBox {
protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace zv
