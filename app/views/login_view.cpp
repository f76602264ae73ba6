/*
 * Draws and drives the login pop-up from CWndLogin's state. The constructor builds skinned buttons
 * and two Qt input fields from skin layout keys, runs a banner animation while the window is
 * shown, and makes Refresh the logic's change callback. Skinned-button clicks reach the login
 * window as WM_COMMAND with the button id, while field edits, Enter and account changes call the
 * logic directly. Refresh compares the state's request counters with the values it saw last, so
 * each flash, minimize or raise request acts once. Painting shows either the fields or a spinner,
 * depending on fieldsShown.
 */
#include "app/views/login_view.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>

#include "app/window_messages.h"
#include "app/wnd_login.h"
#include "config/skin/skin_draw.h"

namespace zv {
namespace {

// Every layout key is resolved against this client rectangle.
constexpr LayoutRect kClient{0, 0, 347, 270};
constexpr int kBackground = 10000;
// Banner frames are images 10100 to 10123; frame_ steps through 0 to 23 every 50 ms, so a full
// cycle takes 1.2 s.
constexpr int kFirstFrame = 10100, kFrameCount = 24;
constexpr int kAnimationMs = 50;
// Buttons shown only while the fields are; minimize and close are not listed and stay visible
// during a connect.
constexpr unsigned kFieldButtons[] = {IDC_LOGIN_REGISTER, IDC_LOGIN_GUEST, IDC_LOGIN_LOGIN, IDC_LOGIN_CLEAR,
                                      IDC_LOGIN_GETPWD, IDC_LOGIN_REMEMBER, IDC_LOGIN_AUTO, IDC_LOGIN_QQ};

QRect ToQRect(const LayoutRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// %1 becomes skin colour 4 in BuildFields; the combo box's own arrow is sized to nothing because
// DrawDropArrow paints one under the transparent drop-down area.
const char kFieldStyle[] =
    "QLineEdit, QComboBox { border: none; background: transparent; color: %1; font-size: 13px;"
    " selection-background-color: #256BE8; }"
    "QComboBox::drop-down { border: none; width: 20px; }"
    "QComboBox::down-arrow { image: none; width: 0; height: 0; }"
    "QComboBox QAbstractItemView { border: 1px solid #9FB3CF; background: white; color: %1;"
    " selection-background-color: #E4ECF8; selection-color: %1; outline: none; }"
    "QComboBox QAbstractItemView::item { min-height: 28px; padding-left: 10px; }";

// The account list: its drop-down spans the whole drawn field, not just the
// text area right of the field's icon.
class AccountBox final : public QComboBox {
public:
    AccountBox(QWidget* parent, QRect field) : QComboBox(parent), field_(field) { setView(new QListView(this)); }

    void showPopup() override {
        QComboBox::showPopup();
        QWidget* popup = view()->window();
        // This runs after the base call has placed the pop-up and moves it 2 pixels below the
        // whole drawn field in global coordinates, as wide as that field.
        const QPoint at = parentWidget()->mapToGlobal(QPoint(field_.left(), field_.bottom() + 2));
        popup->setGeometry(at.x(), at.y(), field_.width(), popup->height());
    }

private:
    QRect field_;
};

}  // namespace

LoginView::LoginView(CWndLogin& login, MessageLoop& loop, const SkinResources& skin, const QString& caption)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Window),
      login_(login),
      host_(loop, skin, [this, &loop](unsigned id) { loop.Send(login_.Window(), WM_COMMAND, id, 0); }) {
    setWindowTitle(caption);
    setFixedSize(kClient.Width(), kClient.Height());
    host_.Attach(*this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    CutCorners(*this, 3);
    BuildButtons();
    BuildFields();
    animation_.setInterval(kAnimationMs);
    connect(&animation_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % kFrameCount;
        update();
    });
    // Assigning replaces any earlier callback, so this view is the logic's only listener.
    login_.onChanged = [this] { Refresh(); };
}

LayoutRect LoginView::Layout(int key) const {
    LayoutRect rect{};
    host_.skin().layout.Resolve(key, 0, kClient, rect);
    return rect;
}

void LoginView::BuildButtons() {
    const SkinResources& skin = host_.skin();
    const QColor white(Qt::white);
    auto pill = [&](unsigned id, const char16_t* text) {
        // Image and layout keys follow the id as 10000 + id - 1000, so an id of 1005 would use key
        // 10005; push buttons use a 4-image strip.
        CVirButton& b = host_.AddFromLayout(int(id), VBS_PUSH, 10000 + int(id) - 1000, kClient);
        host_.SetStrip(b, 10000 + int(id) - 1000, 4);
        b.SetText(text);
        b.SetTextColours(white, white, white);
        return &b;
    };
    pill(IDC_LOGIN_REGISTER, u"注册帐号");
    pill(IDC_LOGIN_QQ, u"使用QQ一键登陆");
    CVirButton* guest = pill(IDC_LOGIN_GUEST, u"游客登陆");
    guest->SetFont(UiFont(13));
    guest->SetTextColours(SkinColour(skin, 18), SkinColour(skin, 6), SkinColour(skin, 13));
    // The login button takes key 10003 directly instead of the id-derived key.
    CVirButton& loginButton = host_.AddFromLayout(IDC_LOGIN_LOGIN, VBS_PUSH, 10003, kClient);
    host_.SetStrip(loginButton, 10003, 4);
    for (auto [id, text] : {std::pair{IDC_LOGIN_REMEMBER, u"记住密码"}, std::pair{IDC_LOGIN_AUTO, u"自动登陆"}}) {
        CVirButton& box = host_.AddFromLayout(int(id), VBS_TWOSTATE, 10000 + int(id) - 1000, kClient);
        // Two-state boxes use an 8-image strip, twice that of push buttons.
        host_.SetStrip(box, 10000 + int(id) - 1000, 8);
        box.SetImageAtLeft(true);
        box.SetText(text);
        box.SetTextColours(SkinColour(skin, 4), SkinColour(skin, 4), SkinColour(skin, 13));
    }
    for (auto [id, text] : {std::pair{IDC_LOGIN_CLEAR, u"清除记录"}, std::pair{IDC_LOGIN_GETPWD, u"找回密码"}})
        host_.AddLink(int(id), text, Layout(10000 + int(id) - 1000));
    for (unsigned id : {IDC_LOGIN_MINIMIZE, IDC_LOGIN_CLOSE}) {
        CVirButton& b = host_.AddFromLayout(int(id), VBS_PUSH, 10000 + int(id) - 1000, kClient);
        host_.SetStrip(b, 10000 + int(id) - 1000, 4);
        b.SetToolTip(id == IDC_LOGIN_CLOSE ? u"关闭" : u"最小化");
    }
}

void LoginView::BuildFields() {
    const QString style = QString::fromLatin1(kFieldStyle).arg(SkinColour(host_.skin(), 4).name());
    // The combo box itself sits over text area 10109, but its pop-up is given the whole drawn
    // field 10009.
    account_ = new AccountBox(this, ToQRect(Layout(10009)));
    account_->setEditable(true);
    // NoInsert keeps typed accounts out of the list, which is filled only by Refresh from the
    // state.
    account_->setInsertPolicy(QComboBox::NoInsert);
    account_->setGeometry(ToQRect(Layout(10109)));
    account_->setStyleSheet(style);
    account_->lineEdit()->setPlaceholderText(QStringLiteral("请输入账号"));
    account_->installEventFilter(this);
    account_->lineEdit()->installEventFilter(this);
    // currentTextChanged fires for typing and for list picks alike; Refresh blocks signals while
    // reloading so its own reload is not reported back.
    connect(account_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { login_.OnAccountEdited(text.toStdU16String()); });

    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    password_->setGeometry(ToQRect(Layout(10110)));
    password_->setStyleSheet(style);
    password_->setPlaceholderText(QStringLiteral("请输入密码"));
    // The field refuses the apostrophe key.
    password_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), password_));
    password_->installEventFilter(this);
    // textEdited, unlike textChanged, is not emitted by setText, so Refresh writing the password
    // does not echo back to the logic.
    connect(password_, &QLineEdit::textEdited, this,
            [this](const QString& text) { login_.OnPasswordEdited(text.toStdU16String()); });
    connect(password_, &QLineEdit::returnPressed, this, [this] { login_.OnEnter(); });
    connect(account_->lineEdit(), &QLineEdit::returnPressed, this, [this] { login_.OnEnter(); });
}

