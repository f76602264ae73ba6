/*
 * Runs the personal-settings window as a frameless Qt window. Its frame, caption, page buttons and
 * OK / cancel are skin images and CVirButton objects painted in paintEvent, and the mouse events
 * are passed to each button by hand. Each page's inputs are real widgets in a QStackedWidget.
 * Widget signals write straight into the logic's page fields. Buttons, keys and the page list post
 * UM_VIRBTN_CLICK with a control id to the logic's window. The logic pushes its state back through
 * Refresh, which fills the widgets and selects the page.
 */
#include "config/views/wnd_personal_setting_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "config/skin/skin_draw.h"
#include "config/user/vest_colour_table.h"
#include "config/views/key_target.h"
#include "config/views/settings_page.h"
#include "config/views/skin_style.h"
#include "config/views/window_placement.h"

namespace zv {
namespace {

// Converts the UTF-16 strings and literals the logic uses into QString.
QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }
QString Q(const char16_t* s) { return QString::fromUtf16(s); }

// The size is set in pixels so captions match the skin layout, which is measured in pixels.
QFont UiFont(int pixels, bool bold = false) {
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Colours of a vest entry (0x00BBGGRR) as a swatch.
QIcon Swatch(std::uint32_t value) {
    // The half-pixel offset puts the 1 px outline on pixel centres inside the 14 px square.
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 0, 0, 60));
    p.setBrush(SkinColour(value));
    p.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 3, 3);
    return QIcon(pixmap);
}

// A page body laid out as a column, indented a little under the heading.
QVBoxLayout* BodyColumn(QWidget* body) {
    // The 4 px left margin sets the body in from the heading; 14 px separates rows.
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(4, 0, 0, 0);
    column->setSpacing(14);
    return column;
}

// Labels right-aligned against their fields.
QFormLayout* NewForm(int horizontalSpacing) {
    // The vertical gap is fixed at 12; only the gap between label and field varies per page.
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(horizontalSpacing);
    form->setVerticalSpacing(12);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return form;
}

}  // namespace

// The steps run in order: window flags and style sheet, then the page-list tab stop, the stacked
// pages, the drawn buttons and the OK / cancel tab stops. Registering with the logic comes last,
// because Refresh dereferences every widget pointer set up here.
CWndPersonalSettingView::CWndPersonalSettingView(MessageLoop& loop, CWndPersonalSetting& logic,
                                                 const SkinResources& skin, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), loop_(loop), logic_(logic), skin_(skin),
      style_(std::make_unique<SkinStyle>(skin.images)) {
    setWindowTitle(QStringLiteral("个人设置"));
    setFixedSize(CWndPersonalSetting::kWidth, CWndPersonalSetting::kHeight);
    setMouseTracking(true);
    setFont(UiFont(12));
    // %1 takes skin colour 4 for labels, fields, check boxes and buttons; %2 takes colour 5 for
    // labels whose role property is note.
    const QColor text = SkinColour(skin_.colours.Colour(4));
    setStyleSheet(QStringLiteral(
                      "QLabel { color: %1; }"
                      "QLabel[role=\"heading\"] { font-weight: bold; font-size: 13px; }"
                      "QLabel[role=\"note\"] { color: %2; }"
                      "QLineEdit, QComboBox { border: 1px solid #CCD6E4; border-radius: 3px; padding: 3px 6px;"
                      " background: white; color: %1; min-height: 20px; selection-background-color: #4A8DFF; }"
                      "QLineEdit:focus, QComboBox:focus { border-color: #4A8DFF; }"
                      "QLineEdit:read-only { background: #F4F7FC; }"
                      "QLineEdit:disabled { background: #F4F5F7; color: #B8C2D0; }"
                      "QComboBox::drop-down { border: none; width: 20px; }"
                      "QComboBox:disabled { background: #F4F5F7; color: #B8C2D0; }"
                      "QCheckBox, QRadioButton { color: %1; spacing: 6px; }"
                      "QCheckBox:disabled, QRadioButton:disabled { color: #B8C2D0; }"
                      "QPushButton { border: 1px solid #CCD6E4; border-radius: 3px; background: white; color: %1;"
                      " padding: 4px 14px; }"
                      "QPushButton:hover { border-color: #4A8DFF; color: #256BE8; background: #F5F9FF; }")
                      .arg(text.name(), SkinColour(skin_.colours.Colour(5)).name()));

    // Created first, so Tab reaches the page list before the page and the buttons after it.
    pageList_ = new KeyTarget(*this, PlaceQ(50003), [this](int key) {
        // Up and Left step back, Down and Right step forward; any other key returns false and is
        // left unhandled.
        const int step = key == Qt::Key_Up || key == Qt::Key_Left ? -1 : key == Qt::Key_Down || key == Qt::Key_Right ? 1 : 0;
        if (step == 0) return false;
        // The sum wraps around the page count: from page 0, a step of -1 gives (0 - 1 +
        // kPageCount) % kPageCount, the last page.
        Click(kIdPageButtonFirst + unsigned((logic_.Page() + step + kPageCount) % kPageCount));
        return true;
    });
    pages_ = new QStackedWidget(this);
    // The stack fills area 50004, which paintEvent also fills with a skin colour, minus one pixel
    // on its left.
    pages_->setGeometry(PlaceQ(50004).adjusted(1, 0, 0, 0));
    pageWidgets_[kPageProfile] = ProfilePage();
    pageWidgets_[kPageSystem] = SystemPage();
    pageWidgets_[kPageRoom] = RoomPage();
    pageWidgets_[kPageLoginPassword] = PasswordPage();
    // These three pages start as placeholders that SetExternalPage can replace.
    for (int page : {kPageVideo, kPageBankPassword, kPageBank}) pageWidgets_[page] = LaterPage(page);
    for (QWidget* w : pageWidgets_) {
        // setStyle has no effect on existing children, so the skin style is set on the page and on
        // each descendant by hand.
        w->setStyle(style_.get());
        for (QWidget* child : w->findChildren<QWidget*>()) child->setStyle(style_.get());
        // Pages are added in index order, so a widget's stack index equals its page number, which
        // Refresh relies on when it calls setCurrentIndex(Page()).
        pages_->addWidget(w);
    }
    AddButtons();
    AddKeyTargets();
    logic_.SetView(this);
}

