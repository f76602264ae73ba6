/*
 * Puts CWndCheque's three fields in a form and maps the dialog's 赠 送 and close buttons to Send and
 * Close. Nothing is filled or shown at construction; that happens when the logic fires onChanged,
 * as Open does.
 */
#include "gift/bank/views/cheque_view.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "gift/bank/views/bank_form.h"
#include "gift/bank/wnd_cheque.h"

namespace zv {

ChequeView::ChequeView(CWndCheque& logic, MessageLoop& loop, const SkinResources& skin, QWidget* owner)
    : BankDialogView(owner, loop, skin, QSize(380, 250), QStringLiteral("赠送支票窗口"),
                     {u"赠 送", [&logic] { logic.Send(); }, [&logic] { logic.Close(); }}),
      logic_(logic) {
    amount_ = BoundEdit(&logic_.amount);
    id_ = BoundEdit(&logic_.recipientId);
    idAgain_ = BoundEdit(&logic_.recipientIdAgain);
    amount_->setFixedWidth(90);
    QFormLayout* form = BankFormLayout();
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(amount_);
    amountRow->addWidget(new QLabel(QStringLiteral("万, 最大5000万币：")));
    amountRow->addStretch();
    form->addRow(QStringLiteral("请输入支票金额："), amountRow);
    form->addRow(QStringLiteral("请输入对方ID号："), id_);
    form->addRow(QStringLiteral("请再次输入对方ID号："), idAgain_);
    body()->addLayout(form);
    body()->addWidget(NoteLabel(QStringLiteral("支票面额100万起，金币从您的账户直接转给对方。")));
    body()->addStretch(1);
    // Assignment replaces any earlier onChanged, so only one view at a time can follow this logic
    // object.
    logic_.onChanged = [this] { Refresh(); };
}

ChequeView::~ChequeView() { logic_.onChanged = nullptr; }

void ChequeView::Refresh() {
    ShowField(amount_, logic_.amount);
    ShowField(id_, logic_.recipientId);
    ShowField(idAgain_, logic_.recipientIdAgain);
    // Visibility follows the logic, so Close, whether from a button or from Send, hides the dialog
    // through this same path.
    ShowDialog(logic_.visible());
}

}  // namespace zv
