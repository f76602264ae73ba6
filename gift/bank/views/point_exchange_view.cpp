/*
 * Shows CWndPointExchange: the own points and the rate as labels, and the points to exchange in an
 * edit bound to logic.points. 确 定 calls Confirm and the close button calls Close. Each onChanged
 * refreshes all three widgets and shows or hides the dialog, so the dialog first appears when Open
 * fires it.
 */
#include "gift/bank/views/point_exchange_view.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "gift/bank/views/bank_form.h"
#include "gift/bank/wnd_point_exchange.h"

namespace zv {

PointExchangeView::PointExchangeView(CWndPointExchange& logic, MessageLoop& loop, const SkinResources& skin,
                                     QWidget* owner)
    : BankDialogView(owner, loop, skin, QSize(320, 220), QStringLiteral("积分兑换"),
                     {u"确 定", [&logic] { logic.Confirm(); }, [&logic] { logic.Close(); }}),
      logic_(logic) {
    current_ = new QLabel;
    current_->setProperty("role", "figure");
    points_ = BoundEdit(&logic_.points);
    points_->setFixedWidth(140);
    // Filled by Refresh from RateText, e.g. "兑换率为：50%" for a configured rate of 50.
    rate_ = new QLabel;
    QFormLayout* form = BankFormLayout();
    form->addRow(QStringLiteral("当前积分："), current_);
    form->addRow(QStringLiteral("兑换积分："), points_);
    body()->addLayout(form);
    body()->addWidget(rate_);
    body()->addStretch(1);
    logic_.onChanged = [this] { Refresh(); };
}

PointExchangeView::~PointExchangeView() { logic_.onChanged = nullptr; }

void PointExchangeView::Refresh() {
    current_->setText(QString::fromStdU16String(logic_.PointsText()));
    rate_->setText(QString::fromStdU16String(logic_.RateText()));
    ShowField(points_, logic_.points);
    ShowDialog(logic_.visible());
}

}  // namespace zv
