/*
 * Implements a window-less button whose host passes it mouse events. The events move state_ among
 * the exclusive normal, hover, pressed and disabled bits, while the VBST_ON bit stays independent.
 * A press inside followed by a release inside counts as a click, which updates the on bit
 * according to the style and sends UM_VIRBTN_CLICK to the host. Draw picks a picture slot from the
 * state and draws the text over it.
 */
#include "config/skin/vir_button.h"

#include "config/skin/skin_draw.h"

namespace zv {
namespace {

// VBST_ON lies outside this mask, so SetBase never touches it.
constexpr unsigned kBaseMask = VBST_NORMAL | VBST_HOVER | VBST_PRESSED | VBST_DISABLED;

QRect SliceRect(const VirBtnImage& image) {
    const QRect src = SourceRect(*image.image);
    // A strip is split evenly: a 100-wide strip in 4 slices gives slice 2 the columns 50 to 74.
    if (image.sliceCount <= 1) return src;
    const int w = src.width() / image.sliceCount;
    return QRect(src.left() + w * image.slice, src.top(), w, src.height());
}

}  // namespace

void DrawVirBtnImage(QPainter& painter, const VirBtnImage& image, const QRect& dst) {
    if (image.image) DrawResImgPart(painter, *image.image, SliceRect(image), dst);
}

CVirButton::CVirButton(MessageLoop& loop, WindowId host, int id, unsigned style)
    : loop_(loop), host_(host), id_(id), style_(style) {}

int CVirButton::StateIndex(unsigned state) {
    int base = 0;
    // Disabled outranks pressed, which outranks hover; VBST_PRESSED|VBST_ON therefore gives slot
    // 6.
    if (state & VBST_DISABLED) base = 3;
    else if (state & VBST_PRESSED) base = 2;
    else if (state & VBST_HOVER) base = 1;
    return base + ((state & VBST_ON) ? 4 : 0);
}

void CVirButton::SetBase(unsigned base) { state_ = (state_ & ~kBaseMask) | base; }

void CVirButton::SetOn(bool on) { state_ = on ? (state_ | VBST_ON) : (state_ & ~VBST_ON); }

void CVirButton::Enable(bool enabled) {
    // Dropping the capture means that a release after re-enabling does not click.
    captured_ = false;
    SetBase(enabled ? VBST_NORMAL : VBST_DISABLED);
}

void CVirButton::SetStripImage(const CResImg* image, int slices) {
    // Every slot is overwritten, which replaces any pictures set earlier by SetStateImage.
    for (int i = 0; i < 8; ++i) {
        // A four-slice strip serves the "on" states too.
        images_[static_cast<std::size_t>(i)] = {image, slices >= 8 ? i : i % 4, slices};
    }
}

void CVirButton::SetStateImage(unsigned state, const CResImg* image) {
    // Slots left unset stay empty, and Draw then falls back to other slots.
    images_[static_cast<std::size_t>(StateIndex(state))] = {image, 0, 1};
}

void CVirButton::SetTextColours(QColor normal, QColor hover, QColor disabled) {
    textNormal_ = normal;
    textHover_ = hover;
    textDisabled_ = disabled;
}

bool CVirButton::OnMouseMove(int x, int y) {
    if (!visible_ || !IsEnabled() || style_ == VBS_LABEL) return false;
    const unsigned before = state_;
    const bool inside = rect_.Contains(x, y);
    // While captured, moving off the rectangle shows normal and moving back shows pressed, so a
    // press can be abandoned by releasing outside.
    if (captured_) SetBase(inside ? VBST_PRESSED : VBST_NORMAL);
    else SetBase(inside ? VBST_HOVER : VBST_NORMAL);
    return state_ != before;
}

bool CVirButton::OnLButtonDown(int x, int y) {
    if (!visible_ || !IsEnabled() || style_ == VBS_LABEL || !rect_.Contains(x, y)) return false;
    captured_ = true;
    SetBase(VBST_PRESSED);
    return true;
}

bool CVirButton::OnLButtonUp(int x, int y) {
    // Only a press that began inside is handled here, and it clicks only when it is also released
    // inside.
    if (!captured_) return false;
    captured_ = false;
    const bool inside = rect_.Contains(x, y);
    SetBase(inside ? VBST_HOVER : VBST_NORMAL);
    if (inside) Click();
    return true;
}

bool CVirButton::OnMouseLeave() {
    // A disabled control keeps its disabled look and reports no change.
    if (!IsEnabled() || (state_ & kBaseMask) == VBST_NORMAL) return false;
    captured_ = false;
    SetBase(VBST_NORMAL);
    return true;
}

void CVirButton::Click() {
    // Plain push buttons leave the on bit alone; the on bit is updated before the message is sent,
    // and only an already-on group button sends nothing.
    if (style_ & VBS_TWOSTATE) {
        SetOn(!IsOn());
    } else if (style_ & VBS_GROUP) {
        if (IsOn()) return;  // nothing changed
        SetOn(true);
    }
    loop_.Send(host_, UM_VIRBTN_CLICK, static_cast<WParam>(id_), 0);
}

void CVirButton::Draw(QPainter& painter) const {
    if (!visible_) return;
    VirBtnImage image = images_[static_cast<std::size_t>(StateIndex(state_))];
    // The fallbacks are the normal slot of the same on/off half, then plain normal; when none is
    // found, only the text is drawn.
    if (!image.image) image = images_[IsOn() ? 4 : 0];
    if (!image.image) image = images_[0];
    const QRect box(rect_.left, rect_.top, rect_.Width(), rect_.Height());
    QRect textBox = box;
    if (image.image && imageAtLeft_) {
        const QRect slice = SliceRect(image);
        // The picture keeps its slice size and is centred vertically, and the text starts 5 pixels
        // after it.
        const QRect at(box.left(), box.top() + (box.height() - slice.height()) / 2, slice.width(), slice.height());
        DrawVirBtnImage(painter, image, at);
        textBox.setLeft(at.right() + 5);
    } else {
        DrawVirBtnImage(painter, image, box);
    }
    if (text_.empty()) return;
    painter.save();
    painter.setFont(font_);
    const unsigned base = state_ & kBaseMask;
    // Pressed and hover share the hover colour.
    painter.setPen(base == VBST_DISABLED ? textDisabled_ : base == VBST_NORMAL ? textNormal_ : textHover_);
    // A pressed push button nudges its caption like a real key.
    if (base == VBST_PRESSED && !imageAtLeft_) textBox.translate(0, 1);
    painter.drawText(textBox, imageAtLeft_ ? int(Qt::AlignLeft | Qt::AlignVCenter) : alignment_,
                     QString::fromStdU16String(text_));
    painter.restore();
}

}  // namespace zv