void CWndPersonalSettingView::AddKeyTargets() {
    // Space, Return and Enter click the given id; other keys return false.
    auto pressTarget = [this](int layoutKey, unsigned id) {
        return new KeyTarget(*this, PlaceQ(layoutKey), [this, id](int key) {
            if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
            Click(id);
            return true;
        });
    };
    okTarget_ = pressTarget(50007, kIdSettingOk);
    cancelTarget_ = pressTarget(50008, kIdSettingCancel);
}

// Every action takes the same route as a click on a skin button, with the control id in the first
// message parameter. The logic therefore sees mouse, keyboard and widget actions alike.
void CWndPersonalSettingView::Click(unsigned id) { loop_.Send(logic_.Window(), UM_VIRBTN_CLICK, id, 0); }

// These keys are window-wide shortcuts; any other key goes to QWidget's default handling.
void CWndPersonalSettingView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape: Click(kIdSettingCancel); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: Click(kIdSettingOk); break;
        default: QWidget::keyPressEvent(event);
    }
}

// At most one tab stop holds focus, so at most one of the three checks sets the ring. The
// page-list ring uses the page's own button area, looked up by the current page index.
void CWndPersonalSettingView::DrawFocusRing(QPainter& p) const {
    QRect ring;
    if (pageList_->ShowsRing()) ring = PlaceQ(50010, logic_.Page());
    if (okTarget_->ShowsRing()) ring = okTarget_->geometry();
    if (cancelTarget_->ShowsRing()) ring = cancelTarget_->geometry();
    // A null rect means no tab stop received focus from the keyboard.
    if (ring.isNull()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x4A, 0x8D, 0xFF), 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // Insetting by 2.5 keeps the 1.5 px dashed pen inside the target's area.
    p.drawRoundedRect(QRectF(ring).adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
    p.restore();
}

CWndPersonalSettingView::~CWndPersonalSettingView() {
    logic_.SetView(nullptr);
    // Hiding an active window repolishes its children: do it while their style still exists.
    hide();
}

// Resolves a layout key against the window's own rect from the origin. The index selects repeated
// entries such as the page buttons under 50010. Results depend on the window size, which the
// constructor fixes.
LayoutRect CWndPersonalSettingView::Place(int key, int index) const {
    LayoutRect r;
    skin_.layout.Resolve(key, index, {0, 0, width(), height()}, r);
    return r;
}

QRect CWndPersonalSettingView::PlaceQ(int key, int index) const {
    const LayoutRect r = Place(key, index);
    // Building the QRect from width and height avoids QRect's inclusive bottom-right corner.
    return QRect(r.left, r.top, r.Width(), r.Height());
}

void CWndPersonalSettingView::AddButtons() {
    // Each button is owned by buttons_; the raw pointer returned stays valid because moving the
    // unique_ptr does not move the button.
    auto add = [&](int id, unsigned style, int layoutKey, int index, int image, int slices, const char16_t* text) {
        auto button = std::make_unique<CVirButton>(loop_, logic_.Window(), id, style);
        button->SetRect(Place(layoutKey, index));
        button->SetStripImage(skin_.images.ById(image), slices);
        if (text) button->SetText(text);
        CVirButton* raw = button.get();
        buttons_.push_back(std::move(button));
        return raw;
    };
    // A caption's font and its colours (normal, hover, disabled) by skin colour number.
    auto caption = [&](CVirButton* b, const QFont& font, int normal, int hover, int disabled) {
        b->SetFont(font);
        b->SetTextColours(SkinColour(skin_.colours.Colour(normal)), SkinColour(skin_.colours.Colour(hover)),
                          SkinColour(skin_.colours.Colour(disabled)));
    };
    // The close button shows only its strip image, so its tooltip carries the caption.
    CVirButton* close = add(kIdSettingClose, VBS_PUSH, 50002, 0, 20015, 4, nullptr);
    close->SetToolTip(u"关闭");
    caption(add(kIdSettingOk, VBS_PUSH, 50007, 0, 20005, 4, u"确 定"), UiFont(12, true), 17, 17, 13);
    caption(add(kIdSettingCancel, VBS_PUSH, 50008, 0, 20006, 4, u"取 消"), UiFont(12), 18, 6, 13);
    // Page buttons get consecutive ids from kIdPageButtonFirst, the group style and an eight-slice
    // strip. pageButtons_ keeps them so Refresh can mark the current one.
    for (int page = 0; page < kPageCount; ++page) {
        CVirButton* b = add(static_cast<int>(kIdPageButtonFirst) + page, VBS_GROUP, 50010, page, 20012, 8,
                            CWndPersonalSetting::kPageCaptions[static_cast<std::size_t>(page)]);
        caption(b, UiFont(13), 11, 12, 13);
        pageButtons_[static_cast<std::size_t>(page)] = b;
    }
}

// The heading reuses the page's caption from the logic, so it matches its page button.
QWidget* CWndPersonalSettingView::LaterPage(int page) {
    QWidget* body = nullptr;
    QWidget* frame = SettingsPageFrame(Q(CWndPersonalSetting::kPageCaptions[static_cast<std::size_t>(page)]), body);
    auto* note = new QLabel(QStringLiteral("该功能即将开放，敬请期待。"));
    note->setProperty("role", "note");
    BodyColumn(body)->addWidget(note);
    return frame;
}

// A row of two columns: the form takes the spare width, and the head picture column sits on the
// right.
QWidget* CWndPersonalSettingView::ProfilePage() {
    QWidget* body = nullptr;
    QWidget* page = SettingsPageFrame(QStringLiteral("个人资料"), body);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    auto* form = NewForm(14);
    nickname_ = new QLineEdit;
    signature_ = new QLineEdit;
    userId_ = new QLabel;
    userId_->setStyleSheet(QStringLiteral("color: #256BE8; font-weight: bold;"));
    female_ = new QRadioButton(QStringLiteral("女"));
    male_ = new QRadioButton(QStringLiteral("男"));
    // The group belongs to the page. Ids 0 and 1 are written straight to profile.gender. Refresh
    // checks male only for 1, so any other value shows female.
    auto* genders = new QButtonGroup(page);
    genders->addButton(female_, 0);
    genders->addButton(male_, 1);
    auto* genderRow = new QHBoxLayout;
    genderRow->setSpacing(24);
    genderRow->addWidget(female_);
    genderRow->addWidget(male_);
    genderRow->addStretch(1);
    vest_ = new ArrowCombo;
    // Items follow the table's order, so a combo index is the vest index the logic stores.
    for (const auto& entry : VestColourTable) vest_->addItem(Swatch(entry.value), Q(entry.name));
    form->addRow(QStringLiteral("用户昵称"), nickname_);
    form->addRow(QStringLiteral("用户ID"), userId_);
    form->addRow(QStringLiteral("个性签名"), signature_);
    form->addRow(QStringLiteral("性  别"), genderRow);
    form->addRow(QStringLiteral("马甲颜色"), vest_);
    row->addLayout(form, 1);

    auto* headColumn = new QVBoxLayout;
    headColumn->setSpacing(10);
    auto* head = new QLabel;
    head->setFixedSize(96, 96);
    // A placeholder head drawn in code: a rounded tile, a circle for the head and a half circle
    // for the shoulders.
    QPixmap picture(96, 96);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 96, 96);
        g.setColorAt(0, QColor(0xE8, 0xF0, 0xFE));
        g.setColorAt(1, QColor(0xD4, 0xE2, 0xFA));
        p.setBrush(g);
        p.setPen(QColor(0xCC, 0xD6, 0xE4));
        p.drawRoundedRect(QRectF(0.5, 0.5, 95, 95), 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9F, 0xB6, 0xDA));
        p.drawEllipse(QPointF(48, 38), 16, 16);
        // Angles are in sixteenths of a degree, so 0 to 180*16 is the upper half. The circle spans
        // y 58 to 114, so the pixmap's 96 px edge cuts it off.
        p.drawChord(QRectF(20, 58, 56, 56), 0, 180 * 16);
    }
    head->setPixmap(picture);
    auto* upload = new QPushButton(QStringLiteral("上传头像"));
    upload->setCursor(Qt::PointingHandCursor);
    headColumn->addWidget(head, 0, Qt::AlignHCenter);
    headColumn->addWidget(upload, 0, Qt::AlignHCenter);
    headColumn->addStretch(1);
    row->addLayout(headColumn);

    // textEdited fires only on user edits, not on setText in Refresh, so these handlers need no
    // refreshing_ guard.
    connect(nickname_, &QLineEdit::textEdited, this, [this](const QString& t) { logic_.profile.nickname = t.toStdU16String(); });
    connect(signature_, &QLineEdit::textEdited, this, [this](const QString& t) { logic_.profile.signature = t.toStdU16String(); });
    connect(genders, &QButtonGroup::idClicked, this, [this](int id) { logic_.profile.gender = id; });
    // Unlike textEdited, this fires for setCurrentIndex in Refresh, and with -1 on an empty combo.
    // Both cases are kept out of the profile.
    connect(vest_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!refreshing_ && i >= 0) logic_.profile.vestIndex = i;
    });
    // The upload button posts its own id through the same message as Click.
    connect(upload, &QPushButton::clicked, this, [this] { loop_.Send(logic_.Window(), UM_VIRBTN_CLICK, kIdUploadHead, 0); });
    return page;
}

