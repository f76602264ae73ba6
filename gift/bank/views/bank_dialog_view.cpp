/*
 * Builds the bank's skinned dialog frame. It adds an OK button only when an OK text is given, then
 * a cancel or close button, a caption close button, and a styled content area whose vertical
 * layout the forms fill. Clicks and the Enter and Escape keys end in the same ok and close
 * callbacks.
 */
#include "gift/bank/views/bank_dialog_view.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "gift/bank/views/bank_form.h"

namespace zv {
namespace {

enum : unsigned { kOk = 1, kCancel = 2, kClose = 3 };
constexpr int kButtonBar = 44;

}  // namespace

BankDialogView::BankDialogView(QWidget* owner, MessageLoop& loop, const SkinResources& skin, QSize size,
                               QString caption, Buttons buttons)
    : SkinDialog(owner, loop, skin, [this](unsigned id) {
          // Every id other than kOk runs close, whether it came from cancel or from the caption
          // close.
          if (id == kOk && buttons_.ok) buttons_.ok();
          else if (id != kOk && buttons_.close) buttons_.close();
      }, size, std::move(caption), kButtonBar),
      buttons_(std::move(buttons)) {
    const int w = size.width(), h = size.height();
    const bool accepts = !buttons_.okText.empty();
    // Buttons are right-aligned in the bottom bar. For a 400×300 dialog, OK spans x 236–312 and
    // cancel 318–394, both at y 264–292.
    if (accepts) host().AddOkButton(kOk, {w - 164, h - 36, w - 88, h - 8}, buttons_.okText);
    host().AddCancelButton(kCancel, {w - 82, h - 36, w - 6, h - 8}, accepts ? u"取 消" : u"关 闭");
    host().AddCloseButton(kClose, w).SetToolTip(u"关闭");
    auto* content = new QWidget(this);
    // The content area sits between the caption and the 44-pixel button bar, one pixel in from
    // each border.
    content->setGeometry(1, kCaption, w - 2, h - kCaption - kButtonBar - 1);
    content->setStyleSheet(BankFormStyle());
    body_ = new QVBoxLayout(content);
    body_->setContentsMargins(22, 14, 22, 10);
    body_->setSpacing(10);
}

void BankDialogView::keyPressEvent(QKeyEvent* event) {
    switch (DialogKeyOf(event)) {
        case DialogKey::kAccept:
            if (buttons_.ok) buttons_.ok();
            break;
        case DialogKey::kReject:
            if (buttons_.close) buttons_.close();
            break;
        default: SkinDialog::keyPressEvent(event);
    }
}

}  // namespace zv
