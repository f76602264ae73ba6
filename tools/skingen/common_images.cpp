// Pictures every window shares (comskin.conf): frames, caption bars, dialog
// buttons, check boxes, edits, page buttons, window buttons, sliders, icons.
#include <QPainterPath>

#include "tools/skingen/skin_catalog.h"
#include "tools/skingen/skin_paint.h"

namespace zv::skingen {
namespace {

// Every picture in this file is registered under this list name.
const std::string kList = "comskin.conf";

QImage CaptionBar() {
    QImage image = NewImage(64, 32);
    QPainter p(&image);
    Prepare(p);
    QPainterPath shape;
    // The rounded rectangle is 40 px tall in a 32 px picture, so only its top corners show.
    shape.addRoundedRect(QRectF(0, 0, 64, 40), 6, 6);  // rounded top only: the bottom runs off the picture
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, palette::kBrandLight);
    g.setColorAt(1, palette::kBrand);
    p.fillPath(shape, g);
    p.setPen(QColor(255, 255, 255, 60));
    // A faint highlight runs along the top edge. It is inset 6 px so it stays clear of the rounded
    // corners.
    p.drawLine(QPointF(6, 0.5), QPointF(58, 0.5));
    return image;
}

QImage WindowBackground() {
    QImage image = NewImage(400, 300);
    QPainter p(&image);
    p.fillRect(LogicalRect(image), Qt::white);
    p.setPen(QColor(0x9F, 0xB3, 0xCF));
    // The rectangle shrinks by one pixel on the right and bottom because a stroked rectangle is
    // one pen width larger than its rect; this keeps the outline inside the picture.
    p.drawRect(LogicalRect(image).adjusted(0, 0, -1, -1));
    return image;
}

QImage HintBar() {
    QImage image = NewImage(64, 28);
    QPainter p(&image);
    Prepare(p);
    p.setPen(QColor(0xF5, 0xD9, 0x9A));
    p.setBrush(QColor(0xFF, 0xF8, 0xE6));
    // The half-pixel offset centres the 1 px outline on pixel rows, and the 63 x 27 size keeps it
    // within the 64 x 28 picture.
    p.drawRoundedRect(QRectF(0.5, 0.5, 63, 27), 4, 4);
    return image;
}

QImage EditFrame(bool focused) {
    QImage image = NewImage(48, 28);
    QPainter p(&image);
    Prepare(p);
    PaintEditFrame(p, QRectF(0.5, 0.5, 47, 27), 3, focused);
    return image;
}

QImage ComboFrame() {
    QImage image = NewImage(96, 28);
    QPainter p(&image);
    Prepare(p);
    PaintEditFrame(p, QRectF(0.5, 0.5, 95, 27), 3, false);
    p.setPen(QPen(palette::kTextSoft, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A small downward chevron sits 9 to 17 px from the right edge, between x 79 and 87.
    p.drawPolyline(QPolygonF({QPointF(79, 12), QPointF(83, 16), QPointF(87, 12)}));
    return image;
}

// Page buttons of settings windows, grouped: off states, then "on" states.
QImage PageButtons() {
    const int w = 120, h = 36;
    return SliceStrip(w, h, 8, [](QPainter& p, const QRectF& r, int s, bool on) {
        // On slices are white with a 3 px brand bar on the left, running from 8 px below the top
        // to 8 px above the bottom (20 px tall). Off slices 1 and 2 get two blue tints, and other
        // off slices are left untouched.
        if (on) {
            p.fillRect(r, Qt::white);
            p.fillRect(QRectF(r.left(), r.top() + 8, 3, h - 16), palette::kBrand);
        } else if (s == 1 || s == 2) {
            p.fillRect(r, s == 1 ? QColor(0xE4, 0xEC, 0xF8) : QColor(0xD8, 0xE3, 0xF4));
        }
    });
}

QImage SliderPart(bool fill) {
    QImage image = NewImage(40, 6);
    QPainter p(&image);
    Prepare(p);
    p.setPen(Qt::NoPen);
    // Both parts are 40 x 6 with radius 3, which gives round ends. The fill uses the brand colour
    // and the track the dark panel colour.
    p.setBrush(fill ? palette::kBrand : palette::kPanelDark);
    p.drawRoundedRect(QRectF(0, 0, 40, 6), 3, 3);
    return image;
}

QImage SliderThumb() {
    QImage image = NewImage(16, 16);
    QPainter p(&image);
    Prepare(p);
    p.setPen(Qt::NoPen);
    // A translucent disc shifted down by about a pixel acts as a shadow under the white thumb with
    // its 2 px brand ring.
    p.setBrush(QColor(0, 0, 0, 30));
    p.drawEllipse(QRectF(1, 2, 14, 14));
    p.setPen(QPen(palette::kBrand, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2, 1.5, 12, 12));
    return image;
}

QImage SmallIcons() {
    // icons and colours are parallel arrays: entry i of each pairs up. Both must stay eight long
    // to match the loop and the 128 px sheet width.
    const Icon icons[] = {Icon::Info, Icon::Warning, Icon::User, Icon::Lock, Icon::Star, Icon::Heart, Icon::Globe, Icon::Clock};
    const QColor colours[] = {palette::kBrand, palette::kAccent, palette::kTextSoft, palette::kTextSoft,
                              QColor(0xF5, 0xB3, 0x1B), palette::kDanger, palette::kBrand, palette::kTextSoft};
    QImage image = NewImage(16 * 8, 16);
    QPainter p(&image);
    Prepare(p);
    for (int i = 0; i < 8; ++i) PaintIcon(p, QRectF(16 * i, 0, 16, 16), icons[i], colours[i], 1.4);
    return image;
}

}  // namespace

// Each picture is added whole under a fixed id. The ids run 20001 to 20021 in order, then the icon
// sheet's slices start at 20022.
void AddCommonImages(SkinCatalog& c) {
    c.AddWhole(kList, "common/caption.png", CaptionBar(), 20001);
    c.AddWhole(kList, "common/bottombar.png", PanelBar(64, 48, palette::kPanel, palette::kPanel, palette::kPanelDark, Edge::Top), 20002);
    c.AddWhole(kList, "common/hintbar.png", HintBar(), 20003);
    c.AddWhole(kList, "common/windowbg.png", WindowBackground(), 20004);
    c.AddWhole(kList, "common/btn_ok.png", ButtonStrip(76, 28, ButtonKind::Primary), 20005);
    c.AddWhole(kList, "common/btn_cancel.png", ButtonStrip(76, 28, ButtonKind::Secondary), 20006);
    c.AddWhole(kList, "common/btn_small.png", ButtonStrip(64, 24, ButtonKind::Secondary), 20007);
    c.AddWhole(kList, "common/check.png", CheckStrip(16, false), 20008);
    c.AddWhole(kList, "common/radio.png", CheckStrip(16, true), 20009);
    c.AddWhole(kList, "common/edit.png", EditFrame(false), 20010);
    c.AddWhole(kList, "common/edit_focus.png", EditFrame(true), 20011);
    c.AddWhole(kList, "common/pagebtn.png", PageButtons(), 20012);
    c.AddWhole(kList, "common/combo.png", ComboFrame(), 20013);
    c.AddWhole(kList, "common/btn_min.png", GlyphStrip(30, 26, Glyph::Minimise, true), 20014);
    c.AddWhole(kList, "common/btn_close.png", GlyphStrip(30, 26, Glyph::Close, true), 20015);
    c.AddWhole(kList, "common/btn_max.png", GlyphStrip(30, 26, Glyph::Maximise, true), 20016);
    c.AddWhole(kList, "common/btn_restore.png", GlyphStrip(30, 26, Glyph::Restore, true), 20017);
    c.AddWhole(kList, "common/btn_menu.png", GlyphStrip(30, 26, Glyph::Menu, true), 20018);
    c.AddWhole(kList, "common/slider_track.png", SliderPart(false), 20019);
    c.AddWhole(kList, "common/slider_fill.png", SliderPart(true), 20020);
    c.AddWhole(kList, "common/slider_thumb.png", SliderThumb(), 20021);
    // One sheet, eight ids: info, warning, user, lock, star, heart, globe, clock.
    c.Add(kList, "common/icons16.png", SmallIcons(), SliceEntries(20022, 16, 16, 8));
    // These last two ids come after the range taken by the icon sheet.
    c.AddWhole(kList, "common/btn_accent.png", ButtonStrip(76, 28, ButtonKind::Accent), 20032);
    c.AddWhole(kList, "common/btn_close_dark.png", GlyphStrip(30, 26, Glyph::Close, false), 20033);
}

}  // namespace zv::skingen