QWidget* CWndPersonalSettingView::SystemPage() {
    QWidget* body = nullptr;
    QWidget* page = SettingsPageFrame(QStringLiteral("启动和登录"), body);
    auto* column = BodyColumn(body);
    autorun_ = new QCheckBox(QStringLiteral("开机时自动启动客户端"));
    autoLogin_ = new QCheckBox(QStringLiteral("启动客户端时自动登录"));
    column->addWidget(autorun_);
    column->addWidget(autoLogin_);
    // toggled also fires for setChecked in Refresh, which only writes back the value just read.
    connect(autorun_, &QCheckBox::toggled, this, [this](bool on) { logic_.system.autorun = on; });
    connect(autoLogin_, &QCheckBox::toggled, this, [this](bool on) { logic_.system.autoLogin = on; });
    return page;
}

QWidget* CWndPersonalSettingView::RoomPage() {
    QWidget* body = nullptr;
    QWidget* page = SettingsPageFrame(QStringLiteral("房间显示"), body);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(4, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(14);
    for (std::size_t i = 0; i < roomBoxes_.size(); ++i) {
        auto* box = new QCheckBox(Q(CWndPersonalSetting::kRoomBoxCaptions[i]));
        roomBoxes_[i] = box;
        // Short captions two to a row; the long gift options get a row each.
        const int n = static_cast<int>(i);
        // With indices 0 to 3 the boxes fill rows 0 and 1, two to a row. From index 4 each takes a
        // full row: index 4 goes to row 2 and index 8 to row 6.
        if (n < 4) grid->addWidget(box, n / 2, n % 2);
        else grid->addWidget(box, n - 2, 0, 1, 2);
        // i is captured by value, so each box writes its own slot in room.boxes.
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { logic_.room.boxes[i] = on; });
    }
    return page;
}

