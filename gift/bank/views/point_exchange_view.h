/*
 * Declares the points-exchange dialog: the logic it follows by reference, the labels for current
 * points and rate, and the edit bound to the points to exchange.
 */
#pragma once
// "积分兑换" on screen over CWndPointExchange.
#include "gift/bank/views/bank_dialog_view.h"

class QLabel;
class QLineEdit;

namespace zv {

class CWndPointExchange;

class PointExchangeView final : public BankDialogView {
public:
    PointExchangeView(CWndPointExchange& logic, MessageLoop& loop, const SkinResources& skin, QWidget* owner);
    ~PointExchangeView() override;
    void Refresh();

private:
    CWndPointExchange& logic_;
    QLabel* current_;
    QLabel* rate_;
    QLineEdit* points_;
};

}  // namespace zv