bool LoginView::eventFilter(QObject* watched, QEvent* event) {
    // Focus changes repaint because DrawField switches between the normal and focus images.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        // Tab moves between the two fields only.
        if (watched == password_) {
            account_->lineEdit()->setFocus();
        } else {
            password_->setFocus();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LoginView::Refresh() {
    const LoginWindowState& s = login_.State();
    const bool fields = s.fieldsShown;
    for (unsigned id : kFieldButtons)
        if (CVirButton* b = host_.Find(int(id))) b->Show(fields);
    // Both boxes were added in BuildButtons, so Find returns them here.
    host_.Find(IDC_LOGIN_REMEMBER)->SetOn(s.rememberPassword);
    host_.Find(IDC_LOGIN_AUTO)->SetOn(s.autoLogin);
    account_->setVisible(fields);
    password_->setVisible(fields);

    QStringList accounts;
    for (const auto& a : s.accounts) accounts << QString::fromStdU16String(a);
    QStringList shown;
    for (int i = 0; i < account_->count(); ++i) shown << account_->itemText(i);
    const QString accountText = QString::fromStdU16String(s.accountText);
    // The list is rebuilt only when the items or the text differ, so a Refresh while typing leaves
    // the cursor and edit alone.
    if (shown != accounts || account_->currentText() != accountText) {
        const QSignalBlocker block(account_);
        account_->clear();
        account_->addItems(accounts);
        account_->setEditText(accountText);
    }
    const QString password = QString::fromStdU16String(s.password);
    // Compared first, since setText would move the cursor and clear undo.
    if (password_->text() != password) password_->setText(password);

    // Counters are compared, not summed: two flashes since the last Refresh give one alert.
    if (s.flashes != flashes_) QApplication::alert(this);
    if (s.minimizeRequests != minimizes_) showMinimized();
    if (s.visible != isVisible()) setVisible(s.visible);
    // A raise request counts only while the window is to be visible; the counter is still recorded
    // below.
    if (s.visible && s.raiseRequests != raises_) {
        showNormal();
        raise();
        activateWindow();
    }
    // Focus moves when the fields appear or the window becomes visible; fields that were hidden
    // mean a connect attempt just ended. fieldsWereShown_ starts true, so the first show is not
    // taken for an attempt.
    if (s.visible && fields && (!wasVisible_ || !fieldsWereShown_)) PlaceFocus(!fieldsWereShown_);
    wasVisible_ = s.visible;
    fieldsWereShown_ = fields;
    flashes_ = s.flashes;
    minimizes_ = s.minimizeRequests;
    raises_ = s.raiseRequests;
    update();
}

void LoginView::PlaceFocus(bool afterAttempt) {
    if (account_->currentText().isEmpty()) {
        account_->lineEdit()->setFocus();
        return;
    }
    password_->setFocus();
    if (afterAttempt) password_->selectAll();
}

void LoginView::DrawField(QPainter& p, int frameKey, int normalImage, int focusImage, bool focused) {
    if (const CResImg* img = host_.skin().images.ById(focused ? focusImage : normalImage))
        DrawResImg(p, *img, ToQRect(Layout(frameKey)));
}

void LoginView::DrawDropArrow(QPainter& p) {
    // The account list's arrow, under the transparent combo box's drop-down area.
    const QRect area = account_->geometry();
    // The tip sits 9.5 pixels left of the box's right edge, inside the 20-pixel drop-down area the
    // style sheet keeps.
    const QPointF tip(area.right() - 9.5, area.center().y() + 2.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(SkinColour(host_.skin(), 5), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({tip + QPointF(-4, -4), tip, tip + QPointF(4, -4)}));
    p.restore();
}

void LoginView::DrawProgress(QPainter& p) {
    // While connecting the fields give way to a spinner with the account.
    const QPoint centre(width() / 2, 160);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xE4, 0xEC, 0xF8), 4));
    p.drawEllipse(centre, 22, 22);
    p.setPen(QPen(SkinColour(host_.skin(), 6), 4, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles are in sixteenths of a degree: a 100-degree arc whose start moves 15 degrees
    // per frame, so 24 frames make one full turn.
    p.drawArc(QRect(centre - QPoint(22, 22), QSize(44, 44)), -frame_ * 15 * 16, 100 * 16);
    p.setPen(SkinColour(host_.skin(), 4));
    p.setFont(UiFont(13));
    const QString who = login_.guestLogin() ? QStringLiteral("游客")
                                            : QString::fromStdU16String(login_.State().accountText);
    p.drawText(QRect(0, centre.y() + 32, width(), 22), Qt::AlignCenter, QStringLiteral("正在登录 ") + who);
}

void LoginView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const SkinResources& skin = host_.skin();
    p.fillRect(rect(), Qt::white);
    if (const CResImg* bg = skin.images.ById(kBackground)) DrawResImg(p, *bg, rect());
    if (const CResImg* frame = skin.images.ById(kFirstFrame + frame_)) DrawResImg(p, *frame, ToQRect(Layout(10100)));
    if (login_.State().fieldsShown) {
        // The account frame counts as focused when either the combo box or its line edit has
        // focus.
        DrawField(p, 10009, 10009, 10011, account_->hasFocus() || account_->lineEdit()->hasFocus());
        DrawField(p, 10010, 10010, 10012, password_->hasFocus());
        DrawDropArrow(p);
    } else {
        DrawProgress(p);
    }
    host_.Draw(p);
    // Failures read in the error colour.
    const bool failed = login_.State().status.find(u"失败") != std::u16string::npos;
    // Colour 25 for failures, 15 otherwise.
    p.setPen(SkinColour(skin, failed ? 25 : 15));
    p.setFont(UiFont(12));
    p.drawText(ToQRect(Layout(10014)), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdU16String(login_.State().status));
}

void LoginView::mouseMoveEvent(QMouseEvent* e) {
    if (drag_.Move(*this, e)) return;
    if (host_.MouseMove(e->position().toPoint())) update();
}

void LoginView::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // Only the left button presses buttons or drags.
    if (e->button() != Qt::LeftButton) return;
    if (host_.Hit(at)) {
        if (host_.Press(at)) update();
        return;
    }
    drag_.Press(*this, e);  // the pop-up has no caption: drag it by its body
}

void LoginView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    drag_.Release();
    if (host_.Release(e->position().toPoint())) update();
}

void LoginView::leaveEvent(QEvent*) {
    if (host_.Leave()) update();
}

// The animation runs only while the window is shown and stops again in hideEvent.
void LoginView::showEvent(QShowEvent*) { animation_.start(); }

void LoginView::closeEvent(QCloseEvent* e) {
    // The window system's close is the close button: the program ends.
    e->ignore();
    // Ignoring the event stops Qt from closing the window; the host handles it as a click of the
    // close button instead.
    host_.OnMessage(UM_VIRBTN_CLICK, IDC_LOGIN_CLOSE, 0);
}
void LoginView::hideEvent(QHideEvent*) { animation_.stop(); }

}  // namespace zv
