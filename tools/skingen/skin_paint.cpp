/*
 * Paints the skin's pictures with QPainter. A pixel ratio held in this file decides how many
 * device pixels each NewImage gets, so callers draw in logical units and the same drawing code
 * yields both the base pictures and the double-density ones. SliceStrip lays out a strip of equal
 * slices side by side and hands each slice to a painter callback with a state and an "on" flag;
 * ButtonStrip, CheckStrip, GlyphStrip, IconButtonStrip and LabelledButtonStrip all build on it.
 * PaintIcon draws each Icon on a 20 x 20 grid scaled into a box, and button faces take their
 * colours from FaceOf's per-kind tables. SetPixelRatio must be called before the images it should
 * affect are created, because NewImage reads the ratio only at creation.
 */
#include "tools/skingen/skin_paint.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>

namespace zv::skingen {

namespace {
// Device pixels per logical pixel for images created from now on; 1 gives the base pictures, and
// main sets 2 before filling the sharp catalog.
int g_pixelRatio = 1;
}  // namespace

// Affects only later NewImage calls; images already made keep the ratio they were created with.
void SetPixelRatio(int ratio) { g_pixelRatio = ratio; }

// w and h are logical: at ratio 2 a 44 x 44 request gives an 88 x 88 buffer tagged with ratio 2,
// so painter coordinates stay logical. The transparent fill is needed because a new QImage's
// pixels are uninitialised, and every picture that leaves areas unpainted relies on it.
QImage NewImage(int w, int h) {
    QImage image(w * g_pixelRatio, h * g_pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(g_pixelRatio);
    image.fill(Qt::transparent);
    return image;
}

// Size in logical pixels. An 88 x 88 buffer at ratio 2 gives (0, 0, 44, 44), where image.rect()
// would be twice too large for fills.
QRect LogicalRect(const QImage& image) { return QRect(QPoint(0, 0), image.deviceIndependentSize().toSize()); }

// Images painted without this (PanelBar, JoinStrips, RowBackground) keep hard, unblended edges.
void Prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Pixel size rather than point size, so captions measure the same on any screen dpi. The family is
// requested by name, and Qt substitutes another if it is not installed.
QFont SkinFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

namespace {

// The gradient runs from the rect's top-left to `end`, so bottomLeft gives a vertical fill and
// topRight a horizontal one. It clears the pen and leaves the gradient brush set, and later
// drawing by the caller inherits both until it changes them.
void FillLinear(QPainter& p, const QRectF& r, const QPointF& end, const QColor& from, const QColor& to, qreal radius) {
    QLinearGradient g(r.topLeft(), end);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
}

}  // namespace

void FillVertical(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, qreal radius) {
    FillLinear(p, r, r.bottomLeft(), top, bottom, radius);
}

void FillHorizontal(QPainter& p, const QRectF& r, const QColor& left, const QColor& right, qreal radius) {
    FillLinear(p, r, r.topRight(), left, right, radius);
}

// Slice i sits at x = w * i and gets state i % 4 and on = i >= 4. For Tabs (w 80, 8 slices), slice
// 5 starts at x 400 with state 1, on true. With four slices, on is always false.
QImage SliceStrip(int w, int h, int slices, const PaintSlice& paint) {
    QImage image = NewImage(w * slices, h);
    QPainter p(&image);
    Prepare(p);
    for (int i = 0; i < slices; ++i) paint(p, QRectF(w * i, 0, w, h), i % 4, i >= 4);
    return image;
}

// The rule is drawn with integer coordinates on row 0 or row h - 1, depending on `lineAt`.
QImage PanelBar(int w, int h, const QColor& top, const QColor& bottom, const QColor& line, Edge lineAt) {
    QImage image = NewImage(w, h);
    QPainter p(&image);
    FillVertical(p, QRectF(0, 0, w, h), top, bottom);
    p.setPen(line);
    const int y = lineAt == Edge::Top ? 0 : h - 1;
    p.drawLine(0, y, w - 1, y);
    return image;
}

// The focused ring sits one pixel inside with a radius one smaller, so both curves stay
// concentric.
void PaintEditFrame(QPainter& p, const QRectF& r, qreal radius, bool focused) {
    p.setPen(focused ? palette::kBrandLight : palette::kBorder);
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, radius, radius);
    if (focused) {
        p.setPen(QColor(0x4A, 0x8D, 0xFF, 50));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
}

// The tile's corner radius is a quarter of its width.
void PaintLogo(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(r, r.width() / 4, r.width() / 4);
    // A play mark inside a speech bubble: live video and chat.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, palette::kBrandLight);
    g.setColorAt(1, palette::kViolet);
    p.setBrush(g);
    const QPointF m = r.center();
    // s is 22% of the width. For a 40 px tile s = 8.8, so the triangle runs from 7.04 left of
    // centre to 10.56 right of it.
    const qreal s = r.width() * 0.22;
    p.drawPolygon(QPolygonF({QPointF(m.x() - s * 0.8, m.y() - s * 1.1), QPointF(m.x() + s * 1.2, m.y()),
                             QPointF(m.x() - s * 0.8, m.y() + s * 1.1)}));
}

namespace {

// One button state's gradient top and bottom, border and caption colour.
struct Face {
    QColor top, bottom, border, text;
};

// Each table row is a state 0..3, so `state` must stay in that range. A kind not handled by the
// switch falls through to a default Face, whose colours are invalid.
Face FaceOf(ButtonKind kind, int state) {
    using namespace palette;
    switch (kind) {
    case ButtonKind::Primary: {
        const Face faces[4] = {{kBrandLight, kBrand, kBrandDark, Qt::white},
                               {QColor(0x66, 0xA0, 0xFF), QColor(0x36, 0x7C, 0xF2), kBrand, Qt::white},
                               {kBrandDark, QColor(0x1A, 0x48, 0xB0), QColor(0x15, 0x3E, 0x9A), QColor(0xE6, 0xEE, 0xFF)},
                               {kDisabled, kDisabled, kDisabled, QColor(0xF2, 0xF4, 0xF7)}};
        return faces[state];
    }
    case ButtonKind::Accent: {
        const Face faces[4] = {{QColor(0xFF, 0x98, 0x4F), kAccent, QColor(0xE8, 0x62, 0x18), Qt::white},
                               {QColor(0xFF, 0xAA, 0x6A), QColor(0xFF, 0x88, 0x40), kAccent, Qt::white},
                               {QColor(0xE8, 0x62, 0x18), QColor(0xD0, 0x55, 0x10), QColor(0xB8, 0x48, 0x0A), Qt::white},
                               {kDisabled, kDisabled, kDisabled, QColor(0xF2, 0xF4, 0xF7)}};
        return faces[state];
    }
    case ButtonKind::Secondary: {
        const Face faces[4] = {{Qt::white, QColor(0xF3, 0xF6, 0xFA), kBorder, kText},
                               {QColor(0xF7, 0xFA, 0xFF), QColor(0xEA, 0xF2, 0xFF), kBrandLight, kBrand},
                               {QColor(0xE2, 0xEA, 0xF6), QColor(0xEA, 0xF0, 0xF8), kBrand, kBrandDark},
                               {QColor(0xF4, 0xF5, 0xF7), QColor(0xF4, 0xF5, 0xF7), QColor(0xE0, 0xE4, 0xEA), kDisabled}};
        return faces[state];
    }
    case ButtonKind::Ghost: {
        // Every colour here is translucent white, so whatever lies under the button shows through.
        const Face faces[4] = {{QColor(255, 255, 255, 40), QColor(255, 255, 255, 28), QColor(255, 255, 255, 110), Qt::white},
                               {QColor(255, 255, 255, 80), QColor(255, 255, 255, 60), QColor(255, 255, 255, 170), Qt::white},
                               {QColor(255, 255, 255, 20), QColor(255, 255, 255, 30), QColor(255, 255, 255, 140), QColor(0xE6, 0xEE, 0xFF)},
                               {QColor(255, 255, 255, 20), QColor(255, 255, 255, 20), QColor(255, 255, 255, 60), QColor(255, 255, 255, 120)}};
        return faces[state];
    }
    }
    return {};
}

}  // namespace

// Inset by half a pixel so the one-pixel border lands on pixel centres rather than straddling two
// rows.
void PaintButtonFace(QPainter& p, const QRectF& r, ButtonKind kind, int state, qreal radius) {
    const Face f = FaceOf(kind, state);
    const QRectF box = r.adjusted(0.5, 0.5, -0.5, -0.5);
    // The shadow is the box moved down 1 px. It is skipped for pressed and disabled faces and for
    // Ghost buttons, so those look flat.
    if (state != 3 && state != 2 && kind != ButtonKind::Ghost) {
        // A soft drop shadow lifts the button off the panel.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x10, 0x30, 0x60, kind == ButtonKind::Secondary ? 14 : 40));
        p.drawRoundedRect(box.translated(0, 1), radius, radius);
    }
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, f.top);
    g.setColorAt(1, f.bottom);
    p.setBrush(g);
    p.setPen(QPen(f.border, 1));
    // The face is drawn 1 px shorter than the box, so the shadow shows only as a line along the
    // bottom.
    p.drawRoundedRect(box.adjusted(0, 0, 0, -1), radius, radius);
    if (kind == ButtonKind::Primary || kind == ButtonKind::Accent) {
        // The top highlight is drawn only on normal and hover faces. It is inset by the radius so
        // it never crosses the rounded corners.
        if (state < 2) {
            p.setPen(QPen(QColor(255, 255, 255, 70), 1));
            p.drawLine(QPointF(box.left() + radius, box.top() + 1.5), QPointF(box.right() - radius, box.top() + 1.5));
        }
    }
}

// Buttons at least 32 px tall get 15 px bold captions; shorter ones get 13 px regular. The pressed
// slice moves its caption 1 px down, and the text box is cut 1 px at the bottom to centre on the
// shortened face.
QImage ButtonStrip(int w, int h, ButtonKind kind, const QString& caption, qreal radius) {
    return SliceStrip(w, h, 4, [&](QPainter& p, const QRectF& r, int s, bool) {
        PaintButtonFace(p, r, kind, s, radius);
        if (!caption.isEmpty()) {
            p.setFont(SkinFont(h >= 32 ? 15 : 13, h >= 32));
            p.setPen(FaceOf(kind, s).text);
            p.drawText(r.translated(0, s == 2 ? 1 : 0).adjusted(0, 0, 0, -1), Qt::AlignCenter, caption);
        }
    });
}

// Uses eight slices: 0..3 are unchecked and 4..7 checked, each in normal, hover, pressed and
// disabled order.
QImage CheckStrip(int size, bool radio) {
    using namespace palette;
    return SliceStrip(size, size, 8, [&](QPainter& p, const QRectF& slice, int state, bool on) {
        const QRectF box = slice.adjusted(1, 1, -1, -1);
        const bool disabled = state == 3;
        QColor border = disabled ? QColor(0xD8, 0xDE, 0xE6) : state == 0 ? QColor(0xA9, 0xB6, 0xC8) : kBrandLight;
        QColor fill = disabled ? QColor(0xF1, 0xF3, 0xF6) : state == 2 ? QColor(0xE3, 0xEC, 0xFA) : Qt::white;
        // Checked faces fill with a brand shade and a border 10% darker. A checked disabled box is
        // greyed out entirely.
        if (on && !disabled) {
            fill = state == 2 ? kBrandDark : state == 1 ? kBrandLight : kBrand;
            border = fill.darker(110);
        } else if (on) {
            fill = kDisabled;
            border = kDisabled;
        }
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        if (radio) p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
        else p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        if (!on) return;
        if (radio) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // The radio dot's diameter is 38% of the box. A 16 px cell gives a 14 px box and a dot
            // about 5.3 px across.
            const qreal d = box.width() * 0.38;
            p.drawEllipse(box.center(), d / 2, d / 2);
        } else {
            // The tick's points are fractions of the box, so it scales to any cell size.
            QPainterPath tick;
            tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
            tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
            tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
            p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
    });
}

namespace {

void PaintGlyph(QPainter& p, const QRectF& r, Glyph glyph, const QColor& c) {
    const QPointF m = r.center();
    const qreal s = std::min(r.width(), r.height()) * 0.22;
    p.setPen(QPen(c, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Minimise:
        p.drawLine(QPointF(m.x() - s, m.y() + s * 0.5), QPointF(m.x() + s, m.y() + s * 0.5));
        break;
    case Glyph::Maximise:
        p.drawRect(QRectF(m.x() - s, m.y() - s, 2 * s, 2 * s));
        break;
    case Glyph::Restore:
        p.drawRect(QRectF(m.x() - s, m.y() - s * 0.5, s * 1.5, s * 1.5));
        p.drawPolyline(QPolygonF({QPointF(m.x() - s * 0.5, m.y() - s * 0.5), QPointF(m.x() - s * 0.5, m.y() - s),
                                  QPointF(m.x() + s, m.y() - s), QPointF(m.x() + s, m.y() + s * 0.5),
                                  QPointF(m.x() + s * 0.5, m.y() + s * 0.5)}));
        break;
    case Glyph::Close:
        p.drawLine(QPointF(m.x() - s, m.y() - s), QPointF(m.x() + s, m.y() + s));
        p.drawLine(QPointF(m.x() + s, m.y() - s), QPointF(m.x() - s, m.y() + s));
        break;
    case Glyph::Menu:
        for (int i = -1; i <= 1; ++i) p.drawLine(QPointF(m.x() - s, m.y() + i * s * 0.7), QPointF(m.x() + s, m.y() + i * s * 0.7));
        break;
    case Glyph::Back:
        p.drawPolyline(QPolygonF({QPointF(m.x() + s * 0.3, m.y() - s), QPointF(m.x() - s * 0.7, m.y()),
                                  QPointF(m.x() + s * 0.3, m.y() + s)}));
        break;
    }
}

}  // namespace

// Hover and pressed slices get a rounded backdrop. Close uses the danger red, darker when pressed,
// and turns its glyph white; light glyphs also turn fully white. Disabled glyphs drop to alpha 90.
QImage GlyphStrip(int w, int h, Glyph glyph, bool light) {
    const QColor base = light ? QColor(255, 255, 255, 235) : palette::kTextSoft;
    return SliceStrip(w, h, 4, [&](QPainter& p, const QRectF& r, int s, bool) {
        QColor c = base;
        if (s == 1 || s == 2) {
            QColor bg = glyph == Glyph::Close ? palette::kDanger : light ? QColor(255, 255, 255, 50) : QColor(0, 0, 0, 20);
            if (s == 2) bg = glyph == Glyph::Close ? palette::kDanger.darker(115) : light ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 35);
            p.setPen(Qt::NoPen);
            p.setBrush(bg);
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 3, 3);
            if (glyph == Glyph::Close || light) c = Qt::white;
        }
        if (s == 3) c.setAlpha(90);
        PaintGlyph(p, r, glyph, c);
    });
}

