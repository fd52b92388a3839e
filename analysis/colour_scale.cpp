#include "analysis/colour_scale.h"

#include <algorithm>
#include <cmath>

#include "analysis/shown_values.h"
#include "analysis/value_text.h"
#include "model/channels.h"

namespace dl {

namespace {

struct Pair {
  Rgb inner, outer;  // at the band's end nearer the values within the limits, and farther
};

// Colours within the limits, and beyond them going up and going down: a band
// further beyond takes a deeper colour.
constexpr Pair kWithin{{0xed, 0xf8, 0xe9}, {0x74, 0xc4, 0x76}};
constexpr Pair kAbove[] = {
    {{0xff, 0xf3, 0x9c}, {0xfe, 0xc4, 0x4f}},  // yellow
    {{0xfd, 0xae, 0x6b}, {0xe6, 0x55, 0x0d}},  // orange
    {{0xfb, 0x6a, 0x4a}, {0xa5, 0x0f, 0x15}},  // red
    {{0xc9, 0x94, 0xc7}, {0x67, 0x00, 0x3f}},  // purple
};
constexpr Pair kBelow[] = {
    {{0xc6, 0xdb, 0xef}, {0x6b, 0xae, 0xd6}},  // light blue
    {{0x6b, 0xae, 0xd6}, {0x08, 0x30, 0x6b}},  // blue
};
// Without limits: from dark blue through green to yellow.
constexpr Rgb kSequence[] = {
    {0x44, 0x01, 0x54}, {0x3b, 0x52, 0x8b}, {0x21, 0x91, 0x8c}, {0x5e, 0xc9, 0x62}, {0xfd, 0xe7, 0x25}};

// The colours of the k-th band of `count` beyond a limit (k from 1, the farthest
// last): a single band beyond takes the deepest colours.
template <std::size_t N>
Pair beyond(const Pair (&palette)[N], std::size_t k, std::size_t count) {
  const std::size_t deepest = std::min<std::size_t>(N, 3) - 1;
  if (count <= deepest + 1) return palette[deepest - (count - k)];
  return palette[std::min(k - 1, N - 1)];
}

uint8_t mix(uint8_t a, uint8_t b, double t) {
  return static_cast<uint8_t>(std::lround(a + (static_cast<double>(b) - a) * t));
}

bool limitsShapeScale(int channel) { return channel == CarbonDioxide || isTemperatureChannel(channel); }

ColourScale sequenceScale(double lowest, double highest) {
  ColourScale scale;
  // One value alone: one colour, from the middle of the sequence.
  if (!(highest > lowest)) {
    scale.bands.push_back({lowest, lowest, kSequence[2], kSequence[2]});
    return scale;
  }
  constexpr std::size_t bands = std::size(kSequence) - 1;
  for (std::size_t k = 0; k < bands; ++k) {
    const double from = lowest + (highest - lowest) * static_cast<double>(k) / bands;
    const double to = k + 1 == bands ? highest : lowest + (highest - lowest) * static_cast<double>(k + 1) / bands;
    scale.bands.push_back({from, to, kSequence[k], kSequence[k + 1]});
    if (k > 0) scale.edges.push_back({from, false});
  }
  return scale;
}

}  // namespace

std::size_t ColourScale::bandOf(double value) const {
  std::size_t k = 0;
  while (k < edges.size() && (value > edges[k].value || (edges[k].equalIsPast && value == edges[k].value))) ++k;
  return std::min(k, bands.empty() ? 0 : bands.size() - 1);
}

Rgb ColourScale::colourAt(double value) const {
  if (bands.empty()) return kNoRecordColour;
  const ColourBand& band = bands[bandOf(value)];
  const double t = band.to > band.from ? std::clamp((value - band.from) / (band.to - band.from), 0.0, 1.0) : 0.5;
  return {mix(band.fromColour.r, band.toColour.r, t), mix(band.fromColour.g, band.toColour.g, t),
          mix(band.fromColour.b, band.toColour.b, t)};
}

std::vector<LegendStop> ColourScale::legendStops() const {
  std::vector<LegendStop> stops;
  auto add = [&](double value, Rgb colour, bool edge) {
    // Values from the data with the decimals of the readings; the limits as given.
    std::string text = edge ? shortestNumberText(value) : fixedNumberText(value, decimals);
    if (!stops.empty() && stops.back().value == value) text.clear();
    stops.push_back({value, colour, text});
  };
  for (std::size_t k = 0; k < bands.size(); ++k) {
    if (k == 0) add(bands[k].from, bands[k].fromColour, false);
    add(bands[k].to, bands[k].toColour, followsLimits && k + 1 < bands.size());
  }
  // Values that reach no lower than the lowest limit: that limit names the bottom.
  if (followsLimits && stops.size() > 1 && stops[1].value == stops[0].value) {
    stops[1].text = shortestNumberText(stops[1].value);
    stops[0].text.clear();
  }
  return stops;
}

ColourScale heatMapScale(int channel, double lowest, double highest, const std::vector<Limit>& limits) {
  if (highest < lowest) std::swap(lowest, highest);
  struct LimitEdge {
    double value;
    bool below;  // a "<" limit
  };
  std::vector<LimitEdge> limitEdges;
  if (limitsShapeScale(channel))
    for (const Limit& l : limits)
      if (l.channel == channel) limitEdges.push_back({l.value, l.direction == LimitDirection::Below});
  const int decimals = kReadingDivisor[std::clamp(channel, 0, kChannelCount - 1)] == 10 ? 1 : 0;
  if (limitEdges.empty()) {
    ColourScale scale = sequenceScale(lowest, highest);
    scale.decimals = decimals;
    return scale;
  }

  // Lowest first; at one value the "<" edge first, since an equal value is past it.
  std::sort(limitEdges.begin(), limitEdges.end(), [](const LimitEdge& a, const LimitEdge& b) {
    return a.value != b.value ? a.value < b.value : a.below > b.below;
  });
  limitEdges.erase(
      std::unique(limitEdges.begin(), limitEdges.end(),
                  [](const LimitEdge& a, const LimitEdge& b) { return a.value == b.value && a.below == b.below; }),
      limitEdges.end());
  const std::size_t aboveCount = static_cast<std::size_t>(
      std::count_if(limitEdges.begin(), limitEdges.end(), [](const LimitEdge& e) { return !e.below; }));
  const std::size_t belowCount = limitEdges.size() - aboveCount;

  ColourScale scale;
  const std::size_t bands = limitEdges.size() + 1;
  for (std::size_t k = 0; k < bands; ++k) {
    ColourBand band;
    band.from = k == 0 ? std::min(lowest, limitEdges.front().value) : limitEdges[k - 1].value;
    band.to = k + 1 == bands ? std::max(highest, limitEdges.back().value) : limitEdges[k].value;
    // How many "<" limits the band lies under, how many ">" limits it lies over.
    std::size_t under = 0, over = 0;
    for (std::size_t e = 0; e < limitEdges.size(); ++e) {
      if (limitEdges[e].below && e >= k) ++under;
      if (!limitEdges[e].below && e < k) ++over;
    }
    if (over > 0) {
      const Pair p = beyond(kAbove, over, aboveCount);
      band.fromColour = p.inner;
      band.toColour = p.outer;
    } else if (under > 0) {
      const Pair p = beyond(kBelow, under, belowCount);
      band.fromColour = p.outer;
      band.toColour = p.inner;
    } else {
      band.fromColour = kWithin.inner;
      band.toColour = kWithin.outer;
    }
    scale.bands.push_back(band);
  }
  for (const LimitEdge& e : limitEdges) scale.edges.push_back({e.value, e.below});
  scale.followsLimits = true;
  scale.decimals = decimals;
  return scale;
}

}  // namespace dl
