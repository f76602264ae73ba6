/*
 * Shows CWndChargeMic as a dialog: a combo box of the offered gifts under disabled tab headings,
 * and a count field. Choosing a gift writes its id into the logic; the OK button calls OnOk and
 * the cancel action calls Close. The logic's onChanged drives Refresh, which fills the list when
 * the dialog opens and shows or hides it.
 */
#include "media/mic/views/charge_mic_view.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "gift/bank/views/bank_form.h"
#include "media/mic/wnd_charge_mic.h"

namespace zv::media {
namespace {

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

}  // namespace

ChargeMicView::ChargeMicView(CWndChargeMic& logic, MessageLoop& loop, const SkinResources& skin, QWidget* owner)
    : BankDialogView(owner, loop, skin, QSize(380, 250), QString::fromUtf16(CWndChargeMic::kCaption),
                     {u"上 麦", [&logic] { logic.OnOk(); }, [&logic] { logic.Close(); }}),
      logic_(logic), gifts_(new QComboBox), count_(BoundEdit(&logic.count)) {
    gifts_->setMaxVisibleItems(16);
    // activated fires only on a user's choice, and headings are disabled, so only real gift ids
    // reach giftId.
    connect(gifts_, &QComboBox::activated, this, [this](int i) { logic_.giftId = gifts_->itemData(i).toInt(); });
    count_->setFixedWidth(90);
    // Five characters are enough for the largest count, 60000; anything larger typed here is
    // clamped by OnOk.
    count_->setMaxLength(5);
    QFormLayout* form = BankFormLayout();
    form->addRow(QStringLiteral("观看礼物："), gifts_);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(count_);
    countRow->addWidget(new QLabel(QStringLiteral("个 (1 - 60000)")));
    countRow->addStretch();
    form->addRow(QStringLiteral("礼物数量："), countRow);
    body()->addLayout(form);
    body()->addWidget(NoteLabel(QStringLiteral("上收费麦后，别人送你所选的礼物才能观看你的视频；密友和有权限的管理员可以直接观看。")));
    body()->addStretch(1);
    logic_.onChanged = [this] { Refresh(); };
}

// Unhooks the callback so the logic cannot call into a destroyed view.
ChargeMicView::~ChargeMicView() { logic_.onChanged = nullptr; }

// The gifts under their tabs' names; a heading cannot be chosen.
void ChargeMicView::FillGifts() {
    gifts_->clear();
    std::u16string group;
    for (const ChargeGift& g : logic_.Gifts()) {
        // A heading is added each time the group changes, which relies on Gifts keeping each tab's
        // gifts together, as Open builds them.
        if (g.group != group) {
            group = g.group;
            gifts_->addItem(QStringLiteral("—— %1 ——").arg(Q(group)));
            // A QComboBox's default model is a QStandardItemModel, which lets the heading row be
            // disabled.
            auto* model = static_cast<QStandardItemModel*>(gifts_->model());
            model->item(gifts_->count() - 1)->setEnabled(false);
        }
        gifts_->addItem(QStringLiteral("%1（%2币）").arg(Q(g.name)).arg(g.price), g.giftId);
    }
}

void ChargeMicView::Refresh() {
    // The list is rebuilt only as the dialog turns visible, once per Open. findData gives -1 for
    // an id that is not listed, which clears the selection.
    if (logic_.visible() && !isVisible()) FillGifts();
    gifts_->setCurrentIndex(gifts_->findData(logic_.giftId));
    ShowField(count_, logic_.count);
    ShowDialog(logic_.visible());
}

}  // namespace zv::media
