// What the legend and the hover readout show of the curves drawn: the current
// recording's channels that hold readings (a layout may switch on a channel no
// model records, whose curve says nothing), the error markers, and the overlays.
#pragma once

#include <vector>

#include "model/logger_clock.h"
#include "model/recording.h"
#include "ui/chart/chart_legend.h"

namespace dl {

class ChartView;

// The current recording's channels drawn that hold readings, in the panel's order.
std::vector<int> readoutChannels(const ChartView& chart, const Recording& current);

// The legend's entries: those channels' curves, one "error reading" entry when
// any error marker is drawn, then the overlays drawn.
std::vector<LegendEntry> chartLegendEntries(const ChartView& chart, const Recording& current, DateOrder dateOrder);

}  // namespace dl
