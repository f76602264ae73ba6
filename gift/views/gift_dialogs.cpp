/*
 * Builds the Qt views of the four sending windows on top of BankDialogView, each wired to its
 * logic object. Shared helpers make combo boxes and line edits that write straight into the
 * logic's public fields. Each dialog's button runs the logic's OnSend, and the close callback goes
 * to BankDialogView. Only the group-send dialog mirrors state back, rebuilding its check list from
 * CWndGroupSendGift::rows and refreshing the totals after each edit. Every logic object is
 * referenced by its dialog's lambdas, so it must outlive the dialog.
 */
#include "gift/views/gift_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "gift/bank/views/bank_form.h"
#include "gift/send/recipient_class.h"

namespace zv {
namespace {

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

QComboBox* ClassChooser(int* value, std::function<void()> changed) {
    auto* box = new QComboBox;
    for (const RecipientClassEntry& e : kRecipientClasses) box->addItem(QString::fromUtf16(e.label), e.value);
    // A value missing from the table makes findData return -1, which leaves the box with no
    // current item.
    box->setCurrentIndex(box->findData(*value));
    // activated fires only on the user's own choice, so the setCurrentIndex call above does not
    // trigger changed. value must outlive the box.
    QObject::connect(box, &QComboBox::activated, box, [box, value, changed](int i) {
        *value = box->itemData(i).toInt();
        changed();
    });
    return box;
}

QComboBox* GiftChooser(const CGiftCatalogue& catalogue, const std::vector<int>& ids, int chosen,
                       std::function<void(int)> pick) {
    auto* box = new QComboBox;
    // Ids the catalogue does not know are left out of the list.
    for (int id : ids)
        if (const GiftEntry* g = catalogue.FindGift(id))
            box->addItem(QStringLiteral("%1（%2币）").arg(Q(g->name)).arg(g->price), id);
    // When chosen is not among the items, the first item is shown.
    box->setCurrentIndex(std::max(0, box->findData(chosen)));
    QObject::connect(box, &QComboBox::activated, box, [box, pick](int i) { pick(box->itemData(i).toInt()); });
    return box;
}

QLineEdit* TextEdit(std::u16string* field, int maxChars) {
    auto* edit = new QLineEdit(Q(*field));
    // maxLength counts QString characters (UTF-16 units), not the bytes that the logic checks
    // later.
    edit->setMaxLength(maxChars);
    // textEdited fires only for user edits, so the initial text is not written back.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [field](const QString& t) { *field = t.toStdU16String(); });
    return edit;
}

QFormLayout* Form() {
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return form;
}

}  // namespace

GroupSendGiftDialog::GroupSendGiftDialog(CWndGroupSendGift& logic, MessageLoop& loop, const SkinResources& skin,
                                         QWidget* owner, std::function<void()> close)
    : BankDialogView(owner, loop, skin, QSize(420, 480), QString::fromUtf16(CWndGroupSendGift::kCaption),
                     {u"发 送", [&logic] { logic.OnSend(); }, std::move(close)}),
      logic_(logic) {
    auto* hint = NoteLabel(QString::fromUtf16(CWndGroupSendGift::kHint));
    hint->setStyleSheet(QStringLiteral("color: #E8573A;"));
    body()->addWidget(hint);
    auto* form = Form();
    // ClassChooser has already stored the new class in recipientClass, so only the rebuild is
    // left. The list and totals follow from it.
    auto* chooser = ClassChooser(&logic_.recipientClass, [this] {
        logic_.BuildList();
        FillUsers();
    });
    auto* all = new QCheckBox(QStringLiteral("全选"));
    all->setChecked(logic_.selectAll);
    // SetSelectAll ticks or clears every row and also becomes the default for later rebuilds. The
    // items are recreated to show the change.
    connect(all, &QCheckBox::toggled, this, [this](bool on) {
        logic_.SetSelectAll(on);
        FillUsers();
    });
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(chooser, 1);
    classRow->addWidget(all);
    form->addRow(QStringLiteral("赠送对象："), classRow);
    const CGiftCatalogue& catalogue = logic_.sender().catalogue();
    form->addRow(QStringLiteral("选择礼物："), GiftChooser(catalogue, catalogue.GroupList(kGroupSendList), logic_.giftId,
                                                     [this](int id) {
                                                         logic_.giftId = id;
                                                         Refresh();
                                                     }));
    // Six characters allow counts up to 999999, but OnSend still refuses anything above 99999.
    auto* count = TextEdit(&logic_.countText, 6);
    connect(count, &QLineEdit::textEdited, this, [this] { Refresh(); });
    form->addRow(QStringLiteral("赠送数量："), count);
    body()->addLayout(form);
    users_ = new QListWidget;
    // Item rows match logic_.rows one to one, because FillUsers adds them in that order.
    connect(users_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        logic_.Tick(std::size_t(users_->row(item)), item->checkState() == Qt::Checked);
        Refresh();
    });
    body()->addWidget(users_, 1);
    gift_ = new QLabel;
    total_ = new QLabel;
    coins_ = new QLabel;
    // This is a dynamic property that a style sheet can select on.
    coins_->setProperty("role", "figure");
    auto* sums = new QHBoxLayout;
    sums->addWidget(gift_);
    sums->addStretch(1);
    sums->addWidget(total_);
    sums->addSpacing(12);
    sums->addWidget(coins_);
    body()->addLayout(sums);
    FillUsers();
}

