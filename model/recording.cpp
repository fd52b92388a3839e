#include "model/recording.h"

#include <algorithm>
#include <utility>

namespace dl {

RecordingBuilder::RecordingBuilder(LoggerDescription description, int capacity) : capacity_(std::max(capacity, 0)) {
  r_.description_ = std::move(description);
  // What was announced, so that a download or a file of 32000 records grows its
  // storage once; a source that may hold more reserves the rest itself.
  reserve(std::min(r_.description_.announcedCount, kMaxRecords));
}

void RecordingBuilder::reserve(int records) {
  const auto expected = static_cast<std::size_t>(std::clamp(records, 0, capacity_));
  r_.clocks_.reserve(expected);
  for (auto& v : r_.readings_) v.reserve(expected);
}

bool RecordingBuilder::append(LoggerClock clock, const ChannelReadings& readings) {
  if (full()) return false;
  r_.clocks_.push_back(clock);
  for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
    const int32_t v = readings[ch];
    r_.readings_[ch].push_back(v);
    if (!isErrorReading(v)) {
      r_.highest_[ch] = std::max(r_.highest_[ch], v);
      r_.lowest_[ch] = std::min(r_.lowest_[ch], v);
    }
  }
  return true;
}

Recording RecordingBuilder::finish() {
  Recording done = std::move(r_);
  r_ = Recording();
  r_.description_ = done.description_;
  return done;
}

}  // namespace dl
