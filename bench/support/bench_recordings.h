// Recordings for the benchmarks (a full logger's 32000 records unless asked for
// more: a year at one minute is 525,600), built as every source builds them.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "model/logger_clock.h"
#include "model/recording.h"
#include "model/units.h"

namespace dl::bench {

// A year of records at one-minute intervals.
constexpr int kYearAtOneMinute = 525600;

// Slowly varying readings of every channel with an error reading now and then:
// what the chart and the window draw.
inline Recording chartRecording(int records = kMaxRecords) {
  LoggerDescription d;
  d.model = 99;
  d.unit = 'C';
  d.sampleInterval = 60;
  d.announcedCount = records;
  RecordingBuilder b(d);
  b.reserve(records);
  for (int i = 0; i < records; ++i) {
    const double t = i / 300.0;
    ChannelReadings r{};
    r[AirTemp] = static_cast<int32_t>(700 + 60 * std::sin(t));
    r[Humidity] = static_cast<int32_t>(450 + 150 * std::sin(t * 0.7));
    r[DewPoint] = static_cast<int32_t>(550 + 50 * std::sin(t * 1.1));
    r[WetBulb] = static_cast<int32_t>(620 + 40 * std::sin(t * 0.9));
    r[CarbonMonoxide] = static_cast<int32_t>(7 + 6 * std::sin(t * 2.0));
    r[CarbonDioxide] = static_cast<int32_t>(900 + 400 * std::sin(t * 0.5));
    r[AirVelocity] = static_cast<int32_t>(25 + 20 * std::sin(t * 1.7));
    if (i % 997 == 13) r[AirTemp] = 32763;
    b.append(764150400 + 60 * i, r);
  }
  return b.finish();
}

// Readings as a logger of `model` records them every `interval` seconds (30 s
// unless told) from 09:00 of `startDate` (year first), dew point and wet bulb
// computed, with error readings in the CO column: what the files and the exports
// read and write.
inline Recording fileRecording(int32_t model = 97, const char* startDate = "2024-03-14", int records = kMaxRecords,
                               int32_t interval = 30) {
  LoggerDescription d;
  d.model = model;
  d.unit = 'C';
  d.id = "BENCH-01";
  d.sampleInterval = interval;
  d.announcedCount = records;
  LoggerClock start = 0;
  parseClockText(startDate, "09:00:00", DateOrder::YearMonthDay, start);
  RecordingBuilder builder(d);
  builder.reserve(records);
  for (int i = 0; i < records; ++i) {
    const int32_t tair = 650 + (i * 7) % 200;  // 65.0 .. 84.9 °F
    const int32_t rh = 300 + (i * 13) % 500;   // 30.0 .. 79.9 %
    const ComputedReadings c = computeDewPointAndWetBulb(tair, rh);
    ChannelReadings r{};
    r[AirTemp] = tair;
    r[Humidity] = rh;
    r[DewPoint] = c.dp;
    r[WetBulb] = c.wbt;
    r[CarbonMonoxide] = i % 97 == 0 ? 32765 : i % 40;
    r[CarbonDioxide] = 400 + i % 1200;
    builder.append(start + i * interval, r);
  }
  return builder.finish();
}

// Records `from` to `from + count - 1` of `history` as one download of logger
// `id`: how a year reaches the archive, a logger's memory at a time.
inline Recording downloadOf(const Recording& history, const std::string& id, int from, int count) {
  LoggerDescription d = history.description();
  d.id = id;
  d.startClock = history.clock(from);
  d.announcedCount = count;
  RecordingBuilder b(d, kMaxRecords);
  for (int i = from; i < from + count; ++i) {
    ChannelReadings r{};
    for (int ch = 0; ch < kChannelCount; ++ch) r[static_cast<std::size_t>(ch)] = history.reading(ch, i);
    b.append(history.clock(i), r);
  }
  return b.finish();
}

}  // namespace dl::bench
