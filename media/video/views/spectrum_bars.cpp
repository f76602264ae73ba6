/*
 * Paints kBandCount bars side by side across an area. Each bar stands over a dim track and is
 * filled in proportion to its value out of kBarScale.
 */
#include "media/video/views/spectrum_bars.h"

#include <QLinearGradient>
#include <QPainter>

namespace zv {

void DrawSpectrumBars(QPainter& painter, const QRect& area, const std::array<int, SpectrumMeter::kBandCount>& bars) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal slot = qreal(area.width()) / SpectrumMeter::kBandCount;
    // Each slot leaves a 2-pixel gap, but a bar is never narrower than 2: an area 80 wide with 10
    // bands gives an 8-pixel slot and a 6-pixel bar.
    const qreal barWidth = std::max<qreal>(2, slot - 2);
    // One gradient spans the area's full height, so a short bar shows only green and a tall one
    // reaches orange.
    QLinearGradient fill(0, area.bottom(), 0, area.top());
    fill.setColorAt(0, QColor(0x2E, 0xC2, 0x7E));
    fill.setColorAt(0.6, QColor(0xF2, 0xC1, 0x2E));
    fill.setColorAt(1, QColor(0xFF, 0x7A, 0x3D));
    for (int i = 0; i < SpectrumMeter::kBandCount; ++i) {
        const qreal x = area.left() + i * slot + (slot - barWidth) / 2;
        // A dim track shows where the bar can reach.
        painter.setBrush(QColor(255, 255, 255, 28));
        painter.drawRoundedRect(QRectF(x, area.top(), barWidth, area.height()), 1, 1);
        // Values are clamped to 0..kBarScale, so half the scale fills half the height and anything
        // out of range stops at empty or full.
        const qreal h = area.height() * std::clamp(bars[std::size_t(i)], 0, SpectrumMeter::kBarScale) /
                        qreal(SpectrumMeter::kBarScale);
        if (h <= 0) continue;
        painter.setBrush(fill);
        // bottom() + 1 because QRect's bottom() is the last pixel row rather than one past it.
        painter.drawRoundedRect(QRectF(x, area.bottom() + 1 - h, barWidth, h), 1, 1);
    }
    painter.restore();
}

}  // namespace zv
