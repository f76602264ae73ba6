#pragma once
// "收费麦设置" on screen over CWndChargeMic: the gift a viewer must send,
// chosen from the pane's tabs, and how many.
#include "gift/bank/views/bank_dialog_view.h"

class QComboBox;
class QLineEdit;

namespace zv::media {

class CWndChargeMic;

class ChargeMicView final : public BankDialogView {
public:
    ChargeMicView(CWndChargeMic& logic, MessageLoop& loop, const SkinResources& skin, QWidget* owner);
    ~ChargeMicView() override;
    void Refresh();

private:
    void FillGifts();

    CWndChargeMic& logic_;
    QComboBox* gifts_;
    QLineEdit* count_;
};

}  // namespace zv::media
