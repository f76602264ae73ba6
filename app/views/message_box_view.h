#pragma once
// Message boxes in the skin's style: caption bar, a drawn icon for the kind
// of message, word-wrapped text and skinned buttons, centred on the owner.
// Enter takes the first button, Escape the last.
#include <QDialog>
#include <string>
#include <vector>

#include "app/views/skin_host.h"

namespace zv {

class MessageBoxView final : public QDialog {
public:
    // `flags`: the button set and icon of the dialog service (MB_...).
    MessageBoxView(MessageLoop& loop, const SkinResources& skin, QWidget* owner, const std::u16string& text,
                   const std::u16string& caption, unsigned flags);
    // Shows it modally; the answer as IDOK, IDCANCEL, IDYES or IDNO.
    int Run();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void AddButtons(unsigned flags);
    void DrawIcon(QPainter& p, const QRectF& r) const;

    SkinHost host_;
    CaptionDrag drag_;
    QString text_, caption_;
    unsigned flags_;
    QRect textRect_;
    std::vector<int> answers_;  // by button, left to right
};

}  // namespace zv
