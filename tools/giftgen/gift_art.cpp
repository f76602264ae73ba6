/*
 * Draws gift pictures. Each gift id selects a Look, a shape and colour, from kLooks, falling back
 * to a box in the accent colour. PaintShape draws that shape inside a square with a lit radial
 * fill and a darker outline, and PaintGift adds a vertical bounce plus a four-pointed sparkle
 * circling the picture, both driven by a phase from 0 to 1. WriteGiftPictures uses these to write,
 * for each catalogue gift, a 48-pixel bitmap on the panel colour and two looping four-frame GIFs,
 * at 32 and 120 pixels, into the items folder.
 */
#include "tools/giftgen/gift_art.h"

#include <QDir>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <map>

#include "tools/giftgen/gif_writer.h"
#include "tools/skingen/skin_paint.h"

namespace zv::giftgen {
namespace {

enum class Shape { Box, Heart, Flower, Star, Crown, Diamond, Burst, Cup, Cheque, Seal, Egg, Brick, Packet, Cake };

struct Look {
    Shape shape;
    QColor colour;
};

// How each default gift looks; numbers not listed are a gift box in the accent colour.
const std::map<int, Look> kLooks{
    {1, {Shape::Flower, QColor(0xE8, 0x2A, 0x4A)}},  {2, {Shape::Star, QColor(0xFF, 0x6F, 0xB5)}},
    {3, {Shape::Heart, QColor(0xFF, 0x3D, 0x7F)}},   {4, {Shape::Burst, QColor(0xF5, 0xA6, 0x23)}},
    {5, {Shape::Cup, QColor(0xF2, 0xB1, 0x1B)}},     {6, {Shape::Cake, QColor(0xFF, 0x8F, 0xB1)}},
    {7, {Shape::Heart, QColor(0xE8, 0x4A, 0x8C)}},   {8, {Shape::Egg, QColor(0x3A, 0x3A, 0x3A)}},
    {9, {Shape::Star, QColor(0xE0, 0x9E, 0x00)}},    {10, {Shape::Heart, QColor(0xE8, 0x23, 0x3A)}},
    {11, {Shape::Burst, QColor(0xC7, 0x2E, 0xE8)}},  {12, {Shape::Star, QColor(0x4A, 0x8D, 0xFF)}},
    {13, {Shape::Diamond, QColor(0x3F, 0xC8, 0xF0)}}, {14, {Shape::Crown, QColor(0xF5, 0xB8, 0x00)}},
    {15, {Shape::Box, QColor(0xE8, 0x3A, 0x3A)}},    {16, {Shape::Box, QColor(0x25, 0x6B, 0xE8)}},
    {17, {Shape::Crown, QColor(0x8E, 0x44, 0xAD)}},  {18, {Shape::Egg, QColor(0xC8, 0xB8, 0x7A)}},
    {19, {Shape::Brick, QColor(0x5D, 0x8A, 0xA8)}},  {20, {Shape::Brick, QColor(0xB5, 0x4A, 0x2A)}},
    {21, {Shape::Star, QColor(0xFF, 0xC8, 0x2E)}},   {22, {Shape::Flower, QColor(0x2E, 0xB8, 0x6B)}},
    {100, {Shape::Seal, QColor(0xD9, 0x23, 0x2E)}},  {250, {Shape::Cheque, QColor(0x2E, 0xB8, 0x6B)}},
    {500, {Shape::Flower, QColor(0xFF, 0x7A, 0x2F)}}, {401, {Shape::Burst, QColor(0xE8, 0x3A, 0x3A)}},
    {402, {Shape::Burst, QColor(0x25, 0x6B, 0xE8)}}, {403, {Shape::Star, QColor(0x2E, 0xB8, 0x6B)}},
    {404, {Shape::Packet, QColor(0xD9, 0x23, 0x2E)}},
};

// Two cubic curves run from the bottom tip at 95% of the height up to the notch at 28%. Their
// control points reach beyond r sideways (-0.1w and 1.1w) and above it (-0.05h), so the lobes
// bulge and may slightly exceed r.
QPainterPath HeartPath(const QRectF& r) {
    QPainterPath path;
    const qreal w = r.width(), h = r.height(), x = r.left(), y = r.top();
    path.moveTo(x + w / 2, y + h * 0.95);
    path.cubicTo(x - w * 0.1, y + h * 0.55, x + w * 0.05, y - h * 0.05, x + w / 2, y + h * 0.28);
    path.cubicTo(x + w * 0.95, y - h * 0.05, x + w * 1.1, y + h * 0.55, x + w / 2, y + h * 0.95);
    return path;
}

// Builds 2·points vertices alternating between outer and inner radius, starting straight up and
// stepping π/points. Five points give ten vertices 36 degrees apart.
QPainterPath StarPath(const QPointF& c, qreal outer, qreal inner, int points) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / points;
        const qreal rad = i % 2 ? inner : outer;
        const QPointF pt(c.x() + rad * std::cos(a), c.y() + rad * std::sin(a));
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// The highlight centre sits 35% across and 30% down, with a radius of 0.8 of the width. The fill
// runs from lighter(160) through the colour to darker(140).
QBrush Shine(const QRectF& r, const QColor& c) {
    QRadialGradient g(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3, r.width() * 0.8);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(0.5, c);
    g.setColorAt(1, c.darker(140));
    return g;
}

// The pen is a fortieth of the width with a floor of 1, so the roughly 110-pixel shape inside a
// 120 picture gets about 2.8.
void Outline(QPainter& p, const QColor& c, const QRectF& r) { p.setPen(QPen(c.darker(170), std::max(1.0, r.width() / 40))); }

// Every offset, vertical ones included, is a fraction of the width s, so shapes keep their
// proportions only when r is square. The pen and brush are set before the switch, so each case
// draws its main body first and only then changes the brush for details.
void PaintShape(QPainter& p, const QRectF& r, const Look& look) {
    const QColor c = look.colour;
    const QPointF mid = r.center();
    const qreal s = r.width();
    Outline(p, c, r);
    p.setBrush(Shine(r, c));
    switch (look.shape) {
        case Shape::Heart: p.drawPath(HeartPath(r.adjusted(s * 0.08, s * 0.1, -s * 0.08, -s * 0.05))); break;
        case Shape::Star: p.drawPath(StarPath(mid, s * 0.46, s * 0.2, 5)); break;
        case Shape::Burst: {
            // A 12-point star with a pale disc in the middle.
            p.drawPath(StarPath(mid, s * 0.48, s * 0.26, 12));
            p.setBrush(QColor(255, 250, 210));
            p.drawEllipse(mid, s * 0.14, s * 0.14);
            break;
        }
        case Shape::Flower: {
            // Six petals 60 degrees apart at 0.22·s from the centre. The yellow centre is drawn
            // last, so it covers their inner ends.
            for (int i = 0; i < 6; ++i) {
                const qreal a = i * M_PI / 3;
                p.drawEllipse(QPointF(mid.x() + s * 0.22 * std::cos(a), mid.y() + s * 0.22 * std::sin(a)), s * 0.19,
                              s * 0.19);
            }
            p.setBrush(QColor(0xFF, 0xD5, 0x4F));
            p.drawEllipse(mid, s * 0.15, s * 0.15);
            break;
        }
        // Seven vertices trace a crown with three peaks, the middle one highest at 16%. A red
        // jewel goes below the middle peak.
        case Shape::Crown: {
            QPainterPath path;
            path.moveTo(r.left() + s * 0.1, r.top() + s * 0.78);
            path.lineTo(r.left() + s * 0.06, r.top() + s * 0.3);
            path.lineTo(r.left() + s * 0.3, r.top() + s * 0.52);
            path.lineTo(mid.x(), r.top() + s * 0.16);
            path.lineTo(r.right() - s * 0.3, r.top() + s * 0.52);
            path.lineTo(r.right() - s * 0.06, r.top() + s * 0.3);
            path.lineTo(r.right() - s * 0.1, r.top() + s * 0.78);
            path.closeSubpath();
            p.drawPath(path);
            p.setBrush(QColor(0xE8, 0x23, 0x3A));
            p.drawEllipse(QPointF(mid.x(), r.top() + s * 0.62), s * 0.07, s * 0.07);
            break;
        }
        // Five vertices outline the gem, and the line at 38% marks its top facet edge.
        case Shape::Diamond: {
            QPainterPath path;
            path.moveTo(r.left() + s * 0.1, r.top() + s * 0.38);
            path.lineTo(r.left() + s * 0.28, r.top() + s * 0.16);
            path.lineTo(r.right() - s * 0.28, r.top() + s * 0.16);
            path.lineTo(r.right() - s * 0.1, r.top() + s * 0.38);
            path.lineTo(mid.x(), r.bottom() - s * 0.08);
            path.closeSubpath();
            p.drawPath(path);
            p.drawLine(QPointF(r.left() + s * 0.1, r.top() + s * 0.38), QPointF(r.right() - s * 0.1, r.top() + s * 0.38));
            break;
        }
        // The handle is an unfilled ellipse overlapping the body's right side. The white ellipse
        // on top is the cup's rim.
        case Shape::Cup: {
            p.drawRoundedRect(QRectF(r.left() + s * 0.18, r.top() + s * 0.25, s * 0.5, s * 0.62), s * 0.06, s * 0.06);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(r.left() + s * 0.6, r.top() + s * 0.38, s * 0.24, s * 0.3));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(r.left() + s * 0.14, r.top() + s * 0.14, s * 0.58, s * 0.2));
            break;
        }
        // Body first, then a white icing band overlapping its top edge, then three yellow candles
        // at 0.30, 0.48 and 0.66 of the width.
        case Shape::Cake: {
            p.drawRoundedRect(QRectF(r.left() + s * 0.12, r.top() + s * 0.45, s * 0.76, s * 0.42), s * 0.06, s * 0.06);
            p.setBrush(QColor(255, 255, 255));
            p.drawRoundedRect(QRectF(r.left() + s * 0.12, r.top() + s * 0.42, s * 0.76, s * 0.12), s * 0.05, s * 0.05);
            p.setBrush(QColor(0xFF, 0xC1, 0x07));
            for (int i = 0; i < 3; ++i)
                p.drawRect(QRectF(r.left() + s * (0.3 + i * 0.18), r.top() + s * 0.22, s * 0.05, s * 0.2));
            break;
        }
        case Shape::Egg: p.drawEllipse(QRectF(r.left() + s * 0.22, r.top() + s * 0.1, s * 0.56, s * 0.8)); break;
        case Shape::Brick: p.drawRoundedRect(QRectF(r.left() + s * 0.08, r.top() + s * 0.3, s * 0.84, s * 0.42), 3, 3); break;
        case Shape::Seal: {
            p.drawEllipse(r.adjusted(s * 0.1, s * 0.1, -s * 0.1, -s * 0.1));
            // Only the text takes the white pen; the circle has already been outlined in the
            // darker colour.
            p.setPen(Qt::white);
            p.setFont(skingen::SkinFont(int(s * 0.36), true));
            p.drawText(r, Qt::AlignCenter, QStringLiteral("印"));
            break;
        }
        case Shape::Cheque: {
            // A pale ticket with the currency sign in the gift's own colour.
            p.setBrush(QColor(0xF4, 0xFF, 0xF7));
            p.drawRoundedRect(QRectF(r.left() + s * 0.06, r.top() + s * 0.22, s * 0.88, s * 0.56), 3, 3);
            p.setPen(c);
            p.setFont(skingen::SkinFont(int(s * 0.3), true));
            p.drawText(r, Qt::AlignCenter, QStringLiteral("¥"));
            break;
        }
        case Shape::Packet: {
            p.drawRoundedRect(QRectF(r.left() + s * 0.2, r.top() + s * 0.08, s * 0.6, s * 0.84), s * 0.06, s * 0.06);
            p.setBrush(QColor(0xFF, 0xD5, 0x4F));
            p.drawEllipse(QPointF(mid.x(), r.top() + s * 0.4), s * 0.1, s * 0.1);
            break;
        }
        // Body and a wider lid, then an unoutlined yellow ribbon down the middle. Thick unfilled
        // yellow ellipses form the two bow loops above the lid.
        case Shape::Box: {
            p.drawRoundedRect(QRectF(r.left() + s * 0.12, r.top() + s * 0.36, s * 0.76, s * 0.54), s * 0.05, s * 0.05);
            p.drawRoundedRect(QRectF(r.left() + s * 0.06, r.top() + s * 0.24, s * 0.88, s * 0.16), s * 0.04, s * 0.04);
            p.setBrush(QColor(0xFF, 0xD5, 0x4F));
            p.setPen(Qt::NoPen);
            p.drawRect(QRectF(mid.x() - s * 0.06, r.top() + s * 0.24, s * 0.12, s * 0.66));
            p.setPen(QPen(QColor(0xFF, 0xD5, 0x4F), s * 0.06));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(mid.x() - s * 0.26, r.top() + s * 0.06, s * 0.24, s * 0.18));
            p.drawEllipse(QRectF(mid.x() + s * 0.02, r.top() + s * 0.06, s * 0.24, s * 0.18));
            break;
        }
    }
}

