// The shown readings of one channel as integers in units of 1 / divisor (tenths, or
// whole ppm), for the loops that go through every record: a Celsius recording's
// temperatures are converted through a table over the recording's range of
// readings, built once, instead of once per record.
#pragma once

#include <cstdint>
#include <vector>

#include "model/recording.h"

namespace dl {

class ShownReadings {
 public:
  // Readings spanning more than this convert one by one.
  static constexpr int32_t kMaxTable = 8192;

  ShownReadings(const Recording& recording, int channel);

  // The shown reading of a raw one that is no error reading.
  int32_t at(int32_t raw) const {
    if (!toCelsius_) return raw;
    const uint32_t k = static_cast<uint32_t>(raw - lowest_);
    return k < table_.size() ? table_[k] : convert(raw);
  }

 private:
  static int32_t convert(int32_t raw);

  bool toCelsius_ = false;
  int32_t lowest_ = 0;
  std::vector<int32_t> table_;
};

}  // namespace dl
