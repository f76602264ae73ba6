#pragma once
// The default deployment's gift and effect pictures.
#include <QColor>
#include <QPainter>
#include <QString>

#include "gift/catalogue/gift_catalogue.h"

namespace zv::giftgen {

// Draws gift `giftId` into `r`; `phase` 0..1 animates its sparkle.
void PaintGift(QPainter& p, const QRectF& r, const GiftEntry& gift, qreal phase);

// items/N.bmp (panel icon), items/N_1.gif (chat picture) and items/N_a.gif
// (large picture) for every catalogue entry.
bool WriteGiftPictures(const QString& programDirectory, const CGiftCatalogue& catalogue);
// swf/1.gif and swf/2.gif, the full-screen effects shipped with the client.
bool WriteEffects(const QString& programDirectory);

}  // namespace zv::giftgen
