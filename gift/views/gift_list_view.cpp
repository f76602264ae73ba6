/*
 * Builds the room's gift strip as Qt widgets over the gift panel logic and the room bank. The
 * constructor lays out the recipient chooser, the editable count box with its lock, one scrolling
 * tab of gift buttons per catalogue group, and a grid of panel buttons. Each user action goes to
 * the panel, the display or the bank first, and Refresh then pulls the panel's state back into the
 * widgets. The only state kept here is shown_, the recipient list last put in the chooser.
 */
#include "gift/views/gift_list_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

#include "gift/bank/room_bank.h"
#include "gift/display/gift_pictures.h"
#include "gift/send/gift_texts.h"

namespace zv {
namespace {

// Turns the logic's UTF-16 strings into Qt strings for labels, tooltips and icon paths.
QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

// One style sheet for the whole strip, scoped by the object name giftList; push buttons whose
// dynamic accent property is true get the orange fill.
QString ListStyle() {
    return QStringLiteral(
        "QWidget#giftList { background: white; }"
        "QLabel { color: #3D4B5C; }"
        "QComboBox { border: 1px solid #CCD6E4; border-radius: 3px; padding: 2px 6px; background: white;"
        " color: #1F2D3D; min-height: 18px; }"
        "QComboBox:focus { border-color: #4A8DFF; }"
        "QTabWidget::pane { border: 1px solid #DCE4EF; border-top: none; background: white; }"
        "QTabBar::tab { background: #EEF3FA; color: #3D4B5C; padding: 1px 10px; border: 1px solid #DCE4EF;"
        " border-bottom: none; margin-right: 2px; border-top-left-radius: 4px; border-top-right-radius: 4px; }"
        "QTabBar::tab:selected { background: white; color: #FF6600; font-weight: bold; }"
        "QToolButton { border: 1px solid transparent; border-radius: 4px; color: #1F2D3D; padding: 1px;"
        " font-size: 11px; }"
        "QToolButton:hover { border-color: #FFB27A; background: #FFF5EC; }"
        "QPushButton { border: 1px solid #CCD6E4; border-radius: 3px; background: white; color: #1F2D3D;"
        " padding: 0; }"
        "QPushButton:hover { border-color: #FF7A2F; color: #FF6600; background: #FFF7F0; }"
        "QPushButton[accent=\"true\"] { background: #FF7A2F; color: white; border-color: #F26A1B; }"
        "QPushButton[accent=\"true\"]:hover { background: #FF8C4A; color: white; }");
}

}  // namespace

GiftListView::GiftListView(RoomGifts& gifts, CRoomBank& bank, QWidget* parent)
    : QWidget(parent), gifts_(gifts), bank_(bank) {
    // The name ties the sheet's QWidget#giftList rule to this widget, and WA_StyledBackground lets
    // that white background be painted on a plain QWidget.
    setObjectName(QStringLiteral("giftList"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(ListStyle());
    // One band: who and how many on the left, the catalogue's tabs in the
    // middle, the panel's buttons on the right; it fits the room's short pane.
    auto* band = new QHBoxLayout(this);
    band->setContentsMargins(6, 3, 6, 3);
    band->setSpacing(8);

    auto* who = new QGridLayout;
    who->setVerticalSpacing(4);
    who->setHorizontalSpacing(4);
    // Each chooser item carries a user id as its data; Refresh puts a placeholder with id 0 first.
    recipients_ = new QComboBox;
    recipients_->setFixedWidth(150);
    count_ = new QComboBox;
    // Editable so any count can be typed; the counts from CWndGift::kCounts are offered as
    // presets.
    count_->setEditable(true);
    count_->setFixedWidth(80);
    for (std::uint32_t n : CWndGift::kCounts) count_->addItem(QString::number(n));
    lock_ = new QPushButton;
    lock_->setFixedWidth(66);
    who->addWidget(new QLabel(QStringLiteral("赠送给")), 0, 0);
    who->addWidget(recipients_, 0, 1, 1, 2);
    who->addWidget(new QLabel(QStringLiteral("数量")), 1, 0);
    who->addWidget(count_, 1, 1);
    who->addWidget(lock_, 1, 2);
    band->addLayout(who);

    groups_ = new QTabWidget;
    for (const GiftGroup& group : gifts_.catalogue().Groups()) groups_->addTab(GroupPage(group), Q(group.name));
    band->addWidget(groups_, 1);
    band->addWidget(ButtonRow());

    CWndGift& panel = gifts_.panel();
    // activated fires only on a user's pick, so the programmatic index changes in Refresh send no
    // choice back to the panel.
    connect(recipients_, &QComboBox::activated, this,
            [this](int index) { gifts_.panel().ChooseRecipient(recipients_->itemData(index).toUInt()); });
    // The text is stored in the panel as typed, on every keystroke or pick, with no parsing here.
    connect(count_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { gifts_.panel().countText = text.toStdU16String(); });
    // The lock changes only the panel's remember flag, so Refresh runs to put the new label on the
    // button.
    connect(lock_, &QPushButton::clicked, this, [this, &panel] {
        panel.ToggleRememberCount();
        Refresh();
    });
    // Brings the new widgets in line with the panel's current recipient, count and lock label.
    Refresh();
}

QWidget* GiftListView::GroupPage(const GiftGroup& group) {
    auto* page = new QWidget;
    auto* strip = new QHBoxLayout(page);
    strip->setContentsMargins(2, 1, 2, 0);
    strip->setSpacing(1);
    // The room's folder is read once per group and used for both the icon and the tooltip picture
    // of each gift.
    const std::u16string folder = gifts_.sender().room().Folder();
    for (int id : group.gifts) {
        const GiftEntry* gift = gifts_.catalogue().FindGift(id);
        auto* button = new QToolButton;
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(QIcon(Q(GiftIconPath(folder, id))));
        button->setIconSize(QSize(22, 22));
        button->setText(Q(gift->name));
        button->setFixedSize(50, 42);
        // The tooltip is rich text: the tooltip picture above the panel's text, which is
        // HTML-escaped and has each newline turned into <br> so its lines survive.
        button->setToolTip(QStringLiteral("<img src=\"%1\"><br>%2")
                               .arg(Q(GiftTooltipPath(folder, id)), Q(gifts_.panel().Tooltip(id)).toHtmlEscaped()
                                                                        .replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
        // The panel handles the click; Refresh then shows whatever it changed.
        connect(button, &QToolButton::clicked, this, [this, id] {
            gifts_.panel().OnGiftClicked(id);
            Refresh();
        });
        strip->addWidget(button);
    }
    strip->addStretch(1);
    // Each tab page is a scroll area around the strip, so a group with many gifts does not widen
    // the band.
    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the wheel moves a long tab along
    return scroll;
}

QWidget* GiftListView::ButtonRow() {
    auto* block = new QWidget;
    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    int at = 0;
    // Places buttons column by column in two rows: the first at (0,0), the second at (1,0), the
    // third at (0,1), so six buttons make three columns. The lambda holds grid and at by reference
    // and is used only inside ButtonRow; each click handler keeps its own copy of act.
    const auto add = [&](const QString& text, std::function<void()> act, bool accent = false) {
        auto* b = new QPushButton(text);
        b->setProperty("accent", accent);
        b->setFixedSize(68, 24);
        connect(b, &QPushButton::clicked, this, [this, act] {
            act();
            Refresh();
        });
        grid->addWidget(b, at % 2, at / 2);
        ++at;
    };
    CWndGift& panel = gifts_.panel();
    // The first three pass the panel's special button ids to OnGiftClicked, the same entry a gift
    // button uses; the first two are drawn orange.
    add(QStringLiteral("房间群刷"), [&panel] { panel.OnGiftClicked(kGroupSendButton); }, true);
    add(QStringLiteral("世界礼物"), [&panel] { panel.OnGiftClicked(kGlobalGiftButton); }, true);
    add(QStringLiteral("赠言礼物"), [&panel] { panel.OnGiftClicked(kGiftTextButton); });
    // These three bypass the panel: the treasure box goes to the display, points and spending
    // detail to the bank, and Refresh still follows each.
    add(QStringLiteral("开宝箱"), [this] { gifts_.display().OpenTreasureBox(); });
    add(QStringLiteral("积分兑换"), [this] { bank_.OnPointExchangeButton(); });
    add(QStringLiteral("消费明细"), [this] { bank_.OnDetailButton(); });
    return block;
}

void GiftListView::Refresh() {
    CWndGift& panel = gifts_.panel();
    const auto people = panel.Recipients();
    // The blocker keeps the clear, refill and index change below from emitting the chooser's
    // signals while it is rebuilt.
    QSignalBlocker hold(recipients_);
    if (people != shown_) {  // the room changes often; the chooser only when its users do
        shown_ = people;
        recipients_->clear();
        // Item 0 is the placeholder whose user id is 0.
        recipients_->addItem(Q(gift_text::kChooseRecipient), 0u);
        for (const CWndGift::Recipient& r : people) recipients_->addItem(Q(r.label), r.userId);
    }
    // Selects the panel's recipient; if that user is no longer listed, findData gives -1, the
    // placeholder is shown and the panel is set to 0 too. A chosen user 1234 who left the room
    // thus ends as recipient 0.
    const int chosen = recipients_->findData(panel.recipient);
    recipients_->setCurrentIndex(chosen < 0 ? 0 : chosen);
    if (chosen < 0) panel.ChooseRecipient(0);
    QSignalBlocker holdCount(count_);
    // Set only when the texts differ, so text being typed, already mirrored into countText by the
    // handler above, is not rewritten; the blocker keeps this set from writing back.
    if (count_->currentText() != Q(panel.countText)) count_->setCurrentText(Q(panel.countText));
    lock_->setText(Q(panel.RememberLabel()));
}

}  // namespace zv
