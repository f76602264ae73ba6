/*
 * Shows CWndLogout's state as a modal skinned dialog and feeds the user's actions back. Clicks on
 * the three choices, the remember box, OK, cancel and close call the logic through OnClick, and
 * the logic's change callback runs Refresh, which sets the buttons from the state and shows or
 * hides the window. Keys map accept to Ok and reject to Cancel, and presses outside the buttons
 * drag the dialog.
 */
#include "app/views/logout_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/wnd_logout.h"

namespace zv {
namespace {

constexpr int kWidth = 271, kHeight = 184, kCaption = 30, kBottomBar = 42;
// Choice ids 1 to 3 double as the choice numbers given to SetChoice and compared with the state's
// choice.
enum : unsigned { kChoice1 = 1, kChoice2 = 2, kChoice3 = 3, kRemember = 10, kOk = 11, kCancel = 12, kClose = 13 };

}  // namespace

LogoutView::LogoutView(CWndLogout& logout, MessageLoop& loop, const SkinResources& skin, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint),
      logout_(logout),
      host_(loop, skin, [this](unsigned id) { OnClick(id); }) {
    setFixedSize(kWidth, kHeight);
    setWindowModality(Qt::WindowModal);  // the owner is disabled while it shows
    setFocusPolicy(Qt::StrongFocus);
    host_.Attach(*this);
    CutCorners(*this, 2);
    const QColor text = SkinColour(skin, 4);
    const char16_t* choices[] = {u"最小化到托盘(挂机)", u"切换帐号", u"退出"};
    for (unsigned i = 0; i < 3; ++i) {
        // The choices stack 24 pixels apart: y 62 to 82, 86 to 106 and 110 to 130.
        CVirButton& radio = host_.Add(int(kChoice1 + i), VBS_GROUP, {40, 62 + int(i) * 24, 230, 82 + int(i) * 24});
        host_.SetStrip(radio, 20009, 8);
        radio.SetImageAtLeft(true);
        radio.SetText(choices[i]);
        radio.SetFont(UiFont(13));
        radio.SetTextColours(text, text, SkinColour(skin, 13));
    }
    CVirButton& remember = host_.Add(kRemember, VBS_TWOSTATE, {12, kHeight - 31, 128, kHeight - 11});
    host_.SetStrip(remember, 20008, 8);
    remember.SetImageAtLeft(true);
    remember.SetText(u"记住我的选择");
    remember.SetFont(UiFont(12));
    remember.SetTextColours(text, text, SkinColour(skin, 13));
    host_.AddOkButton(kOk, {kWidth - 134, kHeight - 35, kWidth - 72, kHeight - 7});
    host_.AddCancelButton(kCancel, {kWidth - 66, kHeight - 35, kWidth - 8, kHeight - 7});
    host_.AddCloseButton(kClose, kWidth).SetToolTip(u"关闭");
    // Assigning replaces any earlier callback on the logic.
    logout_.onChanged = [this] { Refresh(); };
}

void LogoutView::OnClick(unsigned id) {
    switch (id) {
        case kChoice1:
        case kChoice2:
        case kChoice3: logout_.SetChoice(int(id)); break;
        // Passes the box's current on-state to the logic.
        case kRemember: logout_.SetRemember(host_.Find(kRemember)->IsOn()); break;
        case kOk: logout_.Ok(); break;
        // Cancel and close both land here, so closing the dialog is a cancel.
        default: logout_.Cancel(); break;
    }
}

void LogoutView::Refresh() {
    const LogoutDialogState& s = logout_.State();
    // Just the radio matching the state's choice is on; a choice outside 1 to 3 leaves all three
    // off.
    for (unsigned i = kChoice1; i <= kChoice3; ++i) host_.Find(int(i))->SetOn(s.choice == int(i));
    host_.Find(kRemember)->SetOn(s.remember);
    // Only a change in visibility shows or hides, so a Refresh while shown does not move or raise
    // the dialog again.
    if (s.visible && !isVisible()) {
        // Centred on the owner by moving to its centre minus half the size, (135, 92).
        if (parentWidget()) move(parentWidget()->geometry().center() - QPoint(kWidth / 2, kHeight / 2));
        show();
        raise();
        activateWindow();
    } else if (!s.visible && isVisible()) {
        hide();
    }
    update();
}

void LogoutView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawDialogFrame(p, host_.skin(), rect(), kCaption, QStringLiteral("退出提示"), kBottomBar);
    p.setPen(SkinColour(host_.skin(), 4));
    p.setFont(UiFont(14, true));
    p.drawText(QRect(22, kCaption + 6, 200, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("你想要:"));
    host_.Draw(p);
}

void LogoutView::mouseMoveEvent(QMouseEvent* e) {
    if (drag_.Move(*this, e)) return;
    if (host_.MouseMove(e->position().toPoint())) update();
}

void LogoutView::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (!host_.Hit(at)) {
        // A press outside every button goes to the drag helper with the caption height.
        drag_.Press(*this, e, kCaption);
    } else if (host_.Press(at)) {
        update();
    }
}

void LogoutView::mouseReleaseEvent(QMouseEvent* e) {
    drag_.Release();
    if (host_.Release(e->position().toPoint())) update();
}

void LogoutView::keyPressEvent(QKeyEvent* e) {
    switch (DialogKeyOf(e)) {
        case DialogKey::kAccept: logout_.Ok(); break;
        case DialogKey::kReject: logout_.Cancel(); break;
        // Keys that are neither accept nor reject go on to QWidget.
        default: QWidget::keyPressEvent(e);
    }
}

void LogoutView::leaveEvent(QEvent*) {
    if (host_.Leave()) update();
}

}  // namespace zv