QWidget* CWndPersonalSettingView::PasswordPage() {
    QWidget* body = nullptr;
    QWidget* page = SettingsPageFrame(QStringLiteral("登录密码"), body);
    auto* column = BodyColumn(body);
    passwordSwitch_ = new QCheckBox(QStringLiteral("修改个人密码"));
    column->addWidget(passwordSwitch_);
    auto* form = NewForm(12);
    // Three labels, one for each entry of passwordEdits_.
    const char16_t* labels[] = {u"旧密码：", u"新密码：", u"确认密码："};
    for (std::size_t i = 0; i < passwordEdits_.size(); ++i) {
        auto* edit = new QLineEdit;
        edit->setEchoMode(QLineEdit::Password);
        edit->setFixedWidth(220);
        passwordEdits_[i] = edit;
        form->addRow(Q(labels[i]), edit);
        // The field table is rebuilt on each edit, and i picks the old, new or confirm password.
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& t) {
            std::u16string* fields[] = {&logic_.password.oldPassword, &logic_.password.newPassword,
                                        &logic_.password.confirmPassword};
            *fields[i] = t.toStdU16String();
        });
    }
    column->addLayout(form);
    auto* note = new QLabel(QStringLiteral("密码最多 14 个字符。修改请求在房间内发送，服务器确认后生效。"));
    note->setProperty("role", "note");
    note->setWordWrap(true);
    column->addWidget(note);
    // clicked, unlike toggled, does not fire for setChecked, so Refresh does not post the switch
    // again. Refresh then overwrites the check Qt just toggled with the logic's password.change.
    connect(passwordSwitch_, &QCheckBox::clicked, this, [this] {
        loop_.Send(logic_.Window(), UM_VIRBTN_CLICK, kIdPasswordSwitch, 0);
        Refresh();  // the logic decides whether the switch moved
    });
    return page;
}

