/*
 * The chat input bar. Skinned virtual buttons are drawn and hit-tested through buttons_, a
 * CChatEditCtrl is wired to CWndChatInput, and there is a combo box of chat targets and an emotion
 * picker. Every child's geometry comes from the skin layout, looked up by key on each resize.
 * Mouse events go to buttons_, which calls OnButton with the button id. OnButton either acts at
 * once, calls an optional host callback, or fills a popup menu; the data of the chosen action is
 * passed to logic_.OnCommand.
 */
#include "chat/views/chat_input_view.h"

#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "chat/chat_input_menus.h"
#include "chat/views/chat_edit_ctrl.h"
#include "chat/views/chat_font_dialog.h"
#include "chat/views/emotion_picker.h"
#include "config/skin/skin_draw.h"

namespace zv {
namespace {

constexpr int kTargetsLeft = 334;
// Width in pixels of the target combo box.
constexpr int kTargetsWidth = 132;
// Layout key that the skin resolves to the edit's area, which is also where its frame is drawn.
constexpr int kEditKey = 33612;

// fromStdU16String takes a std::u16string, so the view is copied into one first.
QString Q(std::u16string_view s) { return QString::fromStdU16String(std::u16string(s)); }

}  // namespace

ChatInputView::ChatInputView(CWndChatInput& logic, UserEnv& env, const EmotionTable& emotions,
                             const QuickPhrases& phrases, MessageLoop& loop, const SkinResources& skin,
                             ChatInputViewHost host, QWidget* parent)
    : QWidget(parent), logic_(logic), env_(env), phrases_(phrases), skin_(skin), host_(std::move(host)),
      buttons_(loop, skin, [this](unsigned id) { OnButton(id); }) {
    // Tracking lets moves without a pressed button reach buttons_, so buttons can react to hover.
    setMouseTracking(true);
    buttons_.Attach(*this);
    // The i-th tip belongs to button id kFont + i, the same ids that the first nine cases of
    // OnButton handle.
    constexpr const char16_t* kTips[] = {u"字体设置", u"表情", u"彩条", u"发送公告", u"我的设置",
                                         u"游戏",     u"等级说明", u"扔骰子", u"清屏"};
    for (unsigned i = 0; i < 9; ++i) {
        CVirButton& b = buttons_.Add(int(kFont + i), VBS_PUSH, {});
        buttons_.SetStrip(b, int(kFont + i), 4);
        b.SetToolTip(kTips[i]);
    }
    CVirButton& whisper = buttons_.Add(int(kWhisper), VBS_TWOSTATE, {});
    buttons_.SetStrip(whisper, int(kWhisper), 8);
    whisper.SetText(u"悄悄话");
    whisper.SetToolTip(u"私聊");
    buttons_.SetStrip(buttons_.Add(int(kSend), VBS_PUSH, {}), int(kSend), 4);
    buttons_.SetStrip(buttons_.Add(int(kSendOptions), VBS_PUSH, {}), int(kSendOptions), 4);

    edit_ = new CChatEditCtrl(emotions, this);
    edit_->SetChatFont(env_.chatFont);
    // The logic's OnKey decides whether the edit swallows the key.
    edit_->onKey = [this](ChatKey key, bool ctrl, bool alt) { return logic_.OnKey(key, ctrl, alt); };
    logic_.SetEdit(edit_);
    targets_ = new QComboBox(this);
    targets_->setFont(UiFont(12));
    // activated fires only on a user choice. The index lines up with Entries() because
    // RefreshTargets adds the items in that order.
    connect(targets_, &QComboBox::activated, this, [this](int i) { logic_.targets().Select(std::size_t(i)); });
    picker_ = new CWndEmotion(emotions, this);
    picker_->onPick = [this](int index) { edit_->InsertEmotion(index); };
    RefreshTargets();
}

QRect ChatInputView::Place(int key) const {
    LayoutRect at{};
    skin_.layout.Resolve(key, 0, {0, 0, width(), height()}, at);
    return QRect(at.left, at.top, at.Width(), at.Height());
}

void ChatInputView::resizeEvent(QResizeEvent*) {
    // Each button's rectangle comes from layout key 30000 plus its id.
    for (unsigned id = kFont; id <= kSendOptions; ++id) buttons_.Find(int(id))->SetRect(ToLayoutRect(Place(30000 + int(id))));
    // Inset 3 px so the edit sits inside the frame that paintEvent draws over the same area.
    edit_->setGeometry(Place(kEditKey).adjusted(3, 3, -3, -3));
    const QRect whisper = Place(30000 + kWhisper);
    // The combo box sits 8 px to the right of the whisper button, on the same top line and 2 px
    // taller.
    targets_->setGeometry(whisper.right() + 8, whisper.top(), kTargetsWidth, whisper.height() + 2);
}

void ChatInputView::RefreshTargets() {
    targets_->clear();
    for (const ChatTarget& t : logic_.targets().Entries()) targets_->addItem(Q(t.nickname));
    targets_->setCurrentIndex(int(logic_.targets().SelectedIndex()));
}

void ChatInputView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The frame is drawn only when the skin has that image.
    if (const CResImg* frame = skin_.images.ById(20010)) DrawThreeSliceStretch(p, *frame, Place(kEditKey), 6, 6);
    p.setPen(SkinColour(skin_, 5));
    p.setFont(UiFont(12));
    const QRect whisper = Place(30000 + kWhisper);
    // This label is placed from the combo box's geometry, which resizeEvent sets.
    p.drawText(QRect(targets_->geometry().right() + 8, whisper.top(), 24, whisper.height()), Qt::AlignVCenter,
               QStringLiteral("说"));
    buttons_.Draw(p);
    p.setPen(SkinColour(skin_, 3));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ChatInputView::OnButton(unsigned id) {
    // The menu is built for every id. Cases that return never show it, and cases that break go on
    // to PopupMenu.
    QMenu menu(this);
    menu.setFont(UiFont(12));
    switch (id) {
        case kFont: OpenFontDialog(); return;
        case kEmotions: picker_->Popup(mapToGlobal(Place(30000 + kEmotions).topLeft())); return;
        case kColourBars:
            for (std::size_t i = 0; i < ColourBarCaptions().size(); ++i)
                menu.addAction(Q(ColourBarCaptions()[i]))->setData(IDM_COLOUR_BAR + unsigned(i));
            break;
        case kBroadcast:
            if (host_.openBroadcast) host_.openBroadcast();
            return;
        case kFilters: FillFilters(menu); break;
        case kGames:
            if (host_.fillGameMenu) host_.fillGameMenu(menu);
            break;
        case kLevelInfo:
            if (host_.showLevelInfo) host_.showLevelInfo();
            return;
        case kDice: logic_.ThrowDice(); return;
        case kClear:
            menu.addAction(QStringLiteral("清理公屏"))->setData(unsigned(IDM_CLEAR_PUBLIC));
            menu.addAction(QStringLiteral("清理私屏"))->setData(unsigned(IDM_CLEAR_PRIVATE));
            menu.addAction(QStringLiteral("全部清屏"))->setData(unsigned(IDM_CLEAR_BOTH));
            break;
        // By the time of the click the two-state button has already changed, and its new state is
        // copied into the logic.
        case kWhisper: logic_.whisper = buttons_.Find(int(kWhisper))->IsOn(); return;
        case kSend: logic_.Send(); return;
        case kSendOptions: FillSendOptions(menu); break;
        default: return;
    }
    PopupMenu(id, menu);
}

void ChatInputView::PopupMenu(unsigned button, QMenu& menu) {
    // An empty menu is not shown, as happens when the host gives no game menu callback.
    if (menu.isEmpty()) return;
    const QRect at = Place(30000 + int(button));
    // Opens the menu just above the button. Dismissing it returns null, and actions without data
    // send no command.
    QAction* chosen = menu.exec(mapToGlobal(QPoint(at.left(), at.top() - menu.sizeHint().height())));
    if (chosen && chosen->data().isValid()) logic_.OnCommand(chosen->data().toUInt());
}

// The two send-key items are checked as the logic reports. Quick phrases follow after a separator,
// only when there are any, each with command IDM_QUICK_PHRASE plus its index.
void ChatInputView::FillSendOptions(QMenu& menu) {
    for (auto [command, text] : {std::pair{IDM_ENTER_SENDS, u"按ENTER键发送消息"},
                                 std::pair{IDM_CTRL_ENTER_SENDS, u"按ENTER+CTRL键发送消息"}}) {
        QAction* a = menu.addAction(Q(text));
        a->setCheckable(true);
        a->setChecked(logic_.IsChecked(command));
        a->setData(unsigned(command));
    }
    menu.addAction(QStringLiteral("设置自动回复和欢迎词"))->setData(unsigned(IDM_AUTO_REPLY_SETTINGS));
    if (phrases_.Lines().empty()) return;
    menu.addSeparator();
    for (std::size_t i = 0; i < phrases_.Lines().size(); ++i)
        menu.addAction(Q(phrases_.Lines()[i]))->setData(IDM_QUICK_PHRASE + unsigned(i));
}

void ChatInputView::FillFilters(QMenu& menu) {
    for (const ChatFilterItem& item : ChatFilterItems()) {
        // Items with an empty caption are skipped. Their commands are carried in the data, so
        // skipping one does not shift the others.
        if (item.caption.empty()) continue;
        QAction* a = menu.addAction(Q(item.caption));
        a->setCheckable(true);
        a->setChecked(logic_.IsChecked(item.command));
        a->setData(item.command);
    }
}

// On accept the new font is stored in env_, applied to the edit, and reported to the host.
void ChatInputView::OpenFontDialog() {
    ChatFontDialog dialog(env_.chatFont, this);
    if (dialog.exec() != QDialog::Accepted) return;
    env_.chatFont = dialog.Font();
    edit_->SetChatFont(env_.chatFont);
    if (host_.fontChanged) host_.fontChanged();
}

void ChatInputView::mouseMoveEvent(QMouseEvent* e) {
    // The widget is repainted only when buttons_ reports a change.
    if (buttons_.MouseMove(e->pos())) update();
}
void ChatInputView::mousePressEvent(QMouseEvent* e) {
    if (buttons_.Press(e->pos())) update();
}
void ChatInputView::mouseReleaseEvent(QMouseEvent* e) {
    if (buttons_.Release(e->pos())) update();
}
void ChatInputView::leaveEvent(QEvent*) {
    if (buttons_.Leave()) update();
}

}  // namespace zv