// save and restore keep the transform, pen and brush changes here from leaking into the caller's
// later drawing.
void PaintIcon(QPainter& p, const QRectF& box, Icon icon, const QColor& c, qreal stroke) {
    p.save();
    // Icons are designed on a 20 x 20 grid and scaled to the box.
    const qreal k = std::min(box.width(), box.height()) / 20.0;
    p.translate(box.center().x() - 10 * k, box.center().y() - 10 * k);
    p.scale(k, k);
    // After scaling by k, the drawn width is stroke * max(1, 0.9k) px. At k = 0.6 and stroke 1.3
    // it stays 1.3 px; at k = 2 (the 40 px video-card icon, stroke 1.4) it grows to 2.52 px, so
    // large icons get heavier lines.
    QPen pen(c, stroke / k * std::max<qreal>(1.0, k * 0.9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Sets the brush so the next shapes are filled in c. Cases that use it keep the fill until the
    // restore, except Flower, which clears it before its stem.
    auto filled = [&](const QColor& fill) { p.setBrush(fill); };
    switch (icon) {
    case Icon::User:
        p.drawEllipse(QPointF(10, 7), 3.5, 3.5);
        p.drawArc(QRectF(3.5, 11.5, 13, 11), 0, 180 * 16);
        break;
    case Icon::Lock:
        p.drawRoundedRect(QRectF(4.5, 9, 11, 8.5), 1.5, 1.5);
        p.drawArc(QRectF(6.5, 3, 7, 9), 0, 180 * 16);
        p.drawLine(QPointF(6.5, 7.5), QPointF(6.5, 9));
        p.drawLine(QPointF(13.5, 7.5), QPointF(13.5, 9));
        p.drawLine(QPointF(10, 12), QPointF(10, 14.5));
        break;
    case Icon::Mic:
    case Icon::MicOff:
        p.drawRoundedRect(QRectF(7.5, 2.5, 5, 9.5), 2.5, 2.5);
        // Angles are in sixteenths of a degree; starting at 180 and spanning 180 draws the lower
        // half, the microphone's cradle.
        p.drawArc(QRectF(5, 6, 10, 9), 180 * 16, 180 * 16);
        p.drawLine(QPointF(10, 15), QPointF(10, 17.5));
        p.drawLine(QPointF(7, 17.5), QPointF(13, 17.5));
        if (icon == Icon::MicOff) {
            // The "off" slash is always danger red, whatever colour c is, and keeps the icon's pen
            // width.
            p.setPen(QPen(palette::kDanger, pen.widthF(), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3.5, 3), QPointF(16.5, 17));
        }
        break;
    case Icon::Speaker:
    case Icon::SpeakerOff: {
        QPolygonF body({QPointF(3, 7.5), QPointF(6.5, 7.5), QPointF(10.5, 4), QPointF(10.5, 16), QPointF(6.5, 12.5), QPointF(3, 12.5)});
        p.drawPolygon(body);
        if (icon == Icon::Speaker) {
            p.drawArc(QRectF(9, 6.5, 5, 7), -60 * 16, 120 * 16);
            p.drawArc(QRectF(9, 4, 8.5, 12), -60 * 16, 120 * 16);
        } else {
            p.setPen(QPen(palette::kDanger, pen.widthF(), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(13, 7.5), QPointF(17.5, 12.5));
            p.drawLine(QPointF(17.5, 7.5), QPointF(13, 12.5));
        }
        break;
    }
    case Icon::Camera:
    case Icon::CameraOff:
        p.drawRoundedRect(QRectF(2.5, 5.5, 11, 9), 1.5, 1.5);
        p.drawPolygon(QPolygonF({QPointF(13.5, 8.5), QPointF(17.5, 6), QPointF(17.5, 14), QPointF(13.5, 11.5)}));
        if (icon == Icon::CameraOff) {
            p.setPen(QPen(palette::kDanger, pen.widthF(), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3, 3), QPointF(17, 17));
        }
        break;
    case Icon::Snapshot:
        p.drawRoundedRect(QRectF(2.5, 5.5, 15, 11), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(7, 5.5), QPointF(8.5, 3.5), QPointF(11.5, 3.5), QPointF(13, 5.5)}));
        p.drawEllipse(QPointF(10, 11), 3, 3);
        break;
    case Icon::Gear: {
        for (int i = 0; i < 8; ++i) {
            // Eight teeth, one every 45 degrees, running from radius 5.5 out to 8.
            const qreal a = i * M_PI / 4;
            p.drawLine(QPointF(10 + 5.5 * std::cos(a), 10 + 5.5 * std::sin(a)), QPointF(10 + 8 * std::cos(a), 10 + 8 * std::sin(a)));
        }
        p.drawEllipse(QPointF(10, 10), 5.5, 5.5);
        p.drawEllipse(QPointF(10, 10), 2.2, 2.2);
        break;
    }
    case Icon::Gift:
        p.drawRect(QRectF(3.5, 8, 13, 3.5));
        p.drawRect(QRectF(4.5, 11.5, 11, 6));
        p.drawLine(QPointF(10, 8), QPointF(10, 17.5));
        p.drawArc(QRectF(5.5, 3.5, 5, 5), 0, 270 * 16);
        p.drawArc(QRectF(9.5, 3.5, 5, 5), -90 * 16, 270 * 16);
        break;
    case Icon::Flower:
        for (int i = 0; i < 5; ++i) {
            // Five petals 72 degrees apart, the first straight up, around (10, 8), which leaves
            // room below for the stem.
            const qreal a = i * 2 * M_PI / 5 - M_PI / 2;
            p.drawEllipse(QPointF(10 + 3.6 * std::cos(a), 8 + 3.6 * std::sin(a)), 2.6, 2.6);
        }
        filled(c);
        p.drawEllipse(QPointF(10, 8), 1.4, 1.4);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(10, 12.5), QPointF(10, 18));
        break;
    case Icon::Chat:
        p.drawRoundedRect(QRectF(2.5, 3.5, 15, 10.5), 3, 3);
        p.drawPolyline(QPolygonF({QPointF(6, 14), QPointF(5.5, 17.5), QPointF(9.5, 14)}));
        break;
    case Icon::Star:
    case Icon::Crown: {
        if (icon == Icon::Star) {
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                const qreal a = i * M_PI / 5 - M_PI / 2;
                // The ten points alternate between an outer radius of 8 and an inner radius of
                // 3.4.
                const qreal rr = i % 2 ? 3.4 : 8;
                star << QPointF(10 + rr * std::cos(a), 10.5 + rr * std::sin(a));
            }
            p.drawPolygon(star);
        } else {
            p.drawPolygon(QPolygonF({QPointF(3, 15), QPointF(2.5, 6), QPointF(7, 10), QPointF(10, 4), QPointF(13, 10),
                                     QPointF(17.5, 6), QPointF(17, 15)}));
            p.drawLine(QPointF(3, 17), QPointF(17, 17));
        }
        break;
    }
    case Icon::Heart: {
        QPainterPath h;
        h.moveTo(10, 17);
        h.cubicTo(1, 11, 2, 3, 10, 6.5);
        h.cubicTo(18, 3, 19, 11, 10, 17);
        p.drawPath(h);
        break;
    }
    case Icon::Info:
    case Icon::Warning:
        // Info puts its dot above the bar, inside a circle; Warning puts it below the bar, inside
        // a triangle.
        if (icon == Icon::Info) p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
        else p.drawPolygon(QPolygonF({QPointF(10, 2.5), QPointF(18, 17), QPointF(2, 17)}));
        p.drawLine(QPointF(10, icon == Icon::Info ? 9 : 8), QPointF(10, 13.5));
        filled(c);
        p.drawEllipse(QPointF(10, icon == Icon::Info ? 6 : 15.5), 0.6, 0.6);
        break;
    case Icon::Globe:
        p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
        p.drawEllipse(QPointF(10, 10), 3.2, 7.5);
        p.drawLine(QPointF(2.5, 10), QPointF(17.5, 10));
        break;
    case Icon::Music:
        p.drawLine(QPointF(8, 14), QPointF(8, 4));
        p.drawLine(QPointF(8, 4), QPointF(16, 2.5));
        p.drawLine(QPointF(16, 2.5), QPointF(16, 12.5));
        filled(c);
        p.drawEllipse(QPointF(6, 14.5), 2.2, 1.8);
        p.drawEllipse(QPointF(14, 13), 2.2, 1.8);
        break;
    case Icon::Smile:
        p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
        // A negative span sweeps clockwise: from -30 through a further -120 degrees, which gives
        // the lower smile arc.
        p.drawArc(QRectF(6, 6.5, 8, 7.5), -30 * 16, -120 * 16);
        filled(c);
        p.drawEllipse(QPointF(7.5, 8), 0.7, 0.7);
        p.drawEllipse(QPointF(12.5, 8), 0.7, 0.7);
        break;
    case Icon::Font:
        p.drawPolyline(QPolygonF({QPointF(4, 16), QPointF(9, 3.5), QPointF(14, 16)}));
        p.drawLine(QPointF(6, 11.5), QPointF(12, 11.5));
        p.drawLine(QPointF(14, 17.5), QPointF(18, 17.5));
        break;
    case Icon::Scissors:
        p.drawEllipse(QPointF(6, 14.5), 2.5, 2.5);
        p.drawEllipse(QPointF(14, 14.5), 2.5, 2.5);
        p.drawLine(QPointF(7.5, 12.5), QPointF(14.5, 2.5));
        p.drawLine(QPointF(12.5, 12.5), QPointF(5.5, 2.5));
        break;
    case Icon::Bank:
        p.drawPolygon(QPolygonF({QPointF(2.5, 7.5), QPointF(10, 3), QPointF(17.5, 7.5)}));
        for (qreal x : {5.0, 10.0, 15.0}) p.drawLine(QPointF(x, 9.5), QPointF(x, 14.5));
        p.drawLine(QPointF(2.5, 17), QPointF(17.5, 17));
        break;
    case Icon::Home:
        p.drawPolyline(QPolygonF({QPointF(2.5, 10), QPointF(10, 3), QPointF(17.5, 10)}));
        p.drawPolyline(QPolygonF({QPointF(5, 8), QPointF(5, 17), QPointF(15, 17), QPointF(15, 8)}));
        p.drawRect(QRectF(8.5, 12, 3, 5));
        break;
    case Icon::Menu:
        for (qreal y : {5.0, 10.0, 15.0}) p.drawLine(QPointF(4, y), QPointF(16, y));
        break;
    case Icon::Signal:
        for (int i = 0; i < 4; ++i) p.drawLine(QPointF(4 + i * 4, 16), QPointF(4 + i * 4, 13 - i * 3));
        break;
    case Icon::Game:
        p.drawRoundedRect(QRectF(2.5, 6, 15, 9), 4, 4);
        p.drawLine(QPointF(5.5, 10.5), QPointF(8.5, 10.5));
        p.drawLine(QPointF(7, 9), QPointF(7, 12));
        filled(c);
        p.drawEllipse(QPointF(13, 9.5), 0.8, 0.8);
        p.drawEllipse(QPointF(14.8, 11.5), 0.8, 0.8);
        break;
    case Icon::Bell:
        p.drawPolyline(QPolygonF({QPointF(4, 14.5), QPointF(5.5, 12), QPointF(5.5, 8.5)}));
        p.drawArc(QRectF(5.5, 3.5, 9, 10), 0, 180 * 16);
        p.drawPolyline(QPolygonF({QPointF(14.5, 8.5), QPointF(14.5, 12), QPointF(16, 14.5), QPointF(4, 14.5)}));
        p.drawArc(QRectF(8, 14.5, 4, 3.5), 180 * 16, 180 * 16);
        break;
    case Icon::Sliders:
        for (int i = 0; i < 3; ++i) {
            const qreal x = 5 + i * 5, knob = i == 1 ? 12.5 : i == 0 ? 7 : 9.5;
            p.drawLine(QPointF(x, 3), QPointF(x, knob - 2));
            p.drawLine(QPointF(x, knob + 2), QPointF(x, 17));
            p.drawEllipse(QPointF(x, knob), 2, 2);
        }
        break;
    case Icon::Dice:
        p.drawRoundedRect(QRectF(3, 3, 14, 14), 3, 3);
        filled(c);
        for (QPointF d : {QPointF(7, 7), QPointF(13, 7), QPointF(10, 10), QPointF(7, 13), QPointF(13, 13)}) p.drawEllipse(d, 0.9, 0.9);
        break;
    case Icon::Megaphone:
        p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(7, 8), QPointF(15, 3.5), QPointF(15, 15.5), QPointF(7, 11), QPointF(3, 11)}));
        p.drawPolyline(QPolygonF({QPointF(5.5, 11), QPointF(7, 16.5), QPointF(9, 16.5), QPointF(8.5, 12)}));
        p.drawArc(QRectF(14, 7, 4, 5), -70 * 16, 140 * 16);
        break;
    case Icon::PopOut:
        p.drawPolyline(QPolygonF({QPointF(9, 4), QPointF(4, 4), QPointF(4, 16), QPointF(16, 16), QPointF(16, 11)}));
        p.drawPolyline(QPolygonF({QPointF(12, 3.5), QPointF(16.5, 3.5), QPointF(16.5, 8)}));
        p.drawLine(QPointF(16.5, 3.5), QPointF(9.5, 10.5));
        break;
    case Icon::Trash:
        p.drawLine(QPointF(3.5, 5.5), QPointF(16.5, 5.5));
        p.drawPolyline(QPolygonF({QPointF(8, 5.5), QPointF(8, 3.5), QPointF(12, 3.5), QPointF(12, 5.5)}));
        p.drawPolyline(QPolygonF({QPointF(5, 5.5), QPointF(6, 17), QPointF(14, 17), QPointF(15, 5.5)}));
        p.drawLine(QPointF(8.5, 8.5), QPointF(8.8, 14));
        p.drawLine(QPointF(11.5, 8.5), QPointF(11.2, 14));
        break;
    case Icon::Funnel:
        p.drawPolygon(QPolygonF({QPointF(3, 4), QPointF(17, 4), QPointF(11.5, 10.5), QPointF(11.5, 16.5), QPointF(8.5, 15), QPointF(8.5, 10.5)}));
        break;
    case Icon::ChevronDown:
        p.drawPolyline(QPolygonF({QPointF(5, 8), QPointF(10, 13), QPointF(15, 8)}));
        break;
    case Icon::ChevronRight:
        p.drawPolyline(QPolygonF({QPointF(8, 5), QPointF(13, 10), QPointF(8, 15)}));
        break;
    case Icon::ScrollDown:
        p.drawLine(QPointF(10, 3), QPointF(10, 13));
        p.drawPolyline(QPolygonF({QPointF(6, 9.5), QPointF(10, 13.5), QPointF(14, 9.5)}));
        p.drawLine(QPointF(5, 17), QPointF(15, 17));
        break;
    case Icon::Pause:
        p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
        p.drawLine(QPointF(8, 7), QPointF(8, 13));
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        break;
    case Icon::Door:
        p.drawPolyline(QPolygonF({QPointF(12, 5), QPointF(12, 3), QPointF(4, 3), QPointF(4, 17), QPointF(12, 17), QPointF(12, 15)}));
        p.drawLine(QPointF(8, 10), QPointF(17, 10));
        p.drawPolyline(QPolygonF({QPointF(14, 7), QPointF(17, 10), QPointF(14, 13)}));
        break;
    case Icon::Clock:
        p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
        p.drawPolyline(QPolygonF({QPointF(10, 5.5), QPointF(10, 10), QPointF(13, 12)}));
        break;
    }
    p.restore();
}

