/*
 * Implements a window-less slider that turns pointer positions into values in [min_, max_] and
 * paints its track, fill and thumb images. A press inside the visible rectangle starts a drag.
 * Each later move maps x through ValueAt, and MoveTo tells the host only when the value changes.
 * Release ends the drag. SetValue changes value_ silently, and Draw reads value_ to size the fill
 * and place the thumb.
 */
#include "config/skin/vir_button_slider.h"

#include <algorithm>

#include "config/skin/skin_draw.h"

namespace zv {

// The bounds are ordered whatever order they come in, so (10, 0) gives the range 0..10; the value
// starts at the low end.
CVirButtonSlider::CVirButtonSlider(MessageLoop& loop, WindowId host, int id, int minValue, int maxValue)
    : loop_(loop), host_(host), id_(id), min_(std::min(minValue, maxValue)), max_(std::max(minValue, maxValue)),
      value_(min_) {}

void CVirButtonSlider::SetValue(int value) { value_ = std::clamp(value, min_, max_); }

int CVirButtonSlider::ValueAt(int x) const {
    // Dividing by width minus one makes the rightmost pixel map to max_, and the floor of 1 avoids
    // dividing by zero for a 0- or 1-pixel rectangle. Example: left 0, width 101, range 0..10, x
    // 50 gives 0 + 50*10/100 = 5.
    const long long width = std::max(1, rect_.Width() - 1);
    const long long offset = x - rect_.left;
    const long long v = min_ + offset * (static_cast<long long>(max_) - min_) / width;
    // The clamp is needed because a drag keeps reporting x outside the rectangle.
    return static_cast<int>(std::clamp<long long>(v, min_, max_));
}

void CVirButtonSlider::MoveTo(int x) {
    const int value = ValueAt(x);
    // Moves that stay within one value step send nothing.
    if (value == value_) return;
    value_ = value;
    loop_.Send(host_, UM_VIRBTN_SLIDER, static_cast<WParam>(value), id_);
}

bool CVirButtonSlider::OnLButtonDown(int x, int y) {
    // Returning false for a hidden slider or a press elsewhere leaves the click to other buttons.
    if (!visible_ || !rect_.Contains(x, y)) return false;
    dragging_ = true;
    MoveTo(x);
    return true;
}

bool CVirButtonSlider::OnMouseMove(int x, int /*y*/) {
    if (!dragging_) return false;
    MoveTo(x);
    return true;
}

bool CVirButtonSlider::OnLButtonUp(int /*x*/, int /*y*/) {
    // Only the slider that held the drag consumes the release.
    const bool was = dragging_;
    dragging_ = false;
    return was;
}

void CVirButtonSlider::Draw(QPainter& painter) const {
    if (!visible_) return;
    const QRect box(rect_.left, rect_.top, rect_.Width(), rect_.Height());
    if (track_) {
        const int h = SourceRect(*track_).height();
        const QRect bar(box.left(), box.center().y() - h / 2, box.width(), h);
        DrawThreeSliceStretch(painter, *track_, bar, h / 2, h / 2);
        if (fill_ && max_ > min_) {
            // The fill width is proportional to the value. Example: a 200-pixel box, range 0..10
            // and value 5 give 100.
            const int w = static_cast<int>(static_cast<long long>(box.width()) * (value_ - min_) / (max_ - min_));
            if (w > 0) DrawThreeSliceStretch(painter, *fill_, QRect(bar.left(), bar.top(), w, h), h / 2, h / 2);
        }
    }
    // An empty range (max_ == min_) draws neither fill nor thumb, which avoids dividing by zero.
    if (thumb_ && max_ > min_) {
        const QRect t = SourceRect(*thumb_);
        // Using width minus one, as ValueAt does, centres the thumb on the pixel that maps to the
        // current value.
        const int cx = box.left() + static_cast<int>(static_cast<long long>(box.width() - 1) * (value_ - min_) / (max_ - min_));
        DrawResImg(painter, *thumb_, QRect(cx - t.width() / 2, box.center().y() - t.height() / 2, t.width(), t.height()));
    }
}

}  // namespace zv
