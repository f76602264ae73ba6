/*
 * Builds a frameless, fixed-size window with a page list on the left and six stacked pages on the
 * right. Each page's inputs write into the public fields of the CWndRoomMgr logic as the user
 * edits them, and its buttons call the logic's Apply, Add, Remove and other actions. Refresh
 * copies the logic's whole state back into every widget. It sets filling_ while it does so, so
 * that the change signals fired by those programmatic updates are not written back into the logic.
 * The window paints its own caption bar, moves when dragged by that bar, and takes its visibility
 * from logic_.IsOpen() at the end of each Refresh.
 */
#include "room/manage/views/room_mgr_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/code_page.h"

namespace zv {
namespace {

// kCaption is the height of the painted caption strip. The page list and the page stack start just
// below it, and only mouse presses above it start a window drag.
constexpr int kWidth = 640, kHeight = 460, kCaption = 34;

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }
std::u16string U(const QString& s) { return s.toStdU16String(); }

// The order must match the logic's page numbers and the order in which the constructor adds pages
// to pages_, because a list row, a stack index and a page number are used interchangeably.
const char16_t* const kPageNames[kRoomMgrPageCount] = {u"房间信息", u"房间公告", u"管理员", u"频道管理", u"黑名单",
                                                      u"音视频"};
// kSwitchNames[i] labels the checkbox that sets or clears kSwitchBits[i] in info.switches, so the
// two arrays must stay in the same order.
const char16_t* const kSwitchNames[4] = {u"关闭悄悄话", u"关闭骰子", u"关闭公麦", u"允许自动排麦"};
constexpr std::uint32_t kSwitchBits[4] = {kSwitchNoWhisper, kSwitchNoDice, kSwitchNoPublicMic, kSwitchAutoMicQueue};
const char16_t* const kNoticeLabels[kNoticeSlots] = {u"充值图片地址：", u"公告发布1：(显示在公聊)",
                                                     u"公告发布2：(大视频时显示在右边公告里)"};
// A combo index is stored as channels.iconKind, and both FillChannels and RenameChannel clamp it
// to 0..4, which matches these five entries.
const char16_t* const kIconNames[5] = {u"大厅", u"包厢", u"会议", u"娱乐", u"私密"};

// The clicked connection uses parent as its context object, so the callback is dropped when the
// parent is destroyed.
QPushButton* Button(const char16_t* text, QWidget* parent, std::function<void()> click) {
    auto* b = new QPushButton(QString::fromUtf16(text), parent);
    b->setCursor(Qt::PointingHandCursor);
    QObject::connect(b, &QPushButton::clicked, parent, [click = std::move(click)] { click(); });
    return b;
}

QLabel* Heading(const char16_t* text, QWidget* parent) {
    auto* l = new QLabel(QString::fromUtf16(text), parent);
    // The style sheet set in the constructor selects on this role property, and the note label
    // below works the same way.
    l->setProperty("role", "heading");
    return l;
}

QLabel* Note(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setProperty("role", "note");
    l->setWordWrap(true);
    return l;
}

QFormLayout* Form() {
    auto* f = new QFormLayout;
    f->setHorizontalSpacing(10);
    f->setVerticalSpacing(9);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return f;
}

// A page: heading, body, and a row of buttons at the bottom right.
QWidget* Page(const char16_t* heading, QLayout* body, std::initializer_list<QPushButton*> buttons) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(12);
    column->addWidget(Heading(heading, page));
    column->addLayout(body);
    column->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        b->setParent(page);
        row->addWidget(b);
    }
    column->addLayout(row);
    return page;
}

// Writes a line edit's text into a logic field as it is typed.
QLineEdit* BoundEdit(QWidget* parent, std::u16string& field, bool* filling, bool password = false) {
    auto* e = new QLineEdit(parent);
    if (password) e->setEchoMode(QLineEdit::Password);
    // Only the logic field is updated here; nothing else reacts to this keystroke inside the view.
    QObject::connect(e, &QLineEdit::textEdited, parent, [&field, filling](const QString& t) {
        if (!*filling) field = U(t);
    });
    return e;
}

// QLineEdit::setText moves the cursor to the end and clears undo history. Skipping it when the
// text already matches keeps the cursor in place while the user types and each change triggers a
// refill.
void SetText(QLineEdit* e, const std::u16string& text) {
    if (e->text() != Q(text)) e->setText(Q(text));
}

}  // namespace

