#pragma once
// The login window on screen: the 347 x 270 skinned pop-up with its banner
// animation, fields, skinned buttons and status line. It paints
// CWndLogin::State() and forwards input; the rules live in CWndLogin.
#include <QTimer>
#include <QWidget>

#include "app/views/skin_host.h"

class QComboBox;
class QLineEdit;

namespace zv {

class CWndLogin;

class LoginView final : public QWidget {
public:
    LoginView(CWndLogin& login, MessageLoop& loop, const SkinResources& skin, const QString& caption);

    // Repaints from the logic's state (the logic's change callback).
    void Refresh();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildButtons();
    void BuildFields();
    LayoutRect Layout(int key) const;
    void DrawField(QPainter& p, int frameKey, int normalImage, int focusImage, bool focused);
    void DrawDropArrow(QPainter& p);
    void DrawProgress(QPainter& p);
    // Focus on the first field still to fill; after an attempt the typed
    // password is selected, so retyping replaces it.
    void PlaceFocus(bool afterAttempt);

    CWndLogin& login_;
    SkinHost host_;
    QComboBox* account_ = nullptr;
    QLineEdit* password_ = nullptr;
    QTimer animation_;
    int frame_ = 0;
    CaptionDrag drag_;
    bool wasVisible_ = false, fieldsWereShown_ = true;
    unsigned flashes_ = 0, minimizes_ = 0, raises_ = 0;
};

}  // namespace zv