// An out-of-range page or null content is ignored. The old page widget is deleted, and the new one
// goes in at the same stack index, keeping that index equal to the page number.
void CWndPersonalSettingView::SetExternalPage(int page, QWidget* content) {
    if (page < 0 || page >= kPageCount || !content) return;
    pages_->removeWidget(pageWidgets_[static_cast<std::size_t>(page)]);
    delete pageWidgets_[static_cast<std::size_t>(page)];
    pageWidgets_[static_cast<std::size_t>(page)] = content;
    pages_->insertWidget(page, content);
}

// The window is centred only when it is not yet shown, so a window the user has moved keeps its
// place when shown again.
void CWndPersonalSettingView::ShowWindow(bool visible) {
    if (!visible) {
        hide();
        return;
    }
    if (!isVisible()) CentreOnOwner(*this, parentWidget());
    show();
    raise();
    activateWindow();
}

void CWndPersonalSettingView::Refresh() {
    // refreshing_ stays set while the widgets are filled, so the vest handler ignores the index
    // changes this causes.
    refreshing_ = true;
    const auto& profile = logic_.profile;
    nickname_->setText(Q(profile.nickname));
    signature_->setText(Q(profile.signature));
    userId_->setText(QString::number(profile.userId));
    (profile.gender == 1 ? male_ : female_)->setChecked(true);
    vest_->setCurrentIndex(profile.vestIndex);
    vest_->setEnabled(profile.vestEnabled);
    autorun_->setChecked(logic_.system.autorun);
    autoLogin_->setChecked(logic_.system.autoLogin);
    for (std::size_t i = 0; i < roomBoxes_.size(); ++i) roomBoxes_[i]->setChecked(logic_.room.boxes[i]);
    passwordSwitch_->setChecked(logic_.password.change);
    passwordSwitch_->setEnabled(logic_.password.enabled);
    const std::u16string* texts[] = {&logic_.password.oldPassword, &logic_.password.newPassword,
                                     &logic_.password.confirmPassword};
    for (std::size_t i = 0; i < passwordEdits_.size(); ++i) {
        passwordEdits_[i]->setText(Q(*texts[i]));
        passwordEdits_[i]->setEnabled(logic_.password.change);
    }
    // Exactly one page button is on: the logic's current page.
    for (int page = 0; page < kPageCount; ++page) pageButtons_[static_cast<std::size_t>(page)]->SetOn(page == logic_.Page());
    pages_->setCurrentIndex(logic_.Page());
    refreshing_ = false;
    // Repaints the drawn buttons and the focus ring, which no widget covers.
    update();
}