RoomMgrView::RoomMgrView(CWndRoomMgr& logic, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), logic_(logic) {
    setWindowTitle(QStringLiteral("房间管理"));
    setFixedSize(kWidth, kHeight);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    setFont(font);
    setStyleSheet(QStringLiteral(
        "QLabel { color: #2B3A4F; }"
        "QLabel[role=\"heading\"] { font-weight: bold; font-size: 14px; color: #1F4E8C; }"
        "QLabel[role=\"note\"] { color: #7A8699; }"
        "QLineEdit, QComboBox, QPlainTextEdit { border: 1px solid #C9D5E6; border-radius: 3px; padding: 3px 6px;"
        " background: white; color: #2B3A4F; selection-background-color: #4A8DFF; }"
        "QLineEdit:focus, QPlainTextEdit:focus { border-color: #4A8DFF; }"
        "QLineEdit:read-only { background: #F4F7FC; }"
        "QListWidget { border: 1px solid #C9D5E6; border-radius: 3px; background: white; color: #2B3A4F; }"
        "QListWidget::item { padding: 4px 6px; border: none; }"
        "QListWidget::item:selected, QListWidget::item:selected:!active { background: #DCE9FF; color: #1F4E8C; }"
        "QListWidget#pages { border: none; border-right: 1px solid #D5DFEC; border-radius: 0; background: #EEF3FA; }"
        "QListWidget#pages::item { padding: 10px 0px 10px 19px; border-left: 3px solid transparent; }"
        "QListWidget#pages::item:selected, QListWidget#pages::item:selected:!active { background: white;"
        " color: #1F4E8C; font-weight: bold; border-left: 3px solid #3C7BE0; }"
        "QListWidget#pages::item:disabled { color: #A9B4C4; }"
        "QCheckBox { color: #2B3A4F; spacing: 6px; }"
        "QPushButton { border: 1px solid #B9C8DD; border-radius: 3px; background: qlineargradient(y1:0, y2:1,"
        " stop:0 #FFFFFF, stop:1 #EAF0F8); color: #2B3A4F; padding: 5px 16px; }"
        "QPushButton:hover { border-color: #4A8DFF; color: #256BE8; }"
        "QPushButton:disabled { border-color: #D5DFEC; color: #A9B4C4; background: #F4F7FC; }"));

    // A click only asks the logic to show a page. The stack index itself is set only in Refresh
    // from logic_.CurrentPage(), so a refused page number never becomes visible.
    pageList_ = new QListWidget(this);
    pageList_->setObjectName(QStringLiteral("pages"));
    pageList_->setGeometry(1, kCaption, 118, kHeight - kCaption - 1);
    pageList_->setFocusPolicy(Qt::NoFocus);
    for (const char16_t* name : kPageNames) pageList_->addItem(QString::fromUtf16(name));
    connect(pageList_, &QListWidget::currentRowChanged, this, [this](int row) {
        // row is -1 when the list has no current item. The filling_ check stops Refresh's own
        // setCurrentRow from calling ShowPage again.
        if (!filling_ && row >= 0) logic_.ShowPage(row);
    });

    pages_ = new QStackedWidget(this);
    pages_->setGeometry(120, kCaption, kWidth - 121, kHeight - kCaption - 1);
    // This construction order is the page-number order that kPageNames and the logic use.
    for (QWidget* page : {InfoPage(), NoticePage(), ManagerPage(), ChannelPage(), BlacklistPage(), MediaPage()})
        pages_->addWidget(page);

    auto* close = new QPushButton(QStringLiteral("✕"), this);
    close->setGeometry(kWidth - 34, 5, 26, 24);
    close->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: white;"
                                        " font-size: 14px; padding: 0; } QPushButton:hover { background: #E2524A; }"));
    // Closing only clears the logic's open flag. The window is actually hidden when Refresh reads
    // IsOpen().
    connect(close, &QPushButton::clicked, this, [this] { logic_.Close(); });
}

