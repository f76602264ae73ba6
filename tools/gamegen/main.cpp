// Draws the games panel's pictures that game.dat names by number:
// <program folder>/gameItem/<n>.png, a 40-pixel tile per game.
//   gamegen <program folder>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "tools/skingen/skin_paint.h"

namespace {

// number becomes the file name. top and bottom are the ends of the vertical fill gradient, and
// glyph is the character drawn in white.
struct Tile {
    int number;
    QColor top, bottom;
    QString glyph;
};

QImage DrawTile(const Tile& t) {
    constexpr int kSide = 40;
    QImage image = zv::skingen::NewImage(kSide, kSide);
    QPainter p(&image);
    zv::skingen::Prepare(p);
    // The one-pixel inset keeps the one-pixel outline drawn later from being clipped at the image
    // edge.
    const QRectF r(1, 1, kSide - 2, kSide - 2);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, t.top);
    fill.setColorAt(1, t.bottom);
    QPainterPath shape;
    shape.addRoundedRect(r, 9, 9);
    p.fillPath(shape, fill);
    // A soft shine across the upper half.
    QLinearGradient shine(r.topLeft(), QPointF(r.left(), r.center().y()));
    shine.setColorAt(0, QColor(255, 255, 255, 90));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    QPainterPath upper;
    // The shine shape is inset by 2 on three sides and cut off at half the tile's height, so it
    // covers only the upper half.
    upper.addRoundedRect(r.adjusted(2, 2, -2, -r.height() / 2), 7, 7);
    p.fillPath(upper, shine);
    // The outline uses the bottom colour darkened to 125%, which keeps it visible against the
    // gradient.
    p.setPen(QPen(t.bottom.darker(125), 1));
    p.drawPath(shape);
    // The family is requested by name; QFont substitutes another font when it is not installed.
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(21);
    f.setBold(true);
    p.setFont(f);
    // Drop shadow: the glyph is drawn first in translucent black 1.2 pixels lower, then in white
    // on top.
    p.setPen(QColor(0, 0, 0, 60));
    p.drawText(r.translated(0, 1.2), Qt::AlignCenter, t.glyph);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, t.glyph);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // Created before the argument check, because QFont and text drawing need a GUI application.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gamegen <program folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]) + "/gameItem";
    // The result is not checked here; a folder that cannot be made shows up as a failed save and
    // exit code 1.
    QDir().mkpath(dir);
    const Tile tiles[] = {
        {1, QColor(0xFF, 0x8A, 0x4C), QColor(0xE0, 0x4F, 0x1F), QStringLiteral("斗")},
        {2, QColor(0xD9, 0x4F, 0x4F), QColor(0x9C, 0x23, 0x23), QStringLiteral("棋")},
        {3, QColor(0x3F, 0xB9, 0x7A), QColor(0x1E, 0x84, 0x4F), QStringLiteral("麻")},
        {4, QColor(0x5A, 0xA8, 0xF5), QColor(0x27, 0x6E, 0xD1), QStringLiteral("连")},
        {5, QColor(0x7E, 0x6B, 0xE8), QColor(0x4E, 0x3B, 0xB8), QStringLiteral("五")},
        {6, QColor(0xF5, 0xC2, 0x3D), QColor(0xD4, 0x8D, 0x0C), QStringLiteral("猜")},
    };
    // Each tile is saved as <number>.png. The first failed save ends the program with 1, and
    // earlier tiles stay written.
    for (const Tile& t : tiles)
        if (!DrawTile(t).save(dir + QStringLiteral("/%1.png").arg(t.number))) return 1;
    return 0;
}
