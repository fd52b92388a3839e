/*
 * Reads back from the chart which overlay curves exist and turns that into legend entries and
 * input for the hover readout. Both lists go by the graphs drawn, not by an overlay's own shown
 * flag, so an overlay without a single curve is in neither. They describe the chart's last draw
 * and have to be made again after the next one.
 */
#include "ui/chart/overlay_views.h"

#include "views/panel_layout.h"
#include "views/chart_overlays.h"
#include "ui/chart/chart_view.h"

namespace dl {

namespace {

// The legend's line of an overlay: dark grey, since its curves keep the channels' colours.
constexpr uint32_t kOverlayLegendColour = 0x404040;

// The channels of an overlay the chart drew, in the panel's order; empty when none.
std::vector<int> drawnChannels(const ChartView& chart, int overlay) {
  std::vector<int> channels;
  for (int ch : kSwitchedChannels)
    if (chart.overlayCurve(overlay, ch)) channels.push_back(ch);
  return channels;
}

}  // namespace

Qt::PenStyle overlayPenStyle(OverlayLine line) {
  switch (line) {
    case OverlayLine::Dotted: return Qt::DotLine;
    case OverlayLine::DashDot: return Qt::DashDotLine;
    case OverlayLine::DashDotDot: return Qt::DashDotDotLine;
    default: return Qt::DashLine;
  }
}

std::vector<LegendEntry> overlayLegendEntries(const ChartView& chart, DateOrder dateOrder) {
  std::vector<LegendEntry> entries;
  const ChartOverlays* overlays = chart.overlays();
  if (!overlays) return entries;
  for (int i = 0; i < overlays->size(); ++i) {
    // Skipped overlays leave no gap: if only 0 and 2 were drawn, their entries stand at 0 and 1.
    if (drawnChannels(chart, i).empty()) continue;
    LegendEntry entry;
    entry.colour = kOverlayLegendColour;
    entry.name = overlayLabel(overlays->at(i).recording, dateOrder);
    entry.line = overlayPenStyle(overlays->at(i).line);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<HoverOverlay> hoverOverlays(const ChartView& chart) {
  std::vector<HoverOverlay> shown;
  const ChartOverlays* overlays = chart.overlays();
  if (!overlays) return shown;
  for (int i = 0; i < overlays->size(); ++i) {
    std::vector<int> channels = drawnChannels(chart, i);
    if (channels.empty()) continue;
    const Recording& r = overlays->at(i).recording;
    // The pointer leads into the chart's overlays, so the result must not be used once those are
    // replaced or gone.
    shown.push_back({&r, chart.overlayShift(i), std::move(channels), loggerIdText(r)});
  }
  return shown;
}

}  // namespace dl
