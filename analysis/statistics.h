// Statistics of each channel over a stretch of a recording.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/record_range.h"
#include "model/channels.h"
#include "model/recording.h"

namespace dl {

// Mean kinetic temperature's activation energy over the gas constant, in kelvin
// (ΔH = 83.144 kJ/mol).
inline constexpr double kMktActivationKelvin = 10000.0;

// The mean kinetic temperature tells what goods kept in the air were exposed to:
// the air's (and the duct's) temperature has one, dew point and wet bulb do not.
constexpr bool hasMeanKineticTemperature(int channel) { return channel == AirTemp || channel == DuctTemp; }

struct ChannelStatistics {
  int channel = 0;       // Channel
  int measurements = 0;  // readings shown as values
  int errors = 0;        // error readings (shown as E-codes)
  // In the shown unit (shown_values.h); nothing without measurements.
  std::optional<double> min, max, mean;
  int minRecord = -1, maxRecord = -1;  // record index of the first occurrence; -1 without
  std::optional<double> stdev;         // sample deviation (n - 1); nothing below two measurements
  std::optional<double> mkt;           // hasMeanKineticTemperature only, in the shown unit
};

struct RecordingStatistics {
  RecordRange range;                        // the records covered
  std::vector<ChannelStatistics> channels;  // analysedChannels(model) order
};

// Statistics of every analysed channel over `range` (clipped to the recording).
RecordingStatistics computeStatistics(const Recording& recording, RecordRange range);

}  // namespace dl
