/*
 * Declares the cheque dialog, which keeps the logic by reference and the three edits it binds to
 * the amount and both recipient-id fields.
 */
#pragma once
// "赠送支票窗口" on screen over CWndCheque.
#include "gift/bank/views/bank_dialog_view.h"

class QLineEdit;

namespace zv {

class CWndCheque;

class ChequeView final : public BankDialogView {
public:
    ChequeView(CWndCheque& logic, MessageLoop& loop, const SkinResources& skin, QWidget* owner);
    ~ChequeView() override;
    void Refresh();

private:
    CWndCheque& logic_;
    QLineEdit* amount_;
    QLineEdit* id_;
    QLineEdit* idAgain_;
};

}  // namespace zv
