#include "model/recording.h"

#include <algorithm>
#include <utility>

namespace dl {

RecordingBuilder::RecordingBuilder(LoggerDescription description) {
  r_.description_ = std::move(description);
  // Reserve what was announced (never more than a recording can hold), so that a
  // download or a file of 32000 records grows its storage once.
  const auto expected = static_cast<std::size_t>(std::clamp(r_.description_.announcedCount, 0, kMaxRecords));
  r_.clocks_.reserve(expected);
  for (auto& v : r_.readings_) v.reserve(expected);
}

bool RecordingBuilder::append(LoggerClock clock, const ChannelReadings& readings) {
  if (r_.full()) return false;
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