namespace {

// One face of an icon button: a rounded tint on hover and press; the "on"
// faces of a toggle carry a steady tint so the state reads at a glance.
void PaintIconFace(QPainter& p, const QRectF& r, const IconButton& b, int state, bool on) {
    const bool dark = b.surface == Surface::Dark;
    // Only toggles' "on" faces with an onTint use that colour. Otherwise the tint is white on dark
    // surfaces and the brand blue elsewhere.
    const QColor tint = on && b.onTint.isValid() ? b.onTint : dark ? QColor(255, 255, 255) : palette::kBrand;
    // Hover adds 36 alpha and pressed adds 60; "on" adds 40 on dark or 28 on light unless
    // disabled. The total is capped at 110. For example, dark, on and pressed gives 60 + 40 = 100,
    // while light, on and normal gives 28.
    int alpha = state == 1 ? 36 : state == 2 ? 60 : 0;
    if (on && state != 3) alpha += dark ? 40 : 28;
    if (alpha > 0) {
        QColor fill = tint;
        fill.setAlpha(std::min(alpha, 110));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
    }
    QColor c = dark ? QColor(255, 255, 255, 225) : palette::kTextSoft;
    if (state == 1 || state == 2) c = dark ? QColor(Qt::white) : palette::kBrand;
    // For "on" faces, onTint overrides the hover colour; on dark surfaces the icon stays white.
    if (on && b.onTint.isValid()) c = dark ? QColor(Qt::white) : b.onTint;
    if (state == 3) c.setAlpha(80);
    // `scale` is the icon's share of the shorter side. Video tools use 0.8 of 20, which gives 16
    // px icons.
    const qreal side = std::min(r.width(), r.height()) * b.scale;
    const QRectF box(r.center().x() - side / 2, r.center().y() - side / 2 + (state == 2 ? 0.5 : 0), side, side);
    PaintIcon(p, box, on ? b.onIcon : b.icon, c);
}

}  // namespace