QWidget* RoomMgrView::InfoPage() {
    RoomInfoForm& f = logic_.info;
    // fields, labels and infoEdits_ are parallel arrays in this order, and FillInfo uses the same
    // order. Entries 2 and 3 are the password and its confirmation, so they are echoed as hidden
    // text.
    std::u16string* fields[7] = {&f.name, &f.topic, &f.password, &f.confirm, &f.ownerId, &f.deputyId1, &f.deputyId2};
    const char16_t* labels[7] = {u"房间名称：", u"房间主题：", u"房间密码：", u"确认密码：",
                                 u"房主号码：", u"副房主号码：", u"副房主号码："};
    auto* form = Form();
    for (int i = 0; i < 7; ++i) {
        infoEdits_[i] = BoundEdit(this, *fields[i], &filling_, i == 2 || i == 3);
        form->addRow(QString::fromUtf16(labels[i]), infoEdits_[i]);
    }
    auto* boxes = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        switches_[i] = new QCheckBox(QString::fromUtf16(kSwitchNames[i]), this);
        // toggled also fires when FillInfo calls setChecked, hence the filling_ check. Checking
        // box 1, for example, ORs kSwitchBits[1] into switches, and unchecking it masks that bit
        // out again.
        connect(switches_[i], &QCheckBox::toggled, this, [this, i](bool on) {
            if (!filling_) logic_.info.switches = on ? logic_.info.switches | kSwitchBits[i] : logic_.info.switches & ~kSwitchBits[i];
        });
        boxes->addWidget(switches_[i], i / 2, i % 2);
    }
    clearPassword_ = new QCheckBox(QStringLiteral("清空房间密码"), this);
    connect(clearPassword_, &QCheckBox::toggled, this, [this](bool on) {
        // The flag is only recorded here. ApplyRoomInfo reads it to skip the password checks and
        // to send an empty password.
        if (!filling_) logic_.info.clearPassword = on;
    });
    boxes->addWidget(clearPassword_, 2, 0);
    form->addRow(QString(), boxes);
    return Page(u"房间信息", form, {Button(u"应 用", this, [this] { logic_.ApplyRoomInfo(); })});
}

QWidget* RoomMgrView::NoticePage() {
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    for (int slot = 0; slot < kNoticeSlots; ++slot) {
        column->addWidget(new QLabel(QString::fromUtf16(kNoticeLabels[slot]), this));
        notices_[slot] = new QPlainTextEdit(this);
        // Slot 0 gets a one-line height and the other slots get a multi-line height. The
        // recharge-picture slot has no wrapping and no vertical scroll bar, so it stays a single
        // line.
        notices_[slot]->setFixedHeight(slot == 0 ? 30 : 66);
        if (slot == kNoticeRechargePicture) {
            notices_[slot]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            notices_[slot]->setLineWrapMode(QPlainTextEdit::NoWrap);
        }
        // Unlike QLineEdit, QPlainTextEdit has no user-only edit signal, and textChanged also
        // fires on setPlainText during Refresh. The filling_ check is therefore what keeps a
        // refill from being echoed back into the logic.
        connect(notices_[slot], &QPlainTextEdit::textChanged, this, [this, slot] {
            if (!filling_) logic_.notices[slot] = U(notices_[slot]->toPlainText());
        });
        column->addWidget(notices_[slot]);
    }
    column->addWidget(Note(QStringLiteral("每条公告不超过250个字；公告发布1、2每十分钟在公聊中重复一次。"), this));
    return Page(u"房间公告", column, {Button(u"应 用", this, [this] { logic_.ApplyNotices(); })});
}

QWidget* RoomMgrView::ManagerPage() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    managerChannel_ = new QComboBox(this);
    // activated fires only on a user choice, not on the clear and addItem calls in FillManagers,
    // so no filling_ check is needed. Each item's data holds its channel id.
    connect(managerChannel_, &QComboBox::activated, this, [this](int index) {
        logic_.ChooseManagerChannel(managerChannel_->itemData(index).toUInt());
    });
    managerList_ = new QListWidget(this);
    managerList_->setFocusPolicy(Qt::NoFocus);
    // FillManagers clears and refills the list on every Refresh, which fires this signal, so the
    // filling_ check keeps the logic's selection from being overwritten by -1.
    connect(managerList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_) logic_.managers.selected = row;
    });
    managerId_ = BoundEdit(this, logic_.managers.typedId, &filling_);
    managerId_->setPlaceholderText(QStringLiteral("输入用户号码"));
    grid->addWidget(new QLabel(QStringLiteral("频道："), this), 0, 0);
    grid->addWidget(managerChannel_, 0, 1);
    grid->addWidget(managerList_, 1, 0, 1, 3);
    grid->addWidget(managerId_, 2, 0, 1, 2);
    // Add only appends to the logic's local id list. Apply uploads that list for the chosen
    // channel.
    grid->addWidget(Button(u"添 加", this, [this] { logic_.AddManagerId(); }), 2, 2);
    grid->setColumnStretch(1, 1);
    return Page(u"频道管理员", grid,
                {Button(u"删 除", this, [this] { logic_.RemoveManagerId(); }),
                 Button(u"应 用", this, [this] { logic_.ApplyManagers(); })});
}

