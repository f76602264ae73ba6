/*
 * Paints the 24 x 24 chat emotion pictures and saves them as PNG files in an Emotions folder under
 * the program directory. Faces are data: each Face row picks a file name, a skin colour and one
 * Eyes, Mouth and Extra value, and DrawFace paints a shaded disc, then calls DrawEyes, DrawMouth
 * and DrawExtra in that order so later strokes lie on top. The other pictures are not faces:
 * Things pairs each file name with a lambda that paints it freely, sharing the Heart and Star
 * helpers. WriteEmotions creates the folder, saves every face and then every thing, and returns
 * false at the first failure, leaving pictures already written in place.
 */
#include <QDir>
#include <QPainterPath>
#include <functional>

#include "tools/chatgen/chat_pictures.h"
#include "tools/skingen/skin_paint.h"

namespace zv::chatgen {
namespace {

using skingen::NewImage;
using skingen::Prepare;
using skingen::SkinFont;

// Every picture, face or thing, is 24 px square, and all coordinates below are drawn for that
// size.
constexpr int kSize = 24;

// Each Face picks one value of each of these three; DrawEyes, DrawMouth and DrawExtra switch over
// them.
enum class Eyes { Dots, Happy, Wink, Hearts, Closed, Spiral, Big, Shades, Angry, Crying };
enum class Mouth { Smile, Grin, Frown, Open, Flat, Tongue, Kiss, Zip, Wavy };
enum class Extra { None, Blush, Sweat, Zzz, Question, Steam, ColdSweat };

// One face picture as data; file is the name without .png.
struct Face {
    const char* file;
    QColor skin;
    Eyes eyes;
    Mouth mouth;
    Extra extra;
};

// kInk draws every eye and mouth line; the skin colours fill the face disc.
const QColor kYellow{0xFF, 0xCC, 0x33}, kRed{0xF2, 0x5C, 0x3C}, kGreen{0x9C, 0xD3, 0x5B}, kBlue{0x8F, 0xC8, 0xF5},
    kInk{0x4A, 0x2C, 0x0F}, kPink{0xFF, 0x6F, 0x91};

// A heart with its tip below c and its notch above: for s 7 at (12,12) the tip is at y 18.3 and
// the notch at y 9.2, with control points reaching 1.6 s to each side.
void Heart(QPainter& p, QPointF c, qreal s, const QColor& colour) {
    QPainterPath path;
    path.moveTo(c.x(), c.y() + s * 0.9);
    path.cubicTo(c.x() - s * 1.6, c.y() - s * 0.2, c.x() - s * 0.6, c.y() - s * 1.4, c.x(), c.y() - s * 0.4);
    path.cubicTo(c.x() + s * 0.6, c.y() - s * 1.4, c.x() + s * 1.6, c.y() - s * 0.2, c.x(), c.y() + s * 0.9);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// Sets ink pen and brush on entry so cases that only stroke or fill share one state; l and r are
// the eye centres, 7 px apart at y 10.
void DrawEyes(QPainter& p, Eyes eyes) {
    const QPointF l(8.5, 10), r(15.5, 10);
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(kInk);
    switch (eyes) {
        case Eyes::Dots:
            p.drawEllipse(l, 1.4, 1.9);
            p.drawEllipse(r, 1.4, 1.9);
            break;
        case Eyes::Happy:
            p.setBrush(Qt::NoBrush);
            // Angles are in sixteenths of a degree from three o'clock anticlockwise, so 0 to 180
            // draws the upper half, an arch for each happy eye.
            p.drawArc(QRectF(6.3, 9, 4.4, 4), 0, 180 * 16);
            p.drawArc(QRectF(13.3, 9, 4.4, 4), 0, 180 * 16);
            break;
        case Eyes::Wink:
            p.drawEllipse(l, 1.4, 1.9);
            // The right eye is a flat line.
            p.drawLine(QPointF(13.5, 10), QPointF(17.5, 10));
            break;
        case Eyes::Hearts:
            // Pink hearts of size 2.2 replace both eyes.
            Heart(p, l, 2.2, kPink.darker(110));
            Heart(p, r, 2.2, kPink.darker(110));
            break;
        case Eyes::Closed:
            p.drawLine(QPointF(6.5, 10.5), QPointF(10.5, 10.5));
            p.drawLine(QPointF(13.5, 10.5), QPointF(17.5, 10.5));
            break;
        case Eyes::Spiral:
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kInk, 1.1));
            // Two rings per eye, no fill, a thinner pen.
            for (QPointF c : {l, r}) {
                p.drawEllipse(c, 2.4, 2.4);
                p.drawEllipse(c, 1.0, 1.0);
            }
            break;
        case Eyes::Big:
            p.setPen(Qt::NoPen);
            for (QPointF c : {l, r}) {
                p.setBrush(kInk);
                p.drawEllipse(c, 2.5, 3.0);
                p.setBrush(Qt::white);
                // A white glint up and right in each pupil.
                p.drawEllipse(c + QPointF(0.8, -1.0), 0.9, 0.9);
            }
            break;
        case Eyes::Shades:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x22, 0x22, 0x2A));
            // Dark rounded lenses over both eye centres.
            p.drawRoundedRect(QRectF(4.5, 8, 6.5, 4.2), 1.5, 1.5);
            p.drawRoundedRect(QRectF(13, 8, 6.5, 4.2), 1.5, 1.5);
            // The bridge between the two lenses, then a faint glint on the left lens.
            p.drawRect(QRectF(10.5, 8.8, 3, 1.1));
            p.setBrush(QColor(255, 255, 255, 120));
            p.drawRect(QRectF(5.5, 8.8, 2, 1));
            break;
        case Eyes::Angry:
            p.drawEllipse(l + QPointF(0, 1), 1.3, 1.5);
            p.drawEllipse(r + QPointF(0, 1), 1.3, 1.5);
            // Brows slope down toward the nose, ending 1.8 px lower at the inner end.
            p.drawLine(QPointF(6, 7.2), QPointF(10.5, 9));
            p.drawLine(QPointF(18, 7.2), QPointF(13.5, 9));
            break;
        case Eyes::Crying:
            // Eyes slant down toward the outer side, with a 7 px tear streak below each.
            p.drawLine(QPointF(6.5, 10), QPointF(10.5, 9));
            p.drawLine(QPointF(13.5, 9), QPointF(17.5, 10));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x4F, 0xA8, 0xF0));
            p.drawRoundedRect(QRectF(7, 11, 2.2, 7), 1.1, 1.1);
            p.drawRoundedRect(QRectF(15, 11, 2.2, 7), 1.1, 1.1);
            break;
    }
}

