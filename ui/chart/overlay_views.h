// What the legend and the hover readout show of the recordings the chart drew over
// the current one: the overlays shown, each with the channels drawn and its shift.
#pragma once

#include <vector>

#include "model/logger_clock.h"
#include "ui/chart/chart_legend.h"
#include "ui/chart/hover_readout.h"

namespace dl {

class ChartView;
enum class OverlayLine : int;

// The pen style of an overlay's curves.
Qt::PenStyle overlayPenStyle(OverlayLine line);

// One legend entry per overlay drawn, in a neutral colour and its line style,
// named "ROOM-7 from 2024-03-10 08:00:00".
std::vector<LegendEntry> overlayLegendEntries(const ChartView& chart, DateOrder dateOrder);
// The overlays drawn, as the hover readout reads them.
std::vector<HoverOverlay> hoverOverlays(const ChartView& chart);

}  // namespace dl
