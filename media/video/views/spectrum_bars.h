#pragma once
// The ten spectrum bars of a video window or pop-up.
#include <QRect>
#include <array>

#include "media/video/spectrum_meter.h"

class QPainter;

namespace zv {

// Bars grow from the bottom of `area`, green to orange with their height.
void DrawSpectrumBars(QPainter& painter, const QRect& area, const std::array<int, SpectrumMeter::kBandCount>& bars);

}  // namespace zv
