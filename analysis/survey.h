// A survey of a building: many places (rooms), each measured by one or more
// recordings in sequence (a logger changed, or downloads one after another), over
// one period and only at the times the occupancy schedule says the building is in
// use. For each place, the share of that time in each indoor-environment
// category (see indoor_categories.h), the time of high CO2, the ventilation rates
// of the CO2 decays after each occupied period, and what the figures rest on.
//
// Time weighting: each record stands for its logger's record interval (less where
// the place's next record comes sooner), so places measured at different intervals
// each weigh by their own. A record counts as occupied when its clock time lies in
// a stretch of the schedule (its start included, its end not) on a day of the
// period that is not left out. Where recordings of a place share a clock value, the
// one given later counts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/co2_decay.h"
#include "analysis/indoor_categories.h"
#include "analysis/occupancy_schedule.h"
#include "analysis/survey_period.h"
#include "model/recording.h"

namespace dl {

struct SurveyOptions {
  int64_t from = 0;  // clock value the period starts at (included)
  int64_t to = 0;    // clock value it ends at (excluded)
  OccupancySchedule schedule;
  std::vector<DayRange> skippedDays;     // left out, whatever the schedule says
  std::vector<DayRange> heatingSeasons;  // the rest of the period is the cooling season
  double outdoorPpm = kDefaultOutdoorCo2Ppm;
};

// One place and the recordings that measured it, in the order they were given.
struct SurveyPlace {
  std::string name;
  std::vector<const Recording*> recordings;
};

// CO2 levels the survey counts the time above (ppm, not above the outdoor level).
inline constexpr int32_t kSurveyCo2Levels[2] = {1000, 1400};
// A decay belongs to an occupied period when it starts within this long of the
// period's end, before or after it.
inline constexpr int64_t kDecayNearEndSeconds = 3600;

// Occupied seconds in each category, and the occupied seconds measured at all.
struct CategorySeconds {
  int64_t measured = 0;
  std::array<int64_t, kIndoorCategoryCount> in{};
  // The share of the measured time in a category; nothing without a measurement.
  std::optional<double> share(IndoorCategory c) const;
};

// A measured channel's records in occupied time.
struct ChannelCount {
  bool present = false;  // a recording of the place has the channel
  int64_t measurements = 0;
  int64_t errors = 0;
};

struct SurveyDecay {
  LoggerClock from = 0, to = 0;  // clock values of the fitted stretch
  double airChangesPerHour = 0;
  double r2 = 0;
  int points = 0;
};

struct PlaceSurvey {
  std::string name;
  int64_t occupiedSeconds = 0;  // the schedule's time in the period, measured or not
  int64_t coveredSeconds = 0;   // occupied time of records with a measurement of CO2, Tair or RH
  CategorySeconds co2, temperature, humidity;
  int64_t heatingSeconds = 0;             // occupied time with a temperature measurement in the heating season
  std::array<int64_t, 2> secondsAbove{};  // above each of kSurveyCo2Levels
  // The highest mean CO2 of a clock hour whose occupied time is at least half
  // measured, and the clock value the hour begins at.
  std::optional<double> highestHourlyMean;
  LoggerClock highestHourStart = 0;
  int occupiedDays = 0;   // days of the period with occupied time
  int measuredDays = 0;   // of those, the days with a CO2 measurement in occupied time
  int daysAbove1400 = 0;  // of those, the days on which CO2 went above 1400 ppm
  int64_t records = 0;    // records in occupied time
  ChannelCount co2Count, temperatureCount, humidityCount;
  std::vector<SurveyDecay> decays;  // in time order

  std::optional<double> missingShare() const;  // occupied time without a measurement
  std::optional<double> medianAch() const;
  std::optional<double> medianR2() const;
};

struct SurveyResult {
  int64_t occupiedSeconds = 0;
  // Worst first: by the share of CO2 time in category IV, then III, then by name;
  // places without a CO2 measurement last.
  std::vector<PlaceSurvey> places;
};

// The occupied seconds of the period.
int64_t occupiedSecondsOf(const SurveyOptions& options);
SurveyResult runSurvey(const std::vector<SurveyPlace>& places, const SurveyOptions& options);

}  // namespace dl