// Toggles get eight slices, "on" faces in slices 4..7; plain buttons get four.
QImage IconButtonStrip(int w, int h, const IconButton& b) {
    return SliceStrip(w, h, b.toggle ? 8 : 4,
                      [&](QPainter& p, const QRectF& r, int state, bool on) { PaintIconFace(p, r, b, state, on); });
}

QImage LabelledButtonStrip(int w, int h, ButtonKind kind, Icon icon, const QString& caption, qreal radius) {
    // Buttons at least 30 px tall get 14 px bold captions; shorter ones get 12 px regular.
    const QFont font = SkinFont(h >= 30 ? 14 : 12, h >= 30);
    // The icon is 55% of the height, capped at 16: h 28 gives 15.4 and h 22 gives 12.1.
    const qreal iconSide = std::min<qreal>(h * 0.55, 16);
    // The caption is measured once, before the slices, for all four faces. An empty caption also
    // makes the gap zero, so the icon alone is centred, as in the send-options button.
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(caption);
    const qreal gap = caption.isEmpty() ? 0 : 5;
    return SliceStrip(w, h, 4, [&](QPainter& p, const QRectF& r, int s, bool) {
        PaintButtonFace(p, r, kind, s, radius);
        // Icon and caption centred together, the caption nudged down when pressed.
        const qreal left = r.center().x() - (iconSide + gap + textWidth) / 2;
        const qreal dy = s == 2 ? 1 : 0;
        const QColor ink = FaceOf(kind, s).text;
        PaintIcon(p, QRectF(left, r.center().y() - iconSide / 2 + dy - 0.5, iconSide, iconSide), icon, ink, 1.5);
        p.setFont(font);
        p.setPen(ink);
        // The text box is 2 px wider than the measured caption so antialiased edges of the last
        // character are not clipped.
        p.drawText(QRectF(left + iconSide + gap, r.top() + dy, textWidth + 2, h - 1), Qt::AlignLeft | Qt::AlignVCenter, caption);
    });
}

// Places `right` after `left`'s logical width and sizes the result to the taller of the two. Any
// area below the shorter picture stays transparent.
QImage JoinStrips(const QImage& left, const QImage& right) {
    const QRect a = LogicalRect(left), b = LogicalRect(right);
    QImage image = NewImage(a.width() + b.width(), std::max(a.height(), b.height()));
    QPainter p(&image);
    p.drawImage(0, 0, left);
    p.drawImage(a.width(), 0, right);
    return image;
}

}  // namespace zv::skingen