// Resets pen and brush, since DrawEyes leaves the brush set to ink or another fill.
void DrawMouth(QPainter& p, Mouth mouth) {
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    switch (mouth) {
        // 200 to 340 degrees is the lower part of the ellipse, a smile.
        case Mouth::Smile: p.drawArc(QRectF(7, 10, 10, 8), 200 * 16, 140 * 16); break;
        case Mouth::Grin: {
            QPainterPath path;
            path.moveTo(6.5, 14);
            path.lineTo(17.5, 14);
            // Closes the path back to its start along the lower curve; the white strip across the
            // top makes the teeth.
            path.cubicTo(17, 20.5, 7, 20.5, 6.5, 14);
            p.setBrush(QColor(0x8B, 0x1A, 0x1A));
            p.drawPath(path);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(8, 14.3, 8, 1.6));
            break;
        }
        // 20 to 160 degrees is the upper part, bending down at both ends.
        case Mouth::Frown: p.drawArc(QRectF(7.5, 15.5, 9, 6), 20 * 16, 140 * 16); break;
        case Mouth::Open:
            p.setBrush(QColor(0x8B, 0x1A, 0x1A));
            p.drawEllipse(QPointF(12, 17), 2.2, 2.8);
            break;
        case Mouth::Flat: p.drawLine(QPointF(8.5, 17), QPointF(15.5, 17)); break;
        case Mouth::Tongue:
            // The same arc as Smile, with a pink tongue drawn over its right end.
            p.drawArc(QRectF(7, 10, 10, 8), 200 * 16, 140 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(kPink);
            p.drawEllipse(QPointF(14, 18.5), 2.2, 2.4);
            break;
        case Mouth::Kiss:
            Heart(p, QPointF(18.5, 17.5), 2.0, kPink);
            p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap));
            // Two right-hand half circles stacked, 270 to 90 degrees through three o'clock, form
            // the lips, with a small heart beside them.
            p.drawArc(QRectF(10, 14.5, 3.5, 2.6), 270 * 16, 180 * 16);
            p.drawArc(QRectF(10, 16.6, 3.5, 2.6), 270 * 16, 180 * 16);
            break;
        case Mouth::Zip:
            p.drawLine(QPointF(7.5, 16.5), QPointF(16.5, 16.5));
            p.setPen(QPen(kInk, 1.0));
            // Ticks at x 8.5, 10.5, 12.5 and 14.5; 16.5 fails the test, so there are four.
            for (qreal x = 8.5; x < 16.5; x += 2) p.drawLine(QPointF(x, 15.3), QPointF(x, 17.7));
            break;
        case Mouth::Wavy: {
            QPainterPath path;
            path.moveTo(7.5, 17);
            path.cubicTo(9, 15.5, 10.5, 18.5, 12, 17);
            path.cubicTo(13.5, 15.5, 15, 18.5, 16.5, 17);
            p.drawPath(path);
            break;
        }
    }
}

