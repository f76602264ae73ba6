// Room pictures. So far: the tip icon that system lines in the chat views
// show (room/ts.png, addressed by file from HTML).
#include "tools/skingen/skin_catalog.h"
#include "tools/skingen/skin_paint.h"

namespace zv::skingen {

void AddRoomImages(SkinCatalog& c) {
    QImage tip = NewImage(16, 16);
    {
        QPainter p(&tip);
        Prepare(p);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::kOk);
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        PaintIcon(p, QRectF(0, 0, 16, 16), Icon::Info, Qt::white, 1.5);
    }
    c.AddFile("room/ts.png", tip);
}

}  // namespace zv::skingen
