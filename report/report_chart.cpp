/*
 * Turns a recording, or its daily summaries, into a PaperChart: plain data with axes, series,
 * limits and a legend. Both chart builders first choose the channels, then build an Axes from
 * them, and then add series while the same Axes widens its bounds with each value seen. The axes
 * are copied into the chart at the end, because series and limits move the bounds until then.
 * Series refer to an axis by its position in that list.
 */
#include "report/report_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "analysis/clock_days.h"
#include "analysis/shown_values.h"
#include "analysis/statistics_table.h"
#include "views/panel_layout.h"

namespace dl {
namespace {

// Takes the place of a missing y value, so that x and y keep the same length and a gap stays at
// its own position.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// The quantities a chart on paper has an axis for, in the order the axes stand:
// temperatures on the left, then outwards on the right humidity, CO2 and CO.
enum Quantity { kTemperature, kHumidityQuantity, kCo2Quantity, kCoQuantity, kQuantities };

// Channels without a case here count as temperatures. A negative result means no axis at all, and
// callers must test for it before using it as an index.
int quantityOf(int channel) {
  switch (channel) {
    case Humidity: return kHumidityQuantity;
    case CarbonDioxide: return kCo2Quantity;
    case CarbonMonoxide: return kCoQuantity;
    case AirVelocity: return -1;  // no model records it
    default: return kTemperature;
  }
}

PaperAxis axisOf(int quantity, const Recording& recording) {
  switch (quantity) {
    case kTemperature: return {"Temperature (" + unitTextForPeople(recording, AirTemp) + ")", kLeftAxisColour, true};
    case kHumidityQuantity: return {"Relative humidity (%)", kChannelColour[Humidity], false};
    case kCo2Quantity: return {"CO2 (ppm)", kChannelColour[CarbonDioxide], false};
    // CO is the default, so a quantity added to the enum gets CO's axis until it has a case of its
    // own.
    default: return {"CO (ppm)", kChannelColour[CarbonMonoxide], false};
  }
}

// The channels drawn: those the model records or computes, in the table's order.
std::vector<int> drawnChannels(const Recording& recording) {
  // The filter on quantityOf matters beyond drawing: the Axes constructor uses the quantity of
  // each of these channels as an array index without testing it.
  std::vector<int> out;
  for (const int ch : analysedChannels(recording.model()))
    if (quantityOf(ch) >= 0 && modelHasChannel(recording.model(), ch)) out.push_back(ch);
  return out;
}

// The axes the channels need, and which axis each quantity got.
struct Axes {
  std::vector<PaperAxis> axes;
  // Position of each quantity in axes, -1 where it has none. Temperature and CO2 without humidity
  // or CO give {0, -1, 1, -1}.
  std::array<int, kQuantities> index{-1, -1, -1, -1};
  // Whether a quantity has had a value yet, which tells real bounds from the initial ones.
  std::array<bool, kQuantities> seen{};