// Each drawing case sets its own pen, so nothing left from the mouth changes it; None draws
// nothing.
void DrawExtra(QPainter& p, Extra extra) {
    switch (extra) {
        case Extra::None: break;
        case Extra::Blush:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFF, 0x6F, 0x91, 140));
            p.drawEllipse(QPointF(5.8, 14), 2.2, 1.4);
            p.drawEllipse(QPointF(18.2, 14), 2.2, 1.4);
            break;
        case Extra::Sweat:
        // Both sweats draw the same drop at the top right; ColdSweat adds three lines at x 6, 9
        // and 12 on the forehead.
        case Extra::ColdSweat: {
            QPainterPath drop;
            drop.moveTo(19.5, 3.5);
            drop.cubicTo(22.5, 8, 22, 10, 19.5, 10);
            drop.cubicTo(17, 10, 16.5, 8, 19.5, 3.5);
            p.setPen(QPen(QColor(0x2E, 0x86, 0xDE), 0.8));
            p.setBrush(QColor(0xA7, 0xD8, 0xFF));
            p.drawPath(drop);
            if (extra == Extra::ColdSweat) {
                p.setPen(QPen(QColor(0x3B, 0x5B, 0xDB), 1.0));
                for (qreal x = 6; x <= 12; x += 3) p.drawLine(QPointF(x, 3), QPointF(x, 6.5));
            }
            break;
        }
        case Extra::Zzz:
        case Extra::Question:
            p.setPen(QColor(0x3B, 0x5B, 0xDB));
            p.setFont(SkinFont(9, true));
            // A single z or ? in the top right corner, in the skin font at size 9.
            p.drawText(QRectF(15, -1, 9, 10), Qt::AlignCenter, extra == Extra::Zzz ? QStringLiteral("z") : QStringLiteral("?"));
            break;
        case Extra::Steam:
            p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 230), 1.4, Qt::SolidLine, Qt::RoundCap));
            // Two short white strokes at the upper corners, slanting in toward the head.
            p.drawLine(QPointF(2.5, 3.5), QPointF(5, 6));
            p.drawLine(QPointF(21.5, 3.5), QPointF(19, 6));
            break;
    }
}

// Paints in a fixed order, disc, eyes, mouth, extra, so each layer covers the one before; the
// disc's 21 px from 1.5 plus its 1 px pen stays inside the 24 px image.
QImage DrawFace(const Face& f) {
    QImage img = NewImage(kSize, kSize);
    QPainter p(&img);
    Prepare(p);
    // The light centre sits up and to the left of the middle, giving the disc a highlight.
    QRadialGradient shade(QPointF(9, 7), 14);
    shade.setColorAt(0, f.skin.lighter(125));
    shade.setColorAt(1, f.skin);
    p.setPen(QPen(f.skin.darker(135), 1));
    p.setBrush(shade);
    p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    DrawEyes(p, f.eyes);
    DrawMouth(p, f.mouth);
    DrawExtra(p, f.extra);
    return img;
}

// Things of the second group, each a small picture of its own.
using Painter = std::function<void(QPainter&)>;

void Star(QPainter& p, QPointF c, qreal outer, qreal inner, const QColor& colour) {
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, odd ones on the inner radius, starting straight up because
        // y grows downward: the xx star of outer radius 10.5 starts at (12, 2).
        const qreal a = M_PI / 5 * i - M_PI / 2;
        const qreal r = i % 2 ? inner : outer;
        poly << c + QPointF(std::cos(a) * r, std::sin(a) * r);
    }
    p.setPen(QPen(colour.darker(130), 0.8));
    p.setBrush(colour);
    p.drawPolygon(poly);
}