// Ids missing from kLooks, such as 23, get a box in the accent colour.
Look LookOf(int giftId) {
    auto it = kLooks.find(giftId);
    return it != kLooks.end() ? it->second : Look{Shape::Box, skingen::palette::kAccent};
}

// One square frame of the gift at the given phase, filling the whole image.
QImage GiftImage(const GiftEntry& gift, int size, qreal phase) {
    QImage image = skingen::NewImage(size, size);
    QPainter p(&image);
    skingen::Prepare(p);
    PaintGift(p, QRectF(0, 0, size, size), gift, phase);
    return image;
}

// Phases 0, 0.25, 0.5 and 0.75 at 160 ms each make a 640 ms loop. Phase 1 would equal phase 0, so
// the loop joins without a jump.
std::vector<GifFrame> Frames(const GiftEntry& gift, int size) {
    std::vector<GifFrame> frames;
    for (int i = 0; i < 4; ++i) frames.push_back({GiftImage(gift, size, i / 4.0), 160});
    return frames;
}

}  // namespace

void PaintGift(QPainter& p, const QRectF& r, const GiftEntry& gift, qreal phase) {
    // Top and bottom shift by the same amount, so the shape moves without resizing. At phase 0.25
    // it sits 3% of the height lower, which is 3.6 pixels in a 120-pixel frame.
    const qreal bounce = std::sin(phase * 2 * M_PI) * r.height() * 0.03;
    PaintShape(p, r.adjusted(r.width() * 0.04, r.height() * 0.04 + bounce, -r.width() * 0.04, -r.height() * 0.04 + bounce),
               LookOf(gift.giftId));
    // A sparkle that travels round the picture.
    const qreal a = phase * 2 * M_PI;
    // The sparkle circles at 36% of the width from the centre, starting right of it. Because the
    // sine is subtracted, it moves upward first as phase grows.
    const QPointF at(r.center().x() + r.width() * 0.36 * std::cos(a), r.center().y() - r.height() * 0.36 * std::sin(a));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawPath(StarPath(at, r.width() * 0.09, r.width() * 0.03, 4));
}

