#include "analysis/statistics.h"

#include <algorithm>
#include <cmath>

#include "analysis/shown_values.h"
#include "model/units.h"

namespace dl {

namespace {

constexpr double kZeroCelsiusInKelvin = 273.15;
// Channels whose readings span at most this many values are counted value by
// value: one pass over the records, then the figures from the counts.
constexpr int64_t kMaxCountedValues = 8192;

RecordRange clipped(const Recording& recording, RecordRange range) {
  range.first = std::max(range.first, 0);
  range.last = std::min(range.last, recording.size() - 1);
  return range;
}

// A channel's readings as the table shows them, in units of 1 / divisor: the sums
// below stay exact integers.
struct ChannelValues {
  const int32_t* raw;
  bool toCelsius;
  bool celsius;  // the recording's unit, for the kelvin of a temperature
  double divisor;
  int32_t shown(int32_t r) const { return toCelsius ? fahrenheitReadingToCelsius(r) : r; }
  double kelvin(int32_t shownReading) const {
    const double value = shownReading / divisor;
    return (celsius ? value : (value - 32.0) * 5.0 / 9.0) + kZeroCelsiusInKelvin;
  }
};

// What one pass over the records gathers.
struct Tally {
  int measurements = 0;
  int64_t sum = 0, sumOfSquares = 0;
  int32_t lowest = 0, highest = 0;  // shown readings
  int minRecord = -1, maxRecord = -1;
  // Mean kinetic temperature: the sum of exp(-dH/R / T) relative to its largest
  // term exp(topExponent), so that no term underflows; nothing below 0 K.
  bool mktDefined = false;
  double topExponent = 0, termSum = 0;
};

Tally tallyByCounting(const ChannelValues& c, RecordRange range, int32_t lowestRaw, int32_t highestRaw, bool withMkt) {
  Tally t;
  std::vector<int32_t> counts(static_cast<std::size_t>(highestRaw - lowestRaw + 1), 0);
  for (int n = range.first; n <= range.last; ++n) {
    const int32_t r = c.raw[n];
    if (!isErrorReading(r)) ++counts[static_cast<std::size_t>(r - lowestRaw)];
  }
  const int32_t span = static_cast<int32_t>(counts.size());
  int32_t first = 0, last = span - 1;
  while (first < span && counts[static_cast<std::size_t>(first)] == 0) ++first;
  if (first == span) return t;
  while (counts[static_cast<std::size_t>(last)] == 0) --last;
  t.lowest = c.shown(lowestRaw + first);
  t.highest = c.shown(lowestRaw + last);
  for (int32_t k = first; k <= last; ++k) {
    const int64_t count = counts[static_cast<std::size_t>(k)];
    if (count == 0) continue;
    const int64_t v = c.shown(lowestRaw + k);
    t.measurements += static_cast<int>(count);
    t.sum += count * v;
    t.sumOfSquares += count * v * v;
  }
  if (withMkt && c.kelvin(t.lowest) > 0) {
    t.mktDefined = true;
    t.topExponent = -kMktActivationKelvin / c.kelvin(t.highest);
    for (int32_t k = first; k <= last; ++k)
      if (const int32_t count = counts[static_cast<std::size_t>(k)])
        t.termSum += count * std::exp(-kMktActivationKelvin / c.kelvin(c.shown(lowestRaw + k)) - t.topExponent);
  }
  // Several raw readings may show as the extreme: its first record is the first
  // with any of them. Conversion keeps the order, so they lie side by side.
  int32_t minTop = lowestRaw + first, maxBottom = lowestRaw + last;
  while (minTop < lowestRaw + last && c.shown(minTop + 1) == t.lowest) ++minTop;
  while (maxBottom > lowestRaw + first && c.shown(maxBottom - 1) == t.highest) --maxBottom;
  for (int n = range.first; n <= range.last && (t.minRecord < 0 || t.maxRecord < 0); ++n) {
    const int32_t r = c.raw[n];
    if (isErrorReading(r)) continue;
    if (t.minRecord < 0 && r <= minTop) t.minRecord = n;
    if (t.maxRecord < 0 && r >= maxBottom) t.maxRecord = n;
  }
  return t;
}

Tally tallyOneByOne(const ChannelValues& c, RecordRange range, bool withMkt) {
  Tally t;
  for (int n = range.first; n <= range.last; ++n) {
    if (isErrorReading(c.raw[n])) continue;
    const int32_t v = c.shown(c.raw[n]);
    if (t.measurements == 0 || v < t.lowest) {
      t.lowest = v;
      t.minRecord = n;
    }
    if (t.measurements == 0 || v > t.highest) {
      t.highest = v;
      t.maxRecord = n;
    }
    t.sum += v;
    t.sumOfSquares += static_cast<int64_t>(v) * v;
    ++t.measurements;
  }
  if (t.measurements == 0 || !withMkt || !(c.kelvin(t.lowest) > 0)) return t;
  t.mktDefined = true;
  t.topExponent = -kMktActivationKelvin / c.kelvin(t.highest);
  for (int n = range.first; n <= range.last; ++n)
    if (!isErrorReading(c.raw[n]))
      t.termSum += std::exp(-kMktActivationKelvin / c.kelvin(c.shown(c.raw[n])) - t.topExponent);
  return t;
}

ChannelStatistics channelStatistics(const Recording& recording, RecordRange range, int channel) {
  ChannelStatistics s;
  s.channel = channel;
  if (range.empty()) return s;
  const bool temperature = isTemperatureChannel(channel);
  const bool withMkt = hasMeanKineticTemperature(channel);
  const ChannelValues c{recording.channel(channel), temperature && recording.isCelsius(), recording.isCelsius(),
                        static_cast<double>(kReadingDivisor[channel])};
  // The recording's extremes bound the readings of any of its ranges.
  const int32_t lowestRaw = recording.lowest(channel), highestRaw = recording.highest(channel);
  Tally t;
  if (highestRaw >= lowestRaw && static_cast<int64_t>(highestRaw) - lowestRaw < kMaxCountedValues)
    t = tallyByCounting(c, range, lowestRaw, highestRaw, withMkt);
  else if (highestRaw >= lowestRaw)
    t = tallyOneByOne(c, range, withMkt);
  s.measurements = t.measurements;
  s.errors = range.count() - t.measurements;
  if (t.measurements == 0) return s;

  const double n = t.measurements;
  s.min = t.lowest / c.divisor;
  s.max = t.highest / c.divisor;
  s.minRecord = t.minRecord;
  s.maxRecord = t.maxRecord;
  s.mean = static_cast<double>(t.sum) / n / c.divisor;
  if (t.measurements >= 2) {
    // n * sum(x^2) - (sum x)^2 is exact in integers: no cancellation. Its terms
    // pass 64 bits over a year of readings (n^2 times a square of up to 2^30).
    const __int128 spread =
        static_cast<__int128>(t.measurements) * t.sumOfSquares - static_cast<__int128>(t.sum) * t.sum;
    s.stdev = std::sqrt(static_cast<double>(spread) / (n * (n - 1))) / c.divisor;
  }
  if (t.mktDefined) {
    const double mktKelvin = -kMktActivationKelvin / (t.topExponent + std::log(t.termSum / n));
    if (std::isfinite(mktKelvin)) {
      const double mktCelsius = mktKelvin - kZeroCelsiusInKelvin;
      s.mkt = recording.isCelsius() ? mktCelsius : mktCelsius * 9.0 / 5.0 + 32.0;
    }
  }
  return s;
}

}  // namespace

RecordingStatistics computeStatistics(const Recording& recording, RecordRange range) {
  RecordingStatistics statistics;
  statistics.range = clipped(recording, range);
  if (statistics.range.empty()) statistics.range = RecordRange{};
  for (const int channel : analysedChannels(recording.model()))
    statistics.channels.push_back(channelStatistics(recording, statistics.range, channel));
  return statistics;
}

}  // namespace dl
