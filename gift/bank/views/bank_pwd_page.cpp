/*
 * Shows CWndBankPwdSetting as a switch over three password edits bound to its fields. A click on
 * the switch goes through FlipSwitch, whose onChanged runs Refresh. Refresh ticks the box from the
 * logic and enables the edits only while change is on.
 */
#include "gift/bank/views/bank_pwd_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "gift/bank/views/bank_form.h"
#include "gift/bank/wnd_bank_pwd_setting.h"

namespace zv {

BankPwdPage::BankPwdPage(CWndBankPwdSetting& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
    setStyleSheet(BankFormStyle());
    QVBoxLayout* column = PageColumn(this, QStringLiteral("银行密码"));
    switch_ = new QCheckBox(QStringLiteral("修改银行密码"));
    column->addWidget(switch_);
    QFormLayout* form = BankFormLayout();
    // fields, labels and edits_ are matched by index, so the three arrays must keep the same
    // order.
    std::u16string* fields[] = {&logic_.oldPassword, &logic_.newPassword, &logic_.confirmPassword};
    const char16_t* labels[] = {u"旧密码：", u"新密码：", u"确认密码："};
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        edits_[i] = BoundEdit(fields[i], true);
        edits_[i]->setFixedWidth(220);
        form->addRow(QString::fromStdU16String(labels[i]), edits_[i]);
    }
    column->addLayout(form);
    column->addWidget(NoteLabel(QStringLiteral("银行密码与登录密码分开保管。修改请求在房间内发送，服务器确认后生效。")));
    connect(switch_, &QCheckBox::clicked, this, [this] { logic_.FlipSwitch(); });
    logic_.onChanged = [this] { Refresh(); };
    Refresh();
}

// Clears the callback so the logic never calls into a destroyed page.
BankPwdPage::~BankPwdPage() { logic_.onChanged = nullptr; }

void BankPwdPage::Refresh() {
    switch_->setChecked(logic_.change);
    const std::u16string* texts[] = {&logic_.oldPassword, &logic_.newPassword, &logic_.confirmPassword};
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        ShowField(edits_[i], *texts[i]);
        edits_[i]->setEnabled(logic_.change);
    }
}

}  // namespace zv