QWidget* RoomMgrView::ChannelPage() {
    ChannelForm& f = logic_.channels;
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    channelList_ = new QListWidget(this);
    channelList_->setFixedWidth(170);
    channelList_->setFocusPolicy(Qt::NoFocus);
    connect(channelList_, &QListWidget::currentRowChanged, this, [this](int r) {
        // Each item's UserRole data holds the channel id written by FillChannels. r is negative
        // after the list is cleared.
        if (!filling_ && r >= 0) logic_.SelectChannel(channelList_->item(r)->data(Qt::UserRole).toUInt());
    });
    row->addWidget(channelList_);
    auto* form = Form();
    std::u16string* fields[4] = {&f.name, &f.password, &f.confirm, &f.newName};
    const char16_t* labels[4] = {u"频道名称：", u"频道密码：", u"确认密码：", u"新建频道："};
    // Only name, password and confirm are built here, and i > 0 hides the two password fields. The
    // new-name edit is built further down next to its Add button, but it still goes into
    // channelEdits_[3], so the order used by FillChannels holds.
    for (int i = 0; i < 3; ++i) {
        channelEdits_[i] = BoundEdit(this, *fields[i], &filling_, i > 0);
        form->addRow(QString::fromUtf16(labels[i]), channelEdits_[i]);
    }
    channelIcon_ = new QComboBox(this);
    for (const char16_t* name : kIconNames) channelIcon_->addItem(QString::fromUtf16(name));
    // activated is user-only, so Refresh's setCurrentIndex never reaches this lambda.
    connect(channelIcon_, &QComboBox::activated, this, [this](int i) { logic_.channels.iconKind = i; });
    form->addRow(QStringLiteral("频道图标："), channelIcon_);
    auto* edit = new QHBoxLayout;
    edit->addStretch();
    edit->addWidget(Button(u"修 改", this, [this] { logic_.RenameChannel(); }));
    edit->addWidget(Button(u"删 除", this, [this] { logic_.DeleteChannel(); }));
    form->addRow(QString(), edit);
    channelEdits_[3] = BoundEdit(this, *fields[3], &filling_);
    auto* add = new QHBoxLayout;
    add->addWidget(channelEdits_[3]);
    add->addWidget(Button(u"添 加", this, [this] { logic_.AddChannel(); }));
    form->addRow(QString::fromUtf16(labels[3]), add);
    form->addRow(QString(), Note(QStringLiteral("房间最多20个频道；默认频道不能删除，但可以改名。"), this));
    row->addLayout(form, 1);
    // This page has no bottom buttons because its actions sit inside the form.
    return Page(u"频道管理", row, {});
}

QWidget* RoomMgrView::BlacklistPage() {
    auto* column = new QVBoxLayout;
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    // Only the typed id is kept. The blacklist add and remove actions both read it.
    blacklistId_ = BoundEdit(this, logic_.blacklistId, &filling_);
    blacklistId_->setPlaceholderText(QStringLiteral("输入用户号码"));
    row->addWidget(new QLabel(QStringLiteral("用户号码："), this));
    row->addWidget(blacklistId_, 1);
    row->addWidget(Button(u"加入黑名单", this, [this] { logic_.AddBlacklist(); }));
    row->addWidget(Button(u"移出黑名单", this, [this] { logic_.RemoveBlacklist(); }));
    column->addLayout(row);
    column->addWidget(Note(QStringLiteral("加入黑名单(禁闭室)的用户会被请出房间，在移出之前不能再进入本房间。"
                                          "不在房间里的用户只有房主、副房主和巡管可以加入。"),
                           this));
    return Page(u"黑名单(禁闭室)", column, {});
}

