// The scroll-bar bitmaps (scroll.bmp, scroll2.bmp in the skin folder): sheets
// of 16 x 16 cells, one row per state (normal, hover, pressed, disabled), the
// columns: arrow towards the start, arrow towards the end, track, thumb start
// cap, thumb middle, thumb end cap, thumb grip. scroll.bmp holds the vertical
// pieces, scroll2.bmp the horizontal ones. Bitmaps carry no transparency, so
// every cell is painted on the track colour.
#include "tools/skingen/skin_catalog.h"
#include "tools/skingen/skin_paint.h"

namespace zv::skingen {
namespace {

constexpr int kCell = 16, kColumns = 7, kStates = 4;
const QColor kTrack{0xF1, 0xF4, 0xF9};

QColor ThumbColour(int state) {
    const QColor colours[kStates] = {QColor(0xC3, 0xCD, 0xDB), QColor(0xA7, 0xB5, 0xC9), palette::kBrandLight, QColor(0xDF, 0xE4, 0xEC)};
    return colours[state];
}

// One cell drawn upright (the vertical form); the horizontal sheet turns it.
void PaintCell(QPainter& p, int column, int state) {
    const QColor thumb = ThumbColour(state);
    p.setPen(Qt::NoPen);
    p.setBrush(thumb);
    switch (column) {
    case 0:
    case 1: {
        const qreal tip = column == 0 ? 6 : 10, base = column == 0 ? 10 : 6;
        p.setBrush(state == 0 ? palette::kTextSoft : state == 3 ? palette::kDisabled : palette::kBrand);
        p.drawPolygon(QPolygonF({QPointF(8, tip), QPointF(11.5, base), QPointF(4.5, base)}));
        break;
    }
    case 2:
        break;  // the bare track
    case 3:
        p.drawRoundedRect(QRectF(4, 3, 8, 20), 4, 4);  // runs off the cell's far edge
        break;
    case 4:
        p.drawRect(QRectF(4, 0, 8, kCell));
        break;
    case 5:
        p.drawRoundedRect(QRectF(4, -7, 8, 20), 4, 4);
        break;
    case 6:
        p.drawRect(QRectF(4, 0, 8, kCell));
        p.setBrush(QColor(255, 255, 255, 170));
        for (int y : {5, 8, 11}) p.drawRect(QRectF(6, y, 4, 1));
        break;
    }
}

QImage ScrollSheet(bool horizontal) {
    QImage image(kCell * kColumns, kCell * kStates, QImage::Format_RGB32);
    image.fill(kTrack);
    QPainter p(&image);
    Prepare(p);
    for (int state = 0; state < kStates; ++state) {
        for (int column = 0; column < kColumns; ++column) {
            p.save();
            p.setClipRect(QRect(column * kCell, state * kCell, kCell, kCell));
            p.translate(column * kCell, state * kCell);
            if (horizontal) {
                // Mirror across the diagonal: up becomes left, down becomes right.
                p.setTransform(QTransform(0, 1, 1, 0, 0, 0) * p.transform());
            }
            PaintCell(p, column, state);
            p.restore();
        }
    }
    return image;
}

}  // namespace

void AddScrollBitmaps(SkinCatalog& c) {
    c.AddFile("scroll.bmp", ScrollSheet(false), "BMP");
    c.AddFile("scroll2.bmp", ScrollSheet(true), "BMP");
}

}  // namespace zv::skingen
