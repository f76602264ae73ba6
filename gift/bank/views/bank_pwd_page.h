#pragma once
// The "修改银行密码" page of the personal settings over CWndBankPwdSetting.
#include <array>

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace zv {

class CWndBankPwdSetting;

class BankPwdPage final : public QWidget {
public:
    explicit BankPwdPage(CWndBankPwdSetting& logic, QWidget* parent = nullptr);
    ~BankPwdPage() override;
    void Refresh();

private:
    CWndBankPwdSetting& logic_;
    QCheckBox* switch_;
    std::array<QLineEdit*, 3> edits_{};
};

}  // namespace zv
