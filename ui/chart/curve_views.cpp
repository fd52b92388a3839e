/*
 * Picks which of the drawn curves are named to the user. chartLegendEntries builds on
 * readoutChannels, so a channel dropped there is missing from the legend too.
 */
#include "ui/chart/curve_views.h"

#include "views/hover_text.h"
#include "views/panel_layout.h"
#include "views/table_text.h"
#include "ui/chart/chart_view.h"
#include "ui/chart/overlay_views.h"

namespace dl {

std::vector<int> readoutChannels(const ChartView& chart, const Recording& current) {
  std::vector<int> channels;
  for (int ch : kSwitchedChannels)
    if (chart.curve(ch) && channelHoldsReadings(current.model(), ch)) channels.push_back(ch);
  return channels;
}

std::vector<LegendEntry> chartLegendEntries(const ChartView& chart, const Recording& current, DateOrder dateOrder) {
  std::vector<LegendEntry> entries;
  for (int ch : readoutChannels(chart, current))
    entries.push_back({kChannelColour[ch], kCurveLabel[ch], channelUnitText(ch, current.isCelsius())});
  // The markers of all channels share one entry, so the first channel with markers ends the
  // search. Channels without readings are looked at here as well.
  for (int ch : kSwitchedChannels) {
    if (!chart.markers(ch)) continue;
    entries.push_back({kErrorMarkerColour, "error reading", "", Qt::NoPen});
    break;
  }
  const std::vector<LegendEntry> overlays = overlayLegendEntries(chart, dateOrder);
  entries.insert(entries.end(), overlays.begin(), overlays.end());
  return entries;
}

}  // namespace dl