void GroupSendGiftDialog::FillUsers() {
    // Blocks itemChanged while the items are rebuilt, so setting each check state does not call
    // Tick back into the logic.
    QSignalBlocker hold(users_);
    users_->clear();
    for (const CWndGroupSendGift::Row& row : logic_.rows) {
        auto* item = new QListWidgetItem(Q(row.label), users_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(row.ticked ? Qt::Checked : Qt::Unchecked);
    }
    // The totals are refreshed once, after the rebuild.
    Refresh();
}

void GroupSendGiftDialog::Refresh() {
    gift_->setText(Q(logic_.GiftLabel()));
    total_->setText(Q(logic_.UsersLabel()));
    coins_->setText(Q(logic_.CoinsLabel()));
}

GiftTextDialog::GiftTextDialog(CWndSendGiftText& logic, MessageLoop& loop, const SkinResources& skin, QWidget* owner,
                               std::function<void()> close)
    : BankDialogView(owner, loop, skin, QSize(380, 240), QStringLiteral("赠言礼物"),
                     {u"赠 送", [&logic] { logic.OnSend(); }, std::move(close)}) {
    auto* form = Form();
    // If the recipient has left the room, the label stays empty, but the send still uses the
    // stored id.
    const RoomUser* to = logic.sender().room().users.Find(logic.Recipient());
    form->addRow(QStringLiteral("赠送给："),
                 new QLabel(to ? QStringLiteral("%1(%2)").arg(Q(to->nicknameWide)).arg(to->userId) : QString()));
    const CGiftCatalogue& catalogue = logic.sender().catalogue();
    form->addRow(QStringLiteral("选择礼物："),
                 GiftChooser(catalogue, logic.Gifts(), logic.giftId, [&logic](int id) { logic.giftId = id; }));
    body()->addLayout(form);
    body()->addWidget(new QLabel(QStringLiteral("赠言内容(限20个字, 可空白)")));
    // The edit allows 40 characters, while OnSend refuses more than 18 with a message box.
    body()->addWidget(TextEdit(&logic.message, 40));
    body()->addStretch(1);
}

GlobalGiftDialog::GlobalGiftDialog(CWndSendGlobalGift& logic, MessageLoop& loop, const SkinResources& skin,
                                   QWidget* owner, std::function<void()> close)
    : BankDialogView(owner, loop, skin, QSize(400, 300), QString::fromUtf16(CWndSendGlobalGift::kCaption),
                     {u"赠 送", [&logic] { logic.OnSend(); }, std::move(close)}) {
    auto* form = Form();
    const CGiftCatalogue& catalogue = logic.sender().catalogue();
    // An empty giftId shows the chooser's first item.
    form->addRow(QStringLiteral("选择礼物："), GiftChooser(catalogue, logic.Gifts(), logic.giftId.value_or(0),
                                                     [&logic](int id) { logic.giftId = id; }));
    auto* platforms = new QComboBox;
    // Items follow Platforms(), so item 0 is 所有平台, matching the platform 0 the logic starts with.
    for (const auto& p : logic.Platforms()) platforms->addItem(Q(p.name), p.id);
    connect(platforms, &QComboBox::activated, this,
            [platforms, &logic](int i) { logic.platform = platforms->itemData(i).toInt(); });
    auto* platformRow = new QHBoxLayout;
    platformRow->addWidget(platforms, 1);
    auto* fee = NoteLabel(QString::fromUtf16(CWndSendGlobalGift::kFeeNote));
    fee->setWordWrap(false);
    platformRow->addWidget(fee);
    form->addRow(QStringLiteral("赠与平台："), platformRow);
    // Ten characters are enough for every 32-bit id; the logic still range-checks the number.
    auto* recipient = TextEdit(&logic.recipientText, 10);
    recipient->setPlaceholderText(QStringLiteral("对方的用户ID"));
    form->addRow(QStringLiteral("赠与用户："), recipient);
    body()->addLayout(form);
    body()->addWidget(new QLabel(QStringLiteral("添加赠言(20个字, 可空白)")));
    body()->addWidget(TextEdit(&logic.message, 40));
    body()->addStretch(1);
}

MultiUserGiftDialog::MultiUserGiftDialog(WndMultiUserGift& logic, MessageLoop& loop, const SkinResources& skin,
                                         QWidget* owner, std::function<void()> close)
    : BankDialogView(owner, loop, skin, QSize(380, 270), QString::fromUtf16(WndMultiUserGift::kCaption),
                     {u"赠 送", [&logic] { logic.OnSend(); }, std::move(close)}) {
    auto* form = Form();
    const CGiftCatalogue& catalogue = logic.sender().catalogue();
    // The count is computed here, and again only when the class changes, not as users come and go.
    auto* users = new QLabel(Q(logic.UsersLabel()));
    users->setProperty("role", "figure");
    form->addRow(QStringLiteral("礼物名称："),
                 GiftChooser(catalogue, logic.Gifts(), logic.giftId, [&logic](int id) { logic.giftId = id; }));
    form->addRow(QStringLiteral("赠 言："), TextEdit(&logic.message, 40));
    form->addRow(QStringLiteral("赠送对象："),
                 ClassChooser(&logic.recipientClass, [users, &logic] { users->setText(Q(logic.UsersLabel())); }));
    form->addRow(QString(), users);
    body()->addLayout(form);
    body()->addWidget(NoteLabel(QStringLiteral("一次把礼物撒给所选对象中的每一个人，每人一份。")));
    body()->addStretch(1);
}

}  // namespace zv
