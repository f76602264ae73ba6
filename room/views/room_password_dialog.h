#pragma once
// The room's password dialog: "请您输入房间密码", a password edit without a
// length limit, OK and "取 消", on the skin's dialog frame.
#include <QDialog>
#include <optional>
#include <string>

#include "app/views/skin_host.h"

class QLineEdit;

namespace zv {

class RoomPasswordDialog final : public QDialog {
public:
    static constexpr int kWidth = 320, kHeight = 170;

    RoomPasswordDialog(MessageLoop& loop, const SkinResources& skin, QWidget* owner);

    // Modal; the typed text, or nothing when cancelled.
    std::optional<std::u16string> Ask();
    QLineEdit& edit() { return *edit_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    void OnClick(unsigned id);
    QRect Place(int key) const;

    SkinHost host_;
    QLineEdit* edit_ = nullptr;
};

}  // namespace zv
