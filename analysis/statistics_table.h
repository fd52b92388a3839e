// The statistics, limits and guideline results as tables of texts for people: the
// command line's aligned table, the report's tables and the window's panel show
// these same texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/daily_summary.h"
#include "analysis/limits.h"
#include "analysis/statistics.h"
#include "analysis/trailing_means.h"
#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl {

struct TextTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // each as long as the header
};

// Channel, unit, measurements, errors, min, at, max, at, mean, stdev, MKT ("-"
// where there is none); times in the date order given.
TextTable statisticsTable(const Recording& recording, const RecordingStatistics& statistics, DateOrder dateOrder);
// Limit, records, time beyond, share, excursions, longest.
TextTable limitsTable(const Recording& recording, const std::vector<LimitResult>& results);
// Guideline (channel, window, value), highest trailing mean, when, exceeded or not.
TextTable guidelinesTable(const Recording& recording, const std::vector<TrailingMeanResult>& results,
                          DateOrder dateOrder);

// A span of time as the tables show it: "0:00:30", "1:05:00", "2 d 03:00:00".
std::string durationText(int64_t seconds);
// A channel's unit for people: "°C", "°F", "%", "ppm", "m/s".
std::string unitTextForPeople(const Recording& recording, int channel);
// A limit for people: "CO2 > 1000 ppm", "Tair < 18.5 °C".
std::string limitTextForPeople(const Recording& recording, const Limit& limit);

// The days one under the other: date (on the day's first row only), channel,
// min, mean, max, measurements, errors, then the time beyond each limit on the
// rows of its channel; "-" where a day has no measurement, "no records" for a
// day without any.
TextTable dailyTable(const Recording& recording, const std::vector<DaySummary>& days, DateOrder dateOrder);

}  // namespace dl