bool WriteGiftPictures(const QString& programDirectory, const CGiftCatalogue& catalogue) {
    const QString folder = programDirectory + QStringLiteral("/items/");
    if (!QDir().mkpath(folder)) return false;
    // Each gift's id becomes its file name.
    for (const auto& [id, gift] : catalogue.Gifts()) {
            const QString n = QString::number(id);
            QImage icon(48, 48, QImage::Format_RGB32);  // a bitmap: the panel's background behind the gift
            icon.fill(skingen::palette::kPanel);
            QPainter ip(&icon);
            skingen::Prepare(ip);
            // A 2-pixel margin on every side, and a fixed phase of 0.15, so the still icon shows a
            // slight bounce and the sparkle partway round.
            PaintGift(ip, QRectF(2, 2, 44, 44), gift, 0.15);
            ip.end();
            // Writes n.bmp, n_1.gif at 32 pixels and n_a.gif at 120 pixels. The first failure
            // stops the loop and returns false.
            if (!icon.save(folder + n + QStringLiteral(".bmp")) ||
                !WriteGif(folder + n + QStringLiteral("_1.gif"), Frames(gift, 32)) ||
                !WriteGif(folder + n + QStringLiteral("_a.gif"), Frames(gift, 120)))
                return false;
    }
    return true;
}

}  // namespace zv::giftgen
