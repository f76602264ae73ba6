/*
 * Shows a fixed-size, frameless modal dialog drawn on the skin's dialog frame: a password edit
 * plus OK, cancel and close buttons held by a SkinHost. Every rectangle comes from the skin layout
 * through the keys below. The host reports clicks to OnClick, where only the OK key accepts. Ask
 * clears the edit, centres the dialog on its parent and returns the text only on acceptance;
 * Return in the edit also accepts.
 */
#include "room/views/room_password_dialog.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "config/skin/skin_draw.h"

namespace zv {
namespace {

constexpr int kCaption = 30, kBottomBar = 48;
// The first four are skin layout keys; kCloseId is only a button id, and AddCloseButton places
// that button from the width.
enum : int { kLabelKey = 32050, kEditKey = 32051, kOkKey = 32052, kCancelKey = 32053, kCloseId = 1 };

}  // namespace

RoomPasswordDialog::RoomPasswordDialog(MessageLoop& loop, const SkinResources& skin, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), host_(loop, skin, [this](unsigned id) { OnClick(id); }) {
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    CutCorners(*this, 2);
    host_.AddOkButton(kOkKey, ToLayoutRect(Place(kOkKey)));
    CVirButton& cancel = host_.Add(kCancelKey, VBS_PUSH, ToLayoutRect(Place(kCancelKey)));
    host_.SetStrip(cancel, 20006, 4);
    cancel.SetText(u"取 消");
    cancel.SetTextColours(SkinColour(skin, 18), SkinColour(skin, 18), SkinColour(skin, 13));
    host_.AddCloseButton(kCloseId, kWidth).SetToolTip(u"关闭");
    edit_ = new QLineEdit(this);
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setMaxLength(32767);  // no limit of its own; the join takes 31 bytes
    edit_->setFrame(false);
    edit_->setFont(UiFont(13));
    edit_->setGeometry(Place(kEditKey).adjusted(8, 4, -8, -4));
    // Return accepts the same way the OK button does, without going through the host.
    connect(edit_, &QLineEdit::returnPressed, this, &QDialog::accept);
}

// Resolves a key with rule index 0 against the dialog's fixed kWidth by kHeight rectangle.
QRect RoomPasswordDialog::Place(int key) const {
    LayoutRect r{};
    host_.skin().layout.Resolve(key, 0, {0, 0, kWidth, kHeight}, r);
    return QRect(r.left, r.top, r.Width(), r.Height());
}

std::optional<std::u16string> RoomPasswordDialog::Ask() {
    edit_->clear();
    edit_->setFocus();
    // Puts the dialog's centre at the centre of the parent's geometry.
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    // Cancel, close and Escape all return nothing.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return edit_->text().toStdU16String();
}

// Any id other than OK rejects, so cancel and the close button both end here.
void RoomPasswordDialog::OnClick(unsigned id) {
    if (id == kOkKey) accept();
    else reject();
}

void RoomPasswordDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const SkinResources& skin = host_.skin();
    DrawDialogFrame(p, skin, rect(), kCaption, QStringLiteral("房间密码"), kBottomBar);
    p.setPen(SkinColour(skin, 4));
    p.setFont(UiFont(13));
    p.drawText(Place(kLabelKey), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("请您输入房间密码"));
    // The frame image depends on focus, so the edit changes look while it is being typed in.
    if (const CResImg* frame = skin.images.ById(edit_->hasFocus() ? 20011 : 20010))
        DrawThreeSliceStretch(p, *frame, Place(kEditKey), 6, 6);
    host_.Draw(p);
}

void RoomPasswordDialog::mouseMoveEvent(QMouseEvent* e) {
    if (host_.MouseMove(e->pos())) update();
}

void RoomPasswordDialog::mousePressEvent(QMouseEvent* e) {
    if (host_.Press(e->pos())) update();
}

void RoomPasswordDialog::mouseReleaseEvent(QMouseEvent* e) {
    if (host_.Release(e->pos())) update();
}

void RoomPasswordDialog::leaveEvent(QEvent*) {
    if (host_.Leave()) update();
}

}  // namespace zv
