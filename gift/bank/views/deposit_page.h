#pragma once
// The "银行存取款" page of the personal settings over CWndDeposit.
#include <QWidget>

class QLabel;
class QLineEdit;

namespace zv {

class CWndDeposit;

class DepositPage final : public QWidget {
public:
    explicit DepositPage(CWndDeposit& logic, QWidget* parent = nullptr);
    ~DepositPage() override;
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CWndDeposit& logic_;
    QLabel* balance_;
    QLineEdit* password_;
    QLineEdit* amount_;
};

}  // namespace zv