// Paints back to front: background, the two area fills, caption bar and title, the bar at 50005,
// the hint bar with its icon and text, the buttons, then the focus ring on top. Any skin image
// that is missing is skipped.
void CWndPersonalSettingView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect all = rect();
    if (const CResImg* bg = skin_.images.ById(20004)) DrawResImg(p, *bg, all);
    p.fillRect(PlaceQ(50003), SkinColour(skin_.colours.Colour(2)));
    p.fillRect(PlaceQ(50004), SkinColour(skin_.colours.Colour(1)));
    if (const CResImg* caption = skin_.images.ById(20001)) DrawThreeSliceStretch(p, *caption, PlaceQ(50001), 8, 8);
    p.setPen(SkinColour(skin_.colours.Colour(16)));
    p.setFont(UiFont(14, true));
    p.drawText(PlaceQ(50001).adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("个人设置"));
    if (const CResImg* bar = skin_.images.ById(20002)) DrawThreeSliceStretch(p, *bar, PlaceQ(50005), 1, 1);
    const QRect hint = PlaceQ(50006);
    if (const CResImg* hintBar = skin_.images.ById(20003)) DrawThreeSliceStretch(p, *hintBar, hint, 6, 6);
    if (const CResImg* info = skin_.images.ById(20022)) {
        // The 14 px icon sits 8 px in from the hint bar's left edge, centred vertically.
        DrawResImg(p, *info, QRect(hint.left() + 8, hint.center().y() - 7, 14, 14));
    }
    p.setPen(SkinColour(skin_.colours.Colour(10)));
    p.setFont(UiFont(12));
    // The text starts 28 px in, past the icon's 8 + 14 px.
    p.drawText(hint.adjusted(28, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("提示：设置完成后, 请点击\"确定\"按钮才会生效"));
    for (const auto& b : buttons_) b->Draw(p);
    DrawFocusRing(p);
}

// Every button sees each move, so one button losing hover and another gaining it are both
// recorded. The constructor's setMouseTracking delivers moves even with no mouse button held.
void CWndPersonalSettingView::mouseMoveEvent(QMouseEvent* event) {
    bool changed = false;
    const QPoint at = event->position().toPoint();
    for (const auto& b : buttons_) changed |= b->OnMouseMove(at.x(), at.y());
    if (changed) update();
}

void CWndPersonalSettingView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    bool hit = false;
    // Every button sees the press; the window repaints if any of them reports a hit.
    for (const auto& b : buttons_) hit |= b->OnLButtonDown(at.x(), at.y());
    if (hit) {
        update();
    } else if (PlaceQ(50001).contains(at) && windowHandle()) {
        windowHandle()->startSystemMove();  // drag by the caption
    }
}

void CWndPersonalSettingView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // A click may close the window (and refresh it): walk a copy of the pointers.
    std::vector<CVirButton*> targets;
    for (const auto& b : buttons_) targets.push_back(b.get());
    for (CVirButton* b : targets) b->OnLButtonUp(at.x(), at.y());
    update();
}

// Leaving the window clears each button's hover state.
void CWndPersonalSettingView::leaveEvent(QEvent*) {
    for (const auto& b : buttons_) b->OnMouseLeave();
    update();
}

}  // namespace zv
