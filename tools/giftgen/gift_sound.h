#pragma once
// The default deployment's gift sounds.
#include <QString>

#include "gift/catalogue/gift_catalogue.h"

namespace zv::giftgen {

// sound/N.wav for every gift shown in the large-gift view: a short chime
// whose key follows the gift number. A sound the deployment already has is kept.
bool WriteGiftSounds(const QString& programDirectory, const CGiftCatalogue& catalogue);

}  // namespace zv::giftgen
