#include "report/report_chart.h"

#include <algorithm>

#include "ui/analysis/limit_drawing.h"
#include "analysis/limit_set.h"
#include "analysis/records_in_view.h"
#include "views/hover_text.h"
#include "views/panel_layout.h"
#include "ui/chart/chart_legend.h"
#include "ui/chart/chart_view.h"

namespace dl {
namespace {

// The chart's size before it is drawn at the page's: it lays itself out at this
// size first.
constexpr int kInitialWidth = 900;
constexpr int kInitialHeight = 500;

// The channels the window switches on for the model, but on paper only those the
// model records: no model records velocity, whose curve would be a flat line.
ChannelSwitches modelChannels(int32_t model) {
  const PanelLayout layout = panelLayoutFor(model);
  ChannelSwitches on{};
  for (int ch : kSwitchedChannels)
    on[static_cast<std::size_t>(ch)] = layout.switchOn[static_cast<std::size_t>(ch)] && modelHasChannel(model, ch);
  return on;
}

// Widens the y ranges so that every limit's line lies on the chart: a limit above
// every reading would otherwise not be seen at all.
void takeInLimits(const std::vector<LimitResult>& results, bool celsius, AxisScaling& s) {
  for (const LimitResult& r : results) {
    const int range = channelRange(r.limit.channel);
    // The temperature range is kept in Fahrenheit.
    const bool temperature = range == kRangeTemperature;
    const double v = temperature && celsius ? r.limit.value * 9.0 / 5.0 + 32.0 : r.limit.value;
    const double pad = (s.rangeMax[range] - s.rangeMin[range]) * 0.03;
    s.rangeMin[range] = std::min(s.rangeMin[range], v - pad);
    s.rangeMax[range] = std::max(s.rangeMax[range], v + pad);
  }
}

}  // namespace

ReportChart::ReportChart(const Recording& recording, RecordRange range, const std::vector<LimitResult>& results,
                         int dateOrder)
    : slice_(recordingSlice(recording, range)), dateOrder_(dateOrder), view_(std::make_unique<ChartView>()) {
  ChartView& v = *view_;
  v.resize(kInitialWidth, kInitialHeight);
  v.bind(slice_, scaling_, [this] { return dateOrder_; });
  v.colourAxes();
  v.applyPanelLayout(panelLayoutFor(slice_.model()));
  v.applyUnitLabels(unitLabelsFor(slice_.description().unit));
  const ChannelSwitches on = modelChannels(slice_.model());
  computeChartRanges(slice_, on, scaling_);
  takeInLimits(results, slice_.isCelsius(), scaling_);
  computeChartMaps(scaling_);
  v.redrawCurves(true, true, on);

  std::vector<LegendEntry> entries;
  for (int ch : kSwitchedChannels) {
    if (!v.curve(ch)) continue;
    entries.push_back({kChannelColour[ch], kCurveLabel[ch], channelUnitText(ch, slice_.isCelsius())});
    if (QCPItemText* label = v.curveLabel(ch)) label->setVisible(false);
  }
  showLegend(v, entries);

  if (results.empty()) return;
  std::vector<Limit> limits;
  for (const LimitResult& r : results) limits.push_back(r.limit);
  // The chart owns the drawing.
  auto* drawing = new LimitDrawing(v);
  drawing->show(recording, results, limitBands(limits));
}

ReportChart::~ReportChart() = default;

}  // namespace dl
