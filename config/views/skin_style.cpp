/*
 * Paints check boxes and radio buttons from the skin's image strips on top of a Fusion base style
 * and converts skin colour values to QColor. drawPrimitive picks one of eight square slices from
 * the widget state, and pixelMetric reports a 16 px indicator to match.
 */
#include "config/views/skin_style.h"

#include <QStyleFactory>
#include <QStyleOption>

#include "config/skin/vir_button.h"

namespace zv {

// Red is the low byte: 0x00336699 gives red 0x99, green 0x66, blue 0x33.
QColor SkinColour(std::uint32_t bgr) { return QColor(bgr & 0xFF, bgr >> 8 & 0xFF, bgr >> 16 & 0xFF); }

// Only a reference to the image manager is kept, so the manager must outlive the style.
SkinStyle::SkinStyle(const CWndResImgMgr& images) : QProxyStyle(QStyleFactory::create("Fusion")), images_(images) {}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    const bool check = element == PE_IndicatorCheckBox;
    const bool radio = element == PE_IndicatorRadioButton;
    const CResImg* strip = check ? images_.ById(20008) : radio ? images_.ById(20009) : nullptr;
    if (!strip) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Disabled wins over pressed, and pressed over hover; the checked state then moves to the
    // second row of four, so a checked box under the mouse uses slice 5.
    int slice = 0;
    if (!(option->state & State_Enabled)) slice = 3;
    else if (option->state & State_Sunken) slice = 2;
    else if (option->state & State_MouseOver) slice = 1;
    if (option->state & State_On) slice += 4;
    const QRect r = option->rect;
    const int side = std::min(r.width(), r.height());
    // The square takes the shorter side, left-aligned and centred vertically: a 16x20 rect gives a
    // 16 px square starting 2 px down.
    DrawVirBtnImage(*painter, {strip, slice, 8}, QRect(r.left(), r.top() + (r.height() - side) / 2, side, side));
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight || metric == PM_ExclusiveIndicatorWidth ||
        metric == PM_ExclusiveIndicatorHeight) {
        // All four indicator sizes are 16, so layouts leave room for the square the strips are
        // drawn into.
        return 16;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace zv
