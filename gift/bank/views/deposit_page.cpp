/*
 * Lays out CWndDeposit as a settings page: the balance line, a password edit beside the
 * default-password hint, the amount edit and a 存 取 button. The button and Enter both call Confirm.
 * Refresh rereads the balance and pushes both fields back into the edits, on every onChanged and
 * each time the page is shown.
 */
#include "gift/bank/views/deposit_page.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gift/bank/views/bank_form.h"
#include "gift/bank/wnd_deposit.h"

namespace zv {

DepositPage::DepositPage(CWndDeposit& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
    setStyleSheet(BankFormStyle());
    QVBoxLayout* column = PageColumn(this, QStringLiteral("银行存取款"));
    balance_ = new QLabel;
    balance_->setProperty("role", "figure");
    column->addWidget(balance_);
    password_ = BoundEdit(&logic_.password, true);
    amount_ = BoundEdit(&logic_.amount);
    for (QLineEdit* edit : {password_, amount_}) edit->setFixedWidth(170);
    QFormLayout* form = BankFormLayout();
    auto* passwordRow = new QHBoxLayout;
    passwordRow->setSpacing(10);
    passwordRow->addWidget(password_);
    // The hint is read once here and is not part of Refresh.
    passwordRow->addWidget(NoteLabel(QString::fromStdU16String(logic_.DefaultPasswordHint())));
    form->addRow(QStringLiteral("银行密码："), passwordRow);
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(10);
    amountRow->addWidget(amount_);
    amountRow->addWidget(NoteLabel(QStringLiteral("(一次性只能输入1亿以下)")));
    form->addRow(QStringLiteral("存取金额："), amountRow);
    column->addLayout(form);
    column->addWidget(NoteLabel(QStringLiteral("输入正数把金币存入银行，输入负数从银行取出金币。")));
    auto* confirm = new QPushButton(QStringLiteral("存 取"));
    connect(confirm, &QPushButton::clicked, this, [this] { logic_.Confirm(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    logic_.onChanged = [this] { Refresh(); };
    Refresh();
}

// Clears the callback so the logic never calls into a destroyed page.
DepositPage::~DepositPage() { logic_.onChanged = nullptr; }

void DepositPage::showEvent(QShowEvent* event) {
    // Rereads the logic each time the page is shown, on top of the onChanged refreshes.
    Refresh();
    QWidget::showEvent(event);
}

// Enter in the page's fields moves the money; it must not reach the window's 确 定 as well.
void DepositPage::keyPressEvent(QKeyEvent* event) {
    // Other keys go to the base handler, which ignores them so they travel on to the parent.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return QWidget::keyPressEvent(event);
    logic_.Confirm();
    event->accept();
}

void DepositPage::Refresh() {
    balance_->setText(QString::fromStdU16String(logic_.BalanceText()));
    ShowField(password_, logic_.password);
    ShowField(amount_, logic_.amount);
}

}  // namespace zv
