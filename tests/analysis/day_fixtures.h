// Small recordings spread over days, for the daily summaries and the day-by-hour
// grids: records at clock times given as text, gaps and error readings where a
// case needs them.
#pragma once

#include <string>
#include <vector>

#include "analysis/record_range.h"
#include "tests/support/recordings.h"

namespace dl::test {

constexpr int32_t kE04 = 32763;

inline int32_t clockAt(const char* iso) {
  const std::optional<LoggerClock> clock = parseIsoTime(iso);
  return clock ? *clock : 0;
}

// Model 96 (Tair, CO, CO2) in °F, every 30 min where there are records: two on
// 31 January 2024, two on 1 February, none on the 2nd, one on the 3rd; error
// readings in each channel, no CO or CO2 measurement on the 3rd. CO2 is above
// 1000 ppm from 23:30 on the 31st to 00:30 on the 1st, across midnight.
inline Recording monthBoundaryRecording() {
  auto record = [](const char* iso, int32_t tair, int32_t co, int32_t co2) {
    TestRecord r;
    r.clock = clockAt(iso);
    r.readings[AirTemp] = tair;
    r.readings[CarbonMonoxide] = co;
    r.readings[CarbonDioxide] = co2;
    return r;
  };
  return recordingFromRecords(describe(96, 'F', 1800), {
                                                           record("2024-01-31T22:00:00", 700, 5, 900),
                                                           record("2024-01-31T23:30:00", kE04, 7, 1200),
                                                           record("2024-02-01T00:00:00", 720, 9, 1300),
                                                           record("2024-02-01T00:30:00", 740, kE04, 1100),
                                                           record("2024-02-03T12:00:00", 690, kE04, kE04),
                                                       });
}

// Model 98 in °C every `step` seconds from `from`: readings that change from
// record to record, an error reading in Tair every 7th and in CO2 every 5th.
inline Recording steadyRecording(const char* from, int count, int32_t step) {
  Rows rows;
  for (int i = 0; i < count; ++i) {
    const int32_t tair = 650 + (i * 37) % 180, rh = 300 + (i * 13) % 400;
    rows.push_back(
        {i % 7 == 3 ? kE04 : tair, rh, tair - 90 - i % 11, tair - 40, 0, 0, i % 5 == 1 ? kE04 : 420 + (i * 71) % 1300});
  }
  return recordingOf(describe(98, 'C', step), rows, clockAt(from), step);
}

}  // namespace dl::test
