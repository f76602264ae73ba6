#pragma once
#include "skin_images.h"

#include <QWidget>

class CAutoUpdateClientDlg;

// The visible mode's skinned 347 x 270 window; it paints the dialog's state
// and forwards the user's close.
class UpdateWindow : public QWidget {
    Q_OBJECT
public:
    UpdateWindow(CAutoUpdateClientDlg& dialog, SkinImages skin);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Render(QPainter& p) const;

    CAutoUpdateClientDlg& dialog_;
    SkinImages skin_;
    QFont font_;
    QPoint dragOffset_;
};
