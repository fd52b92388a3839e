// The colours of a heat map: a scale from values to plain RGB colours. CO2 and the
// temperatures follow the limits in force (each stretch between two limit values
// a band of its own colours, changing where a value goes beyond a limit, strictly
// as the limits count it); other channels, and these without limits, run through
// one sequence of colours from the lowest value to the highest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/limits.h"

namespace dl {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Cells without a mean: no record in them, or error readings only.
inline constexpr Rgb kNoRecordColour{0xff, 0xff, 0xff};
inline constexpr Rgb kErrorsOnlyColour{0xa0, 0xa0, 0xa0};

// Values from `from` to `to`, coloured from `fromColour` to `toColour` in between.
struct ColourBand {
  double from = 0, to = 0;
  Rgb fromColour, toColour;
};

// Where one band gives way to the next: a value beyond `value` belongs to the
// next band; one equal to it does when `equalIsPast` (the edge of a "<" limit,
// which an equal value does not go beyond).
struct ColourEdge {
  double value = 0;
  bool equalIsPast = false;
};

// A value to name beside the legend, at a band's end.
struct LegendStop {
  double value = 0;
  Rgb colour;
  // The value; empty where a stop repeats its neighbour (the value the lowest or
  // highest cell reaches is a limit), which names it.
  std::string text;
};

struct ColourScale {
  std::vector<ColourBand> bands;  // from the lowest values to the highest
  std::vector<ColourEdge> edges;  // between the bands: one fewer
  bool followsLimits = false;     // the edges are limit values
  int decimals = 1;               // of the values in the legend that are not limits

  Rgb colourAt(double value) const;
  // The ends of the bands, lowest first: the lowest value, each edge, the highest.
  std::vector<LegendStop> legendStops() const;
  // The band a value falls in.
  std::size_t bandOf(double value) const;
};

// The scale for a channel's values from `lowest` to `highest` (cell means), in the
// shown unit, with the limits in force (those of other channels are passed over).
ColourScale heatMapScale(int channel, double lowest, double highest, const std::vector<Limit>& limits);

}  // namespace dl