// Built once on first call and kept for the program's life; each pair is a file name and the
// lambda that paints that picture.
const std::vector<std::pair<const char*, Painter>>& Things() {
    static const std::vector<std::pair<const char*, Painter>> things = {
        {"xin", [](QPainter& p) { Heart(p, QPointF(12, 12), 7, QColor(0xE8, 0x2D, 0x55)); }},
        {"mg", [](QPainter& p) {
             p.setPen(QPen(QColor(0x2E, 0x8B, 0x3E), 1.6));
             p.drawLine(QPointF(12, 12), QPointF(11, 23));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0x3F, 0xA3, 0x4D));
             p.drawEllipse(QPointF(8, 18), 2.6, 1.3);
             p.setBrush(QColor(0xD6, 0x1F, 0x45));
             p.drawEllipse(QPointF(12, 8), 6.5, 6);
             p.setPen(QPen(QColor(0x8E, 0x0B, 0x2B), 1));
             p.setBrush(Qt::NoBrush);
             p.drawArc(QRectF(8.5, 4.5, 7, 7), 0, 270 * 16);
             p.drawArc(QRectF(10, 6, 4, 4), 90 * 16, 270 * 16);
         }},
        {"dg", [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xF5, 0xD0, 0x9B));
             p.drawRoundedRect(QRectF(3, 11, 18, 10), 2, 2);
             p.setBrush(QColor(0xFF, 0x8F, 0xB1));
             p.drawRoundedRect(QRectF(3, 11, 18, 4), 2, 2);
             p.setBrush(QColor(0x5B, 0x8D, 0xEF));
             p.drawRect(QRectF(11, 5, 2, 6));
             p.setBrush(QColor(0xFF, 0xB3, 0x00));
             p.drawEllipse(QPointF(12, 3.5), 1.4, 2);
         }},
        {"lw", [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xE8, 0x3A, 0x3A));
             p.drawRect(QRectF(4, 10, 16, 11));
             p.setBrush(QColor(0xFF, 0x5A, 0x5A));
             p.drawRect(QRectF(3, 7, 18, 4));
             p.setBrush(QColor(0xFF, 0xD2, 0x3F));
             p.drawRect(QRectF(11, 7, 2.4, 14));
             p.drawEllipse(QPointF(9, 5.5), 3, 2);
             p.drawEllipse(QPointF(15.4, 5.5), 3, 2);
         }},
        {"xx", [](QPainter& p) { Star(p, QPointF(12, 12.5), 10.5, 4.5, QColor(0xFF, 0xC8, 0x2E)); }},
        {"ty", [](QPainter& p) {
             p.setPen(QPen(QColor(0xFF, 0x9F, 0x1C), 1.6, Qt::SolidLine, Qt::RoundCap));
             // Eight rays every 45 degrees from radius 8 to 11, leaving a 2 px gap to the disc of
             // radius 6.
             for (int i = 0; i < 8; ++i) {
                 const qreal a = M_PI / 4 * i;
                 p.drawLine(QPointF(12 + std::cos(a) * 8, 12 + std::sin(a) * 8),
                            QPointF(12 + std::cos(a) * 11, 12 + std::sin(a) * 11));
             }
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xFF, 0xC3, 0x2E));
             p.drawEllipse(QPointF(12, 12), 6, 6);
         }},
        {"yl", [](QPainter& p) {
             QPainterPath moon;
             moon.addEllipse(QPointF(11, 12), 9, 9);
             QPainterPath bite;
             bite.addEllipse(QPointF(16, 8.5), 8, 8);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xFF, 0xD9, 0x4A));
             // The circle minus an offset circle up and right leaves a crescent along the lower
             // left.
             p.drawPath(moon.subtracted(bite));
             Star(p, QPointF(18.5, 17), 3, 1.3, QColor(0xFF, 0xE6, 0x80));
         }},
        {"kf", [](QPainter& p) {
             p.setPen(QPen(QColor(0x6D, 0x4C, 0x41), 1.6));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(18.5, 13.5), 3, 3);
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             p.drawRoundedRect(QRectF(4, 8, 14, 13), 3, 3);
             p.setBrush(QColor(0x79, 0x4B, 0x2E));
             p.drawRect(QRectF(5, 9, 12, 3));
             p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1.2, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(8, 6), QPointF(9, 2.5));
             p.drawLine(QPointF(13, 6), QPointF(14, 2.5));
         }},
        {"pj", [](QPainter& p) {
             p.setPen(QPen(QColor(0xC7, 0x8A, 0x1E), 1.6));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(15, 10, 5, 7), 2, 2);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xF5, 0xB0, 0x2E));
             p.drawRoundedRect(QRectF(4, 8, 12, 14), 2, 2);
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(7, 8), 3.2, 2.6);
             p.drawEllipse(QPointF(12, 7.5), 3.6, 3);
         }},
        {"sd", [](QPainter& p) {
             QPolygonF bolt;
             bolt << QPointF(14, 1) << QPointF(5, 14) << QPointF(11, 14) << QPointF(9, 23) << QPointF(19, 9)
                  << QPointF(13, 9) << QPointF(16, 1);
             p.setPen(QPen(QColor(0xE0, 0x8E, 0x00), 0.8));
             p.setBrush(QColor(0xFF, 0xD2, 0x1F));
             p.drawPolygon(bolt);
         }},
        {"yy", [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0x7B, 0x4B, 0xE6));
             p.drawEllipse(QPointF(7, 18.5), 3.4, 2.7);
             p.drawEllipse(QPointF(17, 16.5), 3.4, 2.7);
             p.drawRect(QRectF(9.3, 5, 1.6, 13.5));
             p.drawRect(QRectF(19.3, 3, 1.6, 13.5));
             // Joins the two stem tops with a slanted bar.
             p.drawPolygon(QPolygonF() << QPointF(9.3, 5) << QPointF(20.9, 3) << QPointF(20.9, 6.5) << QPointF(9.3, 8.5));
         }},
        {"qq", [](QPainter& p) {
             p.setPen(QPen(QColor(0x99, 0x99, 0x99), 0.8));
             p.drawLine(QPointF(12, 17), QPointF(11, 23.5));
             QRadialGradient g(QPointF(9.5, 6), 10);
             g.setColorAt(0, QColor(0xFF, 0xA0, 0xC0));
             g.setColorAt(1, QColor(0xE9, 0x3E, 0x7B));
             p.setPen(Qt::NoPen);
             p.setBrush(g);
             p.drawEllipse(QPointF(12, 9.5), 7, 8);
             p.drawPolygon(QPolygonF() << QPointF(10.5, 18.5) << QPointF(13.5, 18.5) << QPointF(12, 16.5));
         }},
    };
    return things;
}

