/*
 * Maps a CResImg's source rectangle onto destination rectangles and draws it without smoothing,
 * taking the @2x picture on dense devices. The three-slice helpers split the source into a left
 * cap, a middle and a right cap, and draw each piece through DrawResImgPart.
 */
#include "config/skin/skin_draw.h"

#include <algorithm>

namespace zv {
namespace {

struct Slices {
    QRect left, middle, right;  // in picture pixels
    int leftCap, rightCap;
};

// For example, with a 30-wide source, a 20-wide destination and caps of 12 and 12, the caps become
// 12 and 8, so the destination has no room left for the middle.
Slices Split(const QRect& src, const QRect& dst, int leftCap, int rightCap) {
    // Caps never overlap, neither in the picture nor in the destination.
    leftCap = std::clamp(leftCap, 0, std::min(src.width(), dst.width()));
    rightCap = std::clamp(rightCap, 0, std::min(src.width() - leftCap, dst.width() - leftCap));
    // QRect::right() is left + width - 1, hence the +1 when the right cap is placed.
    return {QRect(src.left(), src.top(), leftCap, src.height()),
            QRect(src.left() + leftCap, src.top(), src.width() - leftCap - rightCap, src.height()),
            QRect(src.right() + 1 - rightCap, src.top(), rightCap, src.height()), leftCap, rightCap};
}

}  // namespace

QRect SourceRect(const CResImg& img) {
    const QRect whole = img.Frame().rect();
    // An empty or inverted rectangle falls back to the whole frame.
    if (img.wholeImage || img.srcRight <= img.srcLeft || img.srcBottom <= img.srcTop) return whole;
    // The stored right and bottom are exclusive while QPoint corners are inclusive, hence the -1;
    // the intersection clips the rectangle to the frame.
    return QRect(QPoint(img.srcLeft, img.srcTop), QPoint(img.srcRight - 1, img.srcBottom - 1)).intersected(whole);
}

void DrawResImgPart(QPainter& painter, const CResImg& img, const QRect& src, const QRect& dst) {
    const QImage& frame = img.Frame();
    if (frame.isNull() || src.isEmpty() || dst.isEmpty()) return;
    painter.save();
    // save and restore keep the caller's own render hints.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // A dense screen takes the same rectangle from the picture drawn at twice the size.
    const QImage* sharp = img.Sharp();
    if (sharp && painter.device() && painter.device()->devicePixelRatio() > 1) {
        // Source coordinates are doubled because the sharp picture is exactly twice the base size.
        painter.drawImage(QRectF(dst), *sharp, QRectF(src.x() * 2, src.y() * 2, src.width() * 2, src.height() * 2));
    } else {
        painter.drawImage(dst, frame, src);
    }
    painter.restore();
}

void DrawResImg(QPainter& painter, const CResImg& img, const QRect& dst) {
    DrawResImgPart(painter, img, SourceRect(img), dst);
}

void DrawThreeSliceStretch(QPainter& painter, const CResImg& img, const QRect& dst, int leftCap, int rightCap) {
    const Slices s = Split(SourceRect(img), dst, leftCap, rightCap);
    const int middleWidth = dst.width() - s.leftCap - s.rightCap;
    DrawResImgPart(painter, img, s.left, QRect(dst.left(), dst.top(), s.leftCap, dst.height()));
    if (!s.middle.isEmpty()) {
        // Only the first middle column is stretched across the gap, so any horizontal detail in
        // the middle is lost.
        const QRect column(s.middle.left(), s.middle.top(), 1, s.middle.height());
        DrawResImgPart(painter, img, column, QRect(dst.left() + s.leftCap, dst.top(), middleWidth, dst.height()));
    }
    DrawResImgPart(painter, img, s.right, QRect(dst.right() + 1 - s.rightCap, dst.top(), s.rightCap, dst.height()));
}

void DrawThreeSliceRepeat(QPainter& painter, const CResImg& img, const QRect& dst, int leftCap, int rightCap) {
    const Slices s = Split(SourceRect(img), dst, leftCap, rightCap);
    DrawResImgPart(painter, img, s.left, QRect(dst.left(), dst.top(), s.leftCap, dst.height()));
    const int end = dst.right() + 1 - s.rightCap;
    if (s.middle.width() > 0) {
        // The last tile is cut to the remaining width: a 10-wide middle in a 25-wide gap draws
        // tiles of 10, 10 and 5.
        for (int x = dst.left() + s.leftCap; x < end; x += s.middle.width()) {
            const int w = std::min(s.middle.width(), end - x);
            DrawResImgPart(painter, img, QRect(s.middle.left(), s.middle.top(), w, s.middle.height()),
                           QRect(x, dst.top(), w, dst.height()));
        }
    }
    DrawResImgPart(painter, img, s.right, QRect(end, dst.top(), s.rightCap, dst.height()));
}

}  // namespace zv
