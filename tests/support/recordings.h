// Recordings for the tests, built the way every source builds them (through
// RecordingBuilder): from rows of raw readings a fixed clock step apart, from one
// channel's readings, or from records given with their clock values.
#pragma once

#include <cstdint>
#include <vector>

#include "model/recording.h"

namespace dl::test {

using Rows = std::vector<std::vector<int32_t>>;

inline LoggerDescription describe(int32_t model, char unit = 'C', int32_t sampleInterval = 60) {
  LoggerDescription d;
  d.model = model;
  d.unit = unit;
  d.sampleInterval = sampleInterval;
  return d;
}

// The records announced are those given unless the description announces some.
inline Recording recordingOf(LoggerDescription d, const Rows& rows, LoggerClock firstClock = 1000000,
                             int32_t step = 60) {
  if (d.announcedCount == 0) d.announcedCount = static_cast<int32_t>(rows.size());
  RecordingBuilder b(d);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ChannelReadings r{};
    for (std::size_t ch = 0; ch < rows[i].size() && ch < r.size(); ++ch) r[ch] = rows[i][ch];
    // Clock values are unsigned seconds; the sum wraps as the logger's does.
    const uint32_t clock = static_cast<uint32_t>(firstClock) + static_cast<uint32_t>(step) * static_cast<uint32_t>(i);
    b.append(static_cast<int32_t>(clock), r);
  }
  return b.finish();
}

// One channel's readings, record after record; every other channel 0.
inline Recording recordingWith(int channel, const std::vector<int32_t>& values, int32_t model = 99, char unit = 'C') {
  Rows rows;
  for (int32_t v : values) {
    std::vector<int32_t> row(static_cast<std::size_t>(channel) + 1, 0);
    row[static_cast<std::size_t>(channel)] = v;
    rows.push_back(row);
  }
  return recordingOf(describe(model, unit), rows);
}

// ---- records with their own clock values ----

struct TestRecord {
  LoggerClock clock = 0;
  ChannelReadings readings{};
};

inline Recording recordingFromRecords(const LoggerDescription& description, const std::vector<TestRecord>& records) {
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
