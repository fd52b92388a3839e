// The building the survey benchmarks survey: rooms of a model-98 logger at
// one-minute intervals from Monday 2024-03-04, CO2 rising through each working day
// and falling at night, temperature and humidity wandering, an error reading now
// and then. A room's records come in parts of `days` days, as downloads in turn.
#pragma once

#include <cmath>
#include <string>

#include "model/logger_clock.h"
#include "model/recording.h"
#include "model/units.h"

namespace dl::bench {

inline Recording surveyRoomRecording(int place, int part, int days) {
  const int records = days * 1440;
  LoggerDescription d;
  d.model = 98;
  d.unit = 'C';
  d.id = "ROOM-" + std::to_string(place);
  d.sampleInterval = 60;
  d.announcedCount = records;
  LoggerClock start = 0;
  parseClockText("2024-03-04", "00:00:00", DateOrder::YearMonthDay, start);
  start += part * days * 86400;
  RecordingBuilder builder(d);
  for (int i = 0; i < records; ++i) {
    const int minute = i % 1440;
    const bool occupied = minute >= 8 * 60 && minute < 18 * 60;
    const double excess = occupied ? 200.0 + (place + 1) * 60.0 * (minute - 480) / 600.0
                                   : 50.0 + 900.0 * std::exp(-(minute < 480 ? minute + 360 : minute - 1080) / 60.0);
    const int32_t tair = 680 + (i * 7 + place * 13) % 120;
    const int32_t rh = 250 + (i * 11 + place * 17) % 400;
    const ComputedReadings c = computeDewPointAndWetBulb(tair, rh);
    ChannelReadings r{};
    r[AirTemp] = tair;
    r[Humidity] = rh;
    r[DewPoint] = c.dp;
    r[WetBulb] = c.wbt;
    r[CarbonDioxide] = i % 4999 == 17 ? 32731 : static_cast<int32_t>(420 + excess);
    builder.append(start + i * 60, r);
  }
  return builder.finish();
}

}  // namespace dl::bench