  Axes(const Recording& recording, const std::vector<int>& channels) {
    std::array<bool, kQuantities> wanted{};
    for (const int ch : channels) wanted[static_cast<std::size_t>(quantityOf(ch))] = true;
    for (int q = 0; q < kQuantities; ++q) {
      if (!wanted[static_cast<std::size_t>(q)]) continue;
      index[static_cast<std::size_t>(q)] = static_cast<int>(axes.size());
      axes.push_back(axisOf(q, recording));
    }
  }
  int of(int channel) const {
    const int q = quantityOf(channel);
    return q < 0 ? -1 : index[static_cast<std::size_t>(q)];
  }
  // Widens the axis of the channel to take in v.
  void takeIn(int channel, double v) {
    // The first value sets both bounds, so the axis is not stretched to its initial ones: 21 and
    // then 19 give 19 to 21. Channels without an axis and values that are not finite change
    // nothing.
    const int q = quantityOf(channel), a = of(channel);
    if (a < 0 || !std::isfinite(v)) return;
    PaperAxis& axis = axes[static_cast<std::size_t>(a)];
    if (!seen[static_cast<std::size_t>(q)]) {
      axis.lower = axis.upper = v;
      seen[static_cast<std::size_t>(q)] = true;
    }
    axis.lower = std::min(axis.lower, v);
    axis.upper = std::max(axis.upper, v);
  }
};

// Adds one channel over the range, which must already lie inside r. When errors is given it needs
// one entry per record of the range; entries are only ever set, so calls for several channels
// gather into one list.
void addSeriesOf(PaperChart& chart, Axes& axes, const Recording& r, RecordRange range, int channel, double shift,
                 Qt::PenStyle line, std::vector<char>* errors) {
  PaperSeries s;
  s.axis = axes.of(channel);
  s.colour = kChannelColour[channel];
  s.line = line;
  s.x.reserve(static_cast<std::size_t>(range.count()));
  s.y.reserve(static_cast<std::size_t>(range.count()));
  for (int n = range.first; n <= range.last; ++n) {
    const std::optional<double> v = shownValueAt(r, channel, n);
    s.x.push_back(r.clock(n) + shift);
    s.y.push_back(v ? *v : kNoValue);
    if (v)
      axes.takeIn(channel, *v);
    else if (errors)
      (*errors)[static_cast<std::size_t>(n - range.first)] = 1;
  }
  chart.series.push_back(std::move(s));
}

RecordRange clipped(const Recording& recording, RecordRange range) {
  range.first = std::max(range.first, 0);
  range.last = std::min(range.last, recording.size() - 1);
  return range;
}

}  // namespace

std::string paperChannelName(int channel) {
  switch (channel) {
    case AirTemp: return "Air temperature";
    case Humidity: return "Relative humidity";
    case DewPoint: return "Dew point";
    case WetBulb: return "Wet-bulb temperature";
    case CarbonMonoxide: return "CO";
    case CarbonDioxide: return "CO2";
    default: return kChannelName[channel];
  }
}

PaperChart recordsChart(const Recording& recording, RecordRange range, const std::vector<LimitResult>& results,
                        DateOrder dateOrder, const std::vector<ComparedRecording>& compared) {
  PaperChart chart;
  chart.dateOrder = dateOrder;
  range = clipped(recording, range);
  const std::vector<int> channels = drawnChannels(recording);
  Axes axes(recording, channels);
  if (range.empty()) {
    // An empty range still returns its axes, with no series, and the clock is not read at an index
    // outside the recording.
    chart.axes = axes.axes;
    return chart;
  }
  // Each record stands for half an interval to either side of its clock value. At 30 s, a limit
  // exceeded by a single record is marked from 15 s before it to 15 s after, where its bare clock
  // value would have no width.
  const double half = std::max(1, recording.description().sampleInterval) / 2.0;
  chart.xLower = recording.clock(range.first);
  chart.xUpper = recording.clock(range.last);
  // A single record would leave the x axis without width, so it is widened by half an interval
  // each way.
  if (chart.xUpper <= chart.xLower) chart.xLower -= half, chart.xUpper += half;

  // One flag per record, shared by the channels, so a record with several failed readings gets one
  // mark.
  std::vector<char> errors(static_cast<std::size_t>(range.count()), 0);
  for (const int ch : channels) {
    addSeriesOf(chart, axes, recording, range, ch, 0, Qt::SolidLine, &errors);
    chart.legend.push_back({PaperLegendEntry::Line, kChannelColour[ch], Qt::SolidLine, paperChannelName(ch)});
  }
  for (const ComparedRecording& c : compared) {
    if (!c.recording || c.recording->empty()) continue;
    // The stretch of it that lies in the chart's time span.
    RecordRange in{c.recording->size(), -1};
    // The range starts inverted, with first at the size and last at -1, so it stays empty if no
    // shifted clock value falls in the chart's span.
    for (int n = 0; n < c.recording->size(); ++n) {
      const double x = c.recording->clock(n) + c.shift;
      if (x < chart.xLower || x > chart.xUpper) continue;
      in.first = std::min(in.first, n);
      in.last = std::max(in.last, n);
    }
    if (in.empty()) continue;
    // Channels for which the main recording has no axis are left out, since no axis is added for a
    // compared recording. Those drawn still widen the shared axes.
    for (const int ch : drawnChannels(*c.recording))
      if (axes.of(ch) >= 0) addSeriesOf(chart, axes, *c.recording, in, ch, c.shift, c.line, nullptr);
    chart.legend.push_back({PaperLegendEntry::Line, 0x404040, c.line, c.name});
  }
  for (std::size_t i = 0; i < errors.size(); ++i)
    if (errors[i]) chart.errorX.push_back(recording.clock(range.first + static_cast<int>(i)));
  if (!chart.errorX.empty())
    chart.legend.push_back({PaperLegendEntry::ErrorMark, 0xE00000, Qt::SolidLine, "error reading"});

  for (const LimitResult& r : results) {
    const int axis = axes.of(r.limit.channel);
    if (axis < 0) continue;
    PaperLimit l;
    l.axis = axis;
    l.value = r.limit.value;
    l.above = r.limit.direction == LimitDirection::Above;
    l.colour = kChannelColour[r.limit.channel];
    l.label = limitTextForPeople(recording, r.limit);
    for (const RecordRange& run : r.runs)
      if (!run.empty() && run.first >= 0 && run.last < recording.size())
        l.beyond.emplace_back(recording.clock(run.first) - half, recording.clock(run.last) + half);
    // Keeps the limit's line on the axis even if the readings stay away from it: readings of 400
    // to 900 with a limit of 1000 give an upper bound of 1000.
    axes.takeIn(r.limit.channel, r.limit.value);
    chart.limits.push_back(std::move(l));
  }
  chart.axes = axes.axes;
  return chart;
}

PaperChart dailyChart(const Recording& recording, const std::vector<DaySummary>& days, DateOrder dateOrder) {
  PaperChart chart;
  chart.dateOrder = dateOrder;
  const std::vector<int> channels = drawnChannels(recording);
  Axes axes(recording, channels);
  if (days.empty()) {
    chart.axes = axes.axes;
    return chart;
  }
  chart.xLower = dayStartClock(days.front().day);
  // The end is the start of the day after the last one, so the last day has its full width.
  chart.xUpper = dayStartClock(days.back().day + 1);
  for (const int ch : channels) {
    PaperSeries s;
    s.axis = axes.of(ch);
    s.colour = kChannelColour[ch];
    for (const DaySummary& d : days) {
      // Each day's point stands at midday, the middle of the stretch it sums up.
      s.x.push_back(dayStartClock(d.day) + kSecondsPerDay / 2.0);
      const auto it =
          std::find_if(d.channels.begin(), d.channels.end(), [ch](const DailyChannel& c) { return c.channel == ch; });
      // The mean decides for all three figures: when it is present, min and max are read without a
      // test of their own. A day lacking the channel or its mean becomes a gap.
      const bool value = it != d.channels.end() && it->mean;
      s.y.push_back(value ? *it->mean : kNoValue);
      s.low.push_back(value ? *it->min : kNoValue);
      s.high.push_back(value ? *it->max : kNoValue);
      if (value) {
        // The least and the most are enough for the axis, since the mean lies between them.
        axes.takeIn(ch, *it->min);
        axes.takeIn(ch, *it->max);
      }
    }
    chart.series.push_back(std::move(s));
    chart.legend.push_back({PaperLegendEntry::Band, kChannelColour[ch], Qt::SolidLine, paperChannelName(ch)});
  }
  chart.axes = axes.axes;
  return chart;
}

}  // namespace dl
