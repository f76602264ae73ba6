#pragma once
// The chat's pictures of the default deployment, each written below the
// program folder; false when a file cannot be written.
#include <QString>

namespace zv::chatgen {

// Emotions/<name>.png, 24 x 24, one per line of Emotions/emotions.conf.
bool WriteEmotions(const QString& programDirectory);
// items/dice/1.png .. 6.png (56 x 56) and items/dice/roll.png, the six faces in a strip.
bool WriteDice(const QString& programDirectory);
// Seal/<n>.bmp (the seal line picture) and Seal/<n>_2.png (beside names), n = 1..8.
bool WriteSeals(const QString& programDirectory);

}  // namespace zv::chatgen
