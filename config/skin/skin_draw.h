#pragma once
// Drawing skin images into a destination rectangle.
#include <QPainter>
#include <QRect>

#include "config/skin/res_img.h"

namespace zv {

// The entry's source rectangle (the whole current frame for a GIF, or when
// the rectangle is empty) in picture pixels.
QRect SourceRect(const CResImg& img);

// Stretches the entry to `dst` with the fast, low-quality scaler.
void DrawResImg(QPainter& painter, const CResImg& img, const QRect& dst);
// Stretches part `src` (picture pixels) of the entry's picture to `dst`.
void DrawResImgPart(QPainter& painter, const CResImg& img, const QRect& src, const QRect& dst);

// Bars and title strips: the left and right caps are drawn unscaled and the
// middle is filled either by stretching one column or by repeating the strip
// between the caps.
void DrawThreeSliceStretch(QPainter& painter, const CResImg& img, const QRect& dst, int leftCap, int rightCap);
void DrawThreeSliceRepeat(QPainter& painter, const CResImg& img, const QRect& dst, int leftCap, int rightCap);

}  // namespace zv