QWidget* RoomMgrView::MediaPage() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    const char16_t* lines[2] = {u"电信服务器：", u"网通服务器："};
    // There are two servers under each line heading. The row formula r = i + i/2 + 1 gives rows 1,
    // 2, 4 and 5 for i = 0..3, and the heading for i = 0 and 2 goes on row r - 1, which is row 0
    // or row 3.
    for (int i = 0; i < 4; ++i) {
        const int r = i + i / 2 + 1;
        if (i % 2 == 0) grid->addWidget(new QLabel(QString::fromUtf16(lines[i / 2]), this), r - 1, 0);
        MediaServerField& field = logic_.mediaServers[i];
        mediaEdits_[2 * i] = BoundEdit(this, field.address, &filling_);
        mediaEdits_[2 * i]->setMaxLength(15);
        mediaEdits_[2 * i + 1] = BoundEdit(this, field.port, &filling_);
        mediaEdits_[2 * i + 1]->setMaxLength(5);
        mediaEdits_[2 * i + 1]->setFixedWidth(80);
        grid->addWidget(new QLabel(QStringLiteral("IP地址："), this), r, 1);
        grid->addWidget(mediaEdits_[2 * i], r, 2);
        grid->addWidget(new QLabel(QStringLiteral("端 口："), this), r, 3);
        grid->addWidget(mediaEdits_[2 * i + 1], r, 4);
    }
    grid->setColumnStretch(2, 1);
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(QStringLiteral("媒体服务器："), this));
    column->addLayout(grid);
    column->addWidget(Note(QStringLiteral("房间的音视频经由以上服务器转发，地址由房间服务器在进入房间时下发。"
                                          "“修改”只改本机在本次进房中使用的服务器，“更 新”恢复房间下发的地址。"
                                          "麦克风、扬声器和音量在房间底部的媒体栏中设置。"),
                           this));
    // The apply button is kept in a member so FillMedia can disable it when the servers are not
    // editable. The reload button is always enabled.
    mediaApply_ = Button(u"修改", this, [this] { logic_.ApplyMediaServers(); });
    return Page(u"音视频服务器", column, {Button(u"更 新", this, [this] { logic_.ReloadMediaServers(); }), mediaApply_});
}

