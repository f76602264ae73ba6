/*
 * Paints the chat's dice and saves them under items/dice in the program directory: six single
 * faces 56 px square and roll.png, six dice side by side in a strip. PaintDie draws one shaded,
 * rounded die centred in a rectangle and turned by a tilt, with pips taken from kPips. WriteDice
 * paints the strip first, then each face, and returns false at the first folder or save failure.
 */
#include <QDir>
#include <array>

#include "tools/chatgen/chat_pictures.h"
#include "tools/skingen/skin_paint.h"

namespace zv::chatgen {
namespace {

constexpr int kDie = 56;

// Pip positions on a 3 x 3 grid, per face.
constexpr std::array<std::array<bool, 9>, 6> kPips{{
    {0, 0, 0, 0, 1, 0, 0, 0, 0},
    {1, 0, 0, 0, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 1, 0, 0, 0, 1},
    {1, 0, 1, 0, 0, 0, 1, 0, 1},
    {1, 0, 1, 0, 1, 0, 1, 0, 1},
    {1, 0, 1, 1, 0, 1, 1, 0, 1},
}};

// Pips sit on a 3 x 3 grid: index i gives column i % 3 - 1 and row i / 3 - 1 times step; a 56 px
// die has a 50 px body, so step is about 13.9 px from the centre.
void PaintDie(QPainter& p, const QRectF& r, int face, qreal tilt) {
    p.save();
    p.translate(r.center());
    p.rotate(tilt);
    const QRectF body(-r.width() / 2 + 3, -r.height() / 2 + 3, r.width() - 6, r.height() - 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(body.translated(1.5, 2), 9, 9);
    QLinearGradient shade(body.topLeft(), body.bottomRight());
    shade.setColorAt(0, Qt::white);
    shade.setColorAt(1, QColor(0xE4, 0xE8, 0xF0));
    p.setPen(QPen(QColor(0xB8, 0xC0, 0xCC), 1.2));
    p.setBrush(shade);
    p.drawRoundedRect(body, 9, 9);
    const QColor pip = face == 1 || face == 4 ? QColor(0xD9, 0x23, 0x2E) : QColor(0x22, 0x2B, 0x38);
    const qreal step = body.width() / 3.6;
    const qreal radius = face == 1 ? 6.5 : 4.3;
    p.setPen(Qt::NoPen);
    p.setBrush(pip);
    for (int i = 0; i < 9; ++i) {
        if (!kPips[face - 1][i]) continue;
        p.drawEllipse(QPointF((i % 3 - 1) * step, (i / 3 - 1) * step), radius, radius);
    }
    p.restore();
}

}  // namespace

bool WriteDice(const QString& programDirectory) {
    const QString folder = programDirectory + QStringLiteral("/items/dice/");
    if (!QDir().mkpath(folder)) return false;
    QImage strip = skingen::NewImage(kDie * 6, kDie);
    QPainter sp(&strip);
    skingen::Prepare(sp);
    // The strip flicks by while a die tumbles: faces in a shuffled order, turned a little.
    constexpr std::array<int, 6> kOrder{3, 6, 2, 5, 1, 4};
    // Tilts run -30, -17, -4, 9, 22 and 35 degrees; each slot is inset 5 px on every side.
    for (int i = 0; i < 6; ++i) PaintDie(sp, QRectF(i * kDie + 5, 5, kDie - 10, kDie - 10), kOrder[i], i * 13.0 - 30);
    sp.end();
    if (!strip.save(folder + QStringLiteral("roll.png"))) return false;
    for (int face = 1; face <= 6; ++face) {
        QImage img = skingen::NewImage(kDie, kDie);
        QPainter p(&img);
        skingen::Prepare(p);
        PaintDie(p, QRectF(0, 0, kDie, kDie), face, 0);
        p.end();
        if (!img.save(folder + QString::number(face) + QStringLiteral(".png"))) return false;
    }
    return true;
}

}  // namespace zv::chatgen
