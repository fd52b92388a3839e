// Recordings for the file tests, built the way every source builds them.
#pragma once

#include <vector>

#include "model/recording.h"

namespace dl::test {

struct TestRecord {
  int32_t clock = 0;
  ChannelReadings readings{};
};

inline Recording recordingOf(const LoggerDescription& description, const std::vector<TestRecord>& records) {
  RecordingBuilder builder(description);
  for (const TestRecord& r : records) builder.append(r.clock, r.readings);
  return builder.finish();
}

// The same records under another description.
inline Recording withDescription(const Recording& recording, const LoggerDescription& description) {
  RecordingBuilder builder(description);
  for (int i = 0; i < recording.size(); ++i) {
    ChannelReadings readings{};
    for (int ch = 0; ch < kChannelCount; ++ch) readings[static_cast<std::size_t>(ch)] = recording.reading(ch, i);
    builder.append(recording.clock(i), readings);
  }
  return builder.finish();
}

}  // namespace dl::test