// filling_ stays set for the whole refill, so every signal raised by setCurrentRow, setChecked,
// setPlainText, clear and addItem is ignored by the bindings. It is reset before the window is
// shown.
void RoomMgrView::Refresh() {
    filling_ = true;
    for (int i = 0; i < kRoomMgrPageCount; ++i) {
        QListWidgetItem* item = pageList_->item(i);
        // A page the logic refuses gets no flags, so the user cannot select it in the list.
        item->setFlags(logic_.PageEnabled(i) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
    }
    pageList_->setCurrentRow(logic_.CurrentPage());
    pages_->setCurrentIndex(logic_.CurrentPage());
    // If the current page is refused, it is still shown but its whole widget is disabled.
    pages_->currentWidget()->setEnabled(logic_.PageEnabled(logic_.CurrentPage()));
    FillInfo();
    for (int slot = 0; slot < kNoticeSlots; ++slot)
        if (notices_[slot]->toPlainText() != Q(logic_.notices[slot])) notices_[slot]->setPlainText(Q(logic_.notices[slot]));
    FillManagers();
    FillChannels();
    SetText(blacklistId_, logic_.blacklistId);
    FillMedia();
    filling_ = false;
    setVisible(logic_.IsOpen());
}

void RoomMgrView::FillInfo() {
    const RoomInfoForm& f = logic_.info;
    const std::u16string* fields[7] = {&f.name, &f.topic, &f.password, &f.confirm, &f.ownerId, &f.deputyId1, &f.deputyId2};
    for (int i = 0; i < 7; ++i) SetText(infoEdits_[i], *fields[i]);
    // Each masked bit converts to true or false for its box.
    for (int i = 0; i < 4; ++i) switches_[i]->setChecked(f.switches & kSwitchBits[i]);
    clearPassword_->setChecked(f.clearPassword);
}

// The combo and the list are rebuilt on every Refresh. If no channel matches managers.channelId,
// the combo stays on the first item it received.
void RoomMgrView::FillManagers() {
    const RoomContext& room = logic_.room();
    managerChannel_->clear();
    for (const auto& channel : const_cast<RoomContext&>(room).users.Channels()) {
        managerChannel_->addItem(Q(channel->name), channel->channelId);
        if (channel->channelId == logic_.managers.channelId) managerChannel_->setCurrentIndex(managerChannel_->count() - 1);
    }
    managerList_->clear();
    for (std::uint32_t id : logic_.managers.ids) {
        const RoomUser* user = room.users.Find(id);
        // A manager who is in the room shows as the id, two spaces and the nickname. Any other
        // manager shows as the bare id.
        managerList_->addItem(user ? QStringLiteral("%1  %2").arg(id).arg(Q(user->nicknameWide)) : QString::number(id));
    }
    // A selected value of -1 leaves no current row.
    managerList_->setCurrentRow(logic_.managers.selected);
    SetText(managerId_, logic_.managers.typedId);
}

// Each row shows the channel name, with markers appended for the default channel and for a channel
// that has a password. The item matching channels.selected becomes current.
void RoomMgrView::FillChannels() {
    const ChannelForm& f = logic_.channels;
    channelList_->clear();
    for (const auto& channel : const_cast<RoomContext&>(logic_.room()).users.Channels()) {
        QString text = Q(channel->name);
        if (channel->pinned) text += QStringLiteral("（默认）");
        if (!channel->password.empty()) text += QStringLiteral("（有密码）");
        auto* item = new QListWidgetItem(text, channelList_);
        item->setData(Qt::UserRole, channel->channelId);
        if (channel->channelId == f.selected) channelList_->setCurrentItem(item);
    }
    const std::u16string* fields[4] = {&f.name, &f.password, &f.confirm, &f.newName};
    for (int i = 0; i < 4; ++i) SetText(channelEdits_[i], *fields[i]);
    // The clamp keeps an out-of-range iconKind on one of the five icon entries.
    channelIcon_->setCurrentIndex(std::clamp(f.iconKind, 0, 4));
}

// When the logic does not allow editing, every server field becomes read-only and unfocusable, any
// focus is taken away, and the apply button is disabled.
void RoomMgrView::FillMedia() {
    const bool editable = logic_.MediaServersEditable();
    for (std::size_t i = 0; i < logic_.mediaServers.size(); ++i) {
        const MediaServerField& field = logic_.mediaServers[i];
        SetText(mediaEdits_[2 * i], field.address);
        SetText(mediaEdits_[2 * i + 1], field.port);
    }
    for (QLineEdit* edit : mediaEdits_) {
        edit->setReadOnly(!editable);
        edit->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        if (!editable) edit->clearFocus();
    }
    mediaApply_->setEnabled(editable);
}

void RoomMgrView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The whole window is painted here, and the caption text shows the room name when it is not
    // empty.
    p.fillRect(rect(), QColor(0xF9, 0xFB, 0xFE));
    QLinearGradient caption(0, 0, 0, kCaption);
    caption.setColorAt(0, QColor(0x4B, 0x8D, 0xEA));
    caption.setColorAt(1, QColor(0x2E, 0x6C, 0xCB));
    p.fillRect(QRect(0, 0, width(), kCaption), caption);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    const QString room = Q(logic_.room().state.roomName);
    p.drawText(QRect(14, 0, width() - 60, kCaption), Qt::AlignVCenter,
               room.isEmpty() ? QStringLiteral("房间管理") : QStringLiteral("房间管理 - %1").arg(room));
    p.setPen(QColor(0x2E, 0x6C, 0xCB));
    p.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel on the right and bottom so the one-pixel border stays
    // inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void RoomMgrView::mousePressEvent(QMouseEvent* e) {
    // The offset from the window's top-left corner is stored only for presses inside the caption.
    // Any other press stores a null point, which mouseMoveEvent treats as no drag.
    dragFrom_ = e->position().y() < kCaption ? e->globalPosition().toPoint() - frameGeometry().topLeft() : QPoint();
}

void RoomMgrView::mouseMoveEvent(QMouseEvent* e) {
    // The window moves while the left button is held, keeping the same offset under the pointer.
    if (!dragFrom_.isNull() && (e->buttons() & Qt::LeftButton)) move(e->globalPosition().toPoint() - dragFrom_);
}

}  // namespace zv
