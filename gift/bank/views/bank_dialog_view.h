#pragma once
// The frame of the bank's dialogs: the skin's dialog frame and caption, a body
// of widgets between the caption and the button bar, the accepting button
// (when the dialog has one), "取 消"/"关 闭" and the caption's close button.
#include <functional>

#include "lobby/views/skin_dialog.h"

class QVBoxLayout;

namespace zv {

class BankDialogView : public SkinDialog {
public:
    struct Buttons {
        std::u16string okText;      // empty: no accepting button
        std::function<void()> ok;
        std::function<void()> close;
    };

    BankDialogView(QWidget* owner, MessageLoop& loop, const SkinResources& skin, QSize size, QString caption,
                   Buttons buttons);

protected:
    QVBoxLayout* body() { return body_; }
    void keyPressEvent(QKeyEvent* event) override;

private:
    Buttons buttons_;
    QVBoxLayout* body_;
};

}  // namespace zv