// One row per face picture: file name, skin colour, eyes, mouth, extra; built once on first call.
const std::vector<Face>& Faces() {
    static const std::vector<Face> faces = {
        {"wx", kYellow, Eyes::Dots, Mouth::Smile, Extra::None},       {"dx", kYellow, Eyes::Happy, Mouth::Grin, Extra::None},
        {"hx", kYellow, Eyes::Happy, Mouth::Smile, Extra::Blush},     {"se", kYellow, Eyes::Hearts, Mouth::Grin, Extra::None},
        {"dy", kYellow, Eyes::Wink, Mouth::Tongue, Extra::None},      {"ll", kYellow, Eyes::Crying, Mouth::Frown, Extra::None},
        {"fn", kRed, Eyes::Angry, Mouth::Frown, Extra::Steam},        {"jy", kYellow, Eyes::Big, Mouth::Open, Extra::None},
        {"ku", kYellow, Eyes::Shades, Mouth::Smile, Extra::None},     {"tp", kYellow, Eyes::Wink, Mouth::Tongue, Extra::Blush},
        {"kun", kYellow, Eyes::Closed, Mouth::Open, Extra::Zzz},      {"han", kYellow, Eyes::Dots, Mouth::Flat, Extra::Sweat},
        {"ng", kYellow, Eyes::Dots, Mouth::Frown, Extra::None},       {"qs", kYellow, Eyes::Closed, Mouth::Kiss, Extra::Blush},
        {"yw", kYellow, Eyes::Dots, Mouth::Flat, Extra::Question},    {"bz", kYellow, Eyes::Closed, Mouth::Zip, Extra::None},
        {"tu", kGreen, Eyes::Closed, Mouth::Wavy, Extra::None},       {"yun", kYellow, Eyes::Spiral, Mouth::Wavy, Extra::None},
        {"lh", kBlue, Eyes::Big, Mouth::Wavy, Extra::ColdSweat},      {"ka", kYellow, Eyes::Big, Mouth::Smile, Extra::Blush},
    };
    return faces;
}

}  // namespace

bool WriteEmotions(const QString& programDirectory) {
    const QString folder = programDirectory + QStringLiteral("/Emotions/");
    if (!QDir().mkpath(folder)) return false;
    // Faces first, then things; names are read as Latin-1 with .png added.
    for (const Face& f : Faces())
        if (!DrawFace(f).save(folder + QString::fromLatin1(f.file) + QStringLiteral(".png"))) return false;
    for (const auto& [file, paint] : Things()) {
        QImage img = NewImage(kSize, kSize);
        QPainter p(&img);
        Prepare(p);
        paint(p);
        p.end();
        if (!img.save(folder + QString::fromLatin1(file) + QStringLiteral(".png"))) return false;
    }
    return true;
}

}  // namespace zv::chatgen
