/*
 * Draws eight seals into the program directory's Seal folder, each in two forms. One is a 64-pixel
 * bitmap of a tilted stamp with its two-character word split over two lines. The other is an
 * 18-pixel PNG with a solid dot in place of the word. WriteSeals walks kSeals in order, so entry i
 * is written as (i+1).bmp and (i+1)_2.png, and PaintSeal does all the drawing for both sizes
 * inside whatever rectangle it is given.
 */
#include <QDir>
#include <array>

#include "tools/chatgen/chat_pictures.h"
#include "tools/skingen/skin_paint.h"

namespace zv::chatgen {
namespace {

// round selects an ellipse outline; otherwise a rounded rectangle is drawn, its corner radius an
// eighth of the width.
struct Seal {
    const char16_t* word;
    QColor ink;
    bool round;
};

// Seal numbers 1..8 in order.
const std::array<Seal, 8> kSeals{{
    {u"真棒", QColor(0xD9, 0x23, 0x2E), true},
    {u"可爱", QColor(0xE8, 0x4A, 0x8C), false},
    {u"帅哥", QColor(0x25, 0x6B, 0xE8), true},
    {u"美女", QColor(0xC7, 0x2E, 0xA8), false},
    {u"土豪", QColor(0xE0, 0x8E, 0x00), true},
    {u"萌萌", QColor(0xFF, 0x6F, 0x61), false},
    {u"女神", QColor(0x8E, 0x44, 0xAD), true},
    {u"大侠", QColor(0x1E, 0x7B, 0x34), false},
}};

void PaintSeal(QPainter& p, const QRectF& r, const Seal& s, bool withWord) {
    // The pen scales with the seal but never drops below 1: the 56-pixel stamp gets about 3.1 and
    // the 18-pixel one exactly 1. Insetting the body by the pen keeps the stroke inside r.
    const qreal pen = std::max<qreal>(1.0, r.width() / 18);
    const QRectF body = r.adjusted(pen, pen, -pen, -pen);
    p.setPen(QPen(s.ink, pen));
    // The fill is the ink at alpha 28 of 255, which gives only a faint tint behind the outline and
    // word.
    p.setBrush(QColor(s.ink.red(), s.ink.green(), s.ink.blue(), 28));
    if (s.round) p.drawEllipse(body);
    else p.drawRoundedRect(body, r.width() / 8, r.width() / 8);
    // The small form has no room for text, so a filled dot is drawn instead, with radii a quarter
    // of the body's width and height.
    if (!withWord) {
        p.setPen(Qt::NoPen);
        p.setBrush(s.ink);
        p.drawEllipse(body.center(), body.width() / 4, body.height() / 4);
        return;
    }
    p.setPen(s.ink);
    // SkinFont is given 30% of the height, which is 16 for the 56-pixel stamp.
    p.setFont(skingen::SkinFont(static_cast<int>(r.height() * 0.3), true));
    // The first character goes on one line and the rest on the next, centred in the body.
    p.drawText(body, Qt::AlignCenter, QString::fromUtf16(s.word).left(1) + QLatin1Char('\n') +
                                          QString::fromUtf16(s.word).mid(1));
}

}  // namespace

bool WriteSeals(const QString& programDirectory) {
    const QString folder = programDirectory + QStringLiteral("/Seal/");
    if (!QDir().mkpath(folder)) return false;
    for (std::size_t i = 0; i < kSeals.size(); ++i) {
        const QString n = QString::number(i + 1);
        QImage line(64, 64, QImage::Format_RGB32);  // a bitmap has no transparency: the view's background
        line.fill(QColor(0xFA, 0xFA, 0xFA));
        QPainter lp(&line);
        skingen::Prepare(lp);
        // Tilts the stamp 8 degrees. The shift that follows is applied in the tilted coordinates,
        // before the seal is drawn at (6,4).
        lp.rotate(-8);
        lp.translate(-6, 4);
        PaintSeal(lp, QRectF(6, 4, 56, 56), kSeals[i], true);
        lp.end();
        QImage small = skingen::NewImage(18, 18);
        QPainter sp(&small);
        skingen::Prepare(sp);
        PaintSeal(sp, QRectF(0, 0, 18, 18), kSeals[i], false);
        sp.end();
        // Any failed save stops the loop at once, and the files already written stay on disk.
        if (!line.save(folder + n + QStringLiteral(".bmp")) || !small.save(folder + n + QStringLiteral("_2.png")))
            return false;
    }
    return true;
}

}  // namespace zv::chatgen
