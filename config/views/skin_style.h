#pragma once
// A widget style that draws check boxes and radio buttons from the skin's
// strips (20008, 20009) and leaves everything else to the base style.
#include <QProxyStyle>

#include "config/skin/wnd_res_img_mgr.h"

namespace zv {

class SkinStyle final : public QProxyStyle {
public:
    explicit SkinStyle(const CWndResImgMgr& images);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

private:
    const CWndResImgMgr& images_;
};

// QColor of a skin colour (0x00BBGGRR).
QColor SkinColour(std::uint32_t bgr);

}  // namespace zv
