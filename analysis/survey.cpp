/*
 * Rates each place's air over the occupied time of a period and orders the places from worst to
 * best. For each place, runSurvey has the recordings merged into one list of records in time
 * order, each weighted in seconds, and passed to a PlaceTally, which writes into the PlaceSurvey.
 * DayPlan answers whether a moment is occupied. The tally holds running totals for the current
 * hour and day, so records must arrive in time order and finish() must follow the last. CO2 decays
 * are searched for separately, in each recording as a whole.
 */
#include "analysis/survey.h"

#include <algorithm>

#include "analysis/shown_values.h"
#include "model/units.h"

namespace dl {

// A fraction of the measured time, not of the occupied time: 900 s out of 3600 s measured gives
// 0.25. Nothing measured gives no share rather than a division by zero.
std::optional<double> CategorySeconds::share(IndoorCategory c) const {
  if (measured <= 0) return std::nullopt;
  return static_cast<double>(in[static_cast<std::size_t>(c)]) / static_cast<double>(measured);
}

std::optional<double> PlaceSurvey::missingShare() const {
  if (occupiedSeconds <= 0) return std::nullopt;
  // A record weighs its whole interval, so the last one of a stretch may reach past
  // the stretch's end: covered time can come out a little above occupied time.
  return std::max(0.0, 1.0 - static_cast<double>(coveredSeconds) / static_cast<double>(occupiedSeconds));
}

namespace {

// Takes its own copy because it sorts it. An even count averages the middle two: 1, 2, 4, 8 gives
// 3.
std::optional<double> median(std::vector<double> v) {
  if (v.empty()) return std::nullopt;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

std::optional<double> PlaceSurvey::medianAch() const {
  std::vector<double> v;
  for (const SurveyDecay& d : decays) v.push_back(d.airChangesPerHour);
  return median(v);
}

std::optional<double> PlaceSurvey::medianR2() const {
  std::vector<double> v;
  for (const SurveyDecay& d : decays) v.push_back(d.r2);
  return median(v);
}

namespace {

bool inAny(const std::vector<DayRange>& ranges, uint32_t day) {
  return std::any_of(ranges.begin(), ranges.end(), [&](const DayRange& r) { return r.contains(day); });
}

// What the survey needs to know of one day of the loggers' clock.
struct DayPlan {
  int64_t start = 0;  // clock value of its midnight
  int weekday = 0;
  bool skipped = false;
  bool heating = false;

  DayPlan() = default;
  // Members are initialised in the order they are declared, and weekday is worked out from start,
  // so start must stay declared first.
  DayPlan(uint32_t day, const SurveyOptions& options)
      : start(static_cast<int64_t>(day) * 86400),
        weekday(OccupancySchedule::weekdayOf(static_cast<uint32_t>(start))),
        skipped(inAny(options.skippedDays, day)),
        heating(inAny(options.heatingSeasons, day)) {}

  // Occupied seconds of [from, to) (clock values) within this day and the period.
  int64_t occupiedSeconds(const SurveyOptions& options, int64_t from, int64_t to) const {
    if (skipped) return 0;
    // Clips the span to the period and to this day, then counts from midnight. For 10:00 to 11:00
    // in a period that begins at 10:30 that day, a is 37800 and b is 39600. Whatever passes the
    // check below lies within 0 to 86400, so the casts lose nothing.
    const int64_t a = std::max({from, options.from, start}) - start;
    const int64_t b = std::min({to, options.to, start + 86400}) - start;
    if (b <= a) return 0;
    return options.schedule.occupiedSeconds(weekday, static_cast<int32_t>(a), static_cast<int32_t>(b));
  }
  // The clock value must lie in this plan's day, since the schedule is asked by seconds since its
  // midnight.
  bool occupied(const SurveyOptions& options, int64_t clock) const {
    return !skipped && options.schedule.occupied(weekday, static_cast<int32_t>(clock - start));
  }
};

// A record of one of a place's recordings.
struct PlaceRecord {
  int64_t clock;
  int recording;
  int index;
};

// The place's records in the period, in time order, one per clock value.
std::vector<PlaceRecord> placeRecords(const SurveyPlace& place, const SurveyOptions& options) {
  std::vector<PlaceRecord> records;
  for (std::size_t r = 0; r < place.recordings.size(); ++r) {
    const Recording& rec = *place.recordings[r];
    for (int n = 0; n < rec.size(); ++n) {
      const int64_t clock = rec.clock(n);
      if (clock >= options.from && clock < options.to) records.push_back({clock, static_cast<int>(r), n});
    }
  }
  auto earlier = [](const PlaceRecord& a, const PlaceRecord& b) { return a.clock < b.clock; };
  // The sort has to be stable: records with equal clock values stay in the order their recordings
  // were given, which the choice of the last one below relies on. Records already in order, as
  // from a single recording without clock jumps, skip it.
  if (!std::is_sorted(records.begin(), records.end(), earlier))
    std::stable_sort(records.begin(), records.end(), earlier);
  // Of records at the same clock value, the last given stays.
  std::vector<PlaceRecord> unique;
  unique.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i)
    if (i + 1 == records.size() || records[i + 1].clock != records[i].clock) unique.push_back(records[i]);
  return unique;
}

// Whether a decay starting at `clock` follows an occupied period: it starts within
// kDecayNearEndSeconds of the end of one of the period's occupied stretches.
bool followsOccupiedStretch(const SurveyOptions& options, int64_t clock) {
  // A stretch that ends shortly before or after midnight may belong to the neighbouring day, so
  // each day within reach is tried. The lower bound of 0 keeps a negative day from wrapping around
  // in the cast to uint32_t.
  const int64_t firstDay = std::max<int64_t>(0, (clock - kDecayNearEndSeconds) / 86400);
  const int64_t lastDay = (clock + kDecayNearEndSeconds) / 86400;
  for (int64_t day = firstDay; day <= lastDay; ++day) {
    const DayPlan plan(static_cast<uint32_t>(day), options);
    if (plan.skipped) continue;
    for (const DayStretch& s : options.schedule.stretches(plan.weekday)) {
      // Where the survey's period cuts a stretch short, its people have not left.
      const int64_t end = plan.start + s.to;
      // A stretch that ends exactly when the period does still counts; one that ends exactly at
      // the period's start has no time inside it and does not.
      if (end <= options.from || end > options.to) continue;
      if (clock >= end - kDecayNearEndSeconds && clock <= end + kDecayNearEndSeconds) return true;
    }
  }
  return false;
}

std::vector<SurveyDecay> placeDecays(const SurveyPlace& place, const SurveyOptions& options) {
  std::vector<SurveyDecay> decays;
  for (const Recording* rec : place.recordings) {
    for (const RecordRange& range : findCo2Decays(*rec, options.outdoorPpm)) {
      const int64_t start = rec->clock(range.first);
      if (start < options.from || start >= options.to || !followsOccupiedStretch(options, start)) continue;
      // Recordings of a place that overlap find the same decay twice.
      const bool known = std::any_of(decays.begin(), decays.end(),
                                     [&](const SurveyDecay& d) { return start >= d.from && start <= d.to; });
      if (known) continue;
      const std::optional<DecayFit> fit = fitCo2Decay(*rec, range, options.outdoorPpm);
      // Only accepted decays enter the list, so a poor fit in one recording does not keep an
      // overlapping recording from supplying the same decay.
      if (!fit || !fitShowsDecay(*fit)) continue;
      decays.push_back({rec->clock(range.first), rec->clock(range.last), fit->airChangesPerHour, fit->r2, fit->points});
    }
  }
  std::sort(decays.begin(), decays.end(), [](const SurveyDecay& a, const SurveyDecay& b) {
    return static_cast<uint32_t>(a.from) < static_cast<uint32_t>(b.from);
  });
  return decays;
}

// Both totals grow together, so measured stays the sum over the categories and the shares add up
// to 1.
void addTo(CategorySeconds& c, IndoorCategory category, int64_t seconds) {
  c.measured += seconds;
  c.in[static_cast<std::size_t>(category)] += seconds;
}

// Goes through a place's records in time order, hour by hour and day by day.
class PlaceTally {
 public:
  // Keeps references to both arguments, which must outlive the tally; the results are complete
  // only after finish().
  PlaceTally(const SurveyOptions& options, PlaceSurvey& out) : options_(options), out_(out) {}

  // Expects clock values that never go back; seconds is the time the record stands for, and it is
  // the weight of everything added up below.
  void take(const Recording& rec, int n, int64_t clock, int64_t seconds) {
    const uint32_t day = clockDay(static_cast<LoggerClock>(clock));
    // day_ starts at a value no real day reaches, so the first record also comes through here;
    // endDay() then finds empty totals and adds nothing. The old day must be closed before its
    // flags serve the new one.
    if (day != day_) {
      endDay();
      plan_ = DayPlan(day, options_);
      day_ = day;
    }
    // Occupancy is judged at the record's own clock value, and the record then counts with its
    // full weight or not at all.
    if (!plan_.occupied(options_, clock)) return;
    const int64_t hour = clock / 3600;
    if (hour != hour_) {
      endHour();
      hour_ = hour;
    }
    ++out_.records;
    // Set by any channel with a valid reading, so that covered time grows once per record, however
    // many channels were measured.
    bool measured = false;
    const int32_t model = rec.model();
    if (channelAnalysable(model, CarbonDioxide)) {
      const int32_t raw = rec.reading(CarbonDioxide, n);
      out_.co2Count.present = true;
      if (isErrorReading(raw)) {
        ++out_.co2Count.errors;
      } else {
        measured = true;
        ++out_.co2Count.measurements;
        addTo(out_.co2, co2Category(raw, options_.outdoorPpm), seconds);
        // The levels are tested independently: a reading above both adds its time to both, and one
        // exactly on a level does not count as above it.
        for (std::size_t k = 0; k < 2; ++k)
          if (raw > kSurveyCo2Levels[k]) out_.secondsAbove[k] += seconds;
        dayMeasured_ = true;
        dayAbove1400_ = dayAbove1400_ || raw > 1400;
        // Summed for a mean weighted by time: 600 ppm for 60 s and 900 ppm for 120 s give 144000 /
        // 180 = 800 ppm.
        hourPpmSeconds_ += static_cast<double>(raw) * static_cast<double>(seconds);
        hourSeconds_ += seconds;
      }
    }
    if (channelAnalysable(model, AirTemp)) {
      const int32_t raw = rec.reading(AirTemp, n);
      out_.temperatureCount.present = true;
      if (isErrorReading(raw)) {
        ++out_.temperatureCount.errors;
      } else {
        measured = true;
        ++out_.temperatureCount.measurements;
        // Readings are tenths of a degree Fahrenheit whatever unit the logger shows.
        addTo(out_.temperature, temperatureCategory(fahrenheitReadingToCelsius(raw), plan_.heating), seconds);
        // Counts only time with a valid temperature, so it is a part of temperature.measured.
        if (plan_.heating) out_.heatingSeconds += seconds;
      }
    }
    if (channelAnalysable(model, Humidity)) {
      const int32_t raw = rec.reading(Humidity, n);
      out_.humidityCount.present = true;
      if (isErrorReading(raw)) {
        ++out_.humidityCount.errors;
      } else {
        measured = true;
        ++out_.humidityCount.measurements;
        addTo(out_.humidity, humidityCategory(raw), seconds);
      }
    }
    if (measured) out_.coveredSeconds += seconds;
  }

  void finish() { endDay(); }

 private:
  void endHour() {
    if (hourSeconds_ > 0) {
      const int64_t start = hour_ * 3600;
      const int64_t occupied = DayPlan(clockDay(static_cast<int32_t>(static_cast<uint32_t>(start))), options_)
                                   .occupiedSeconds(options_, start, start + 3600);
      const double mean = hourPpmSeconds_ / static_cast<double>(hourSeconds_);
      // An hour competes only if measurements cover at least half of its occupied time: 1800 s of
      // a fully occupied hour, 600 s where 1200 s are occupied. This keeps a few stray records
      // from setting the highest mean. Of equal means, the earlier hour stays.
      if (2 * hourSeconds_ >= occupied && (!out_.highestHourlyMean || mean > *out_.highestHourlyMean)) {
        out_.highestHourlyMean = mean;
        out_.highestHourStart = static_cast<LoggerClock>(start);
      }
    }
    hourPpmSeconds_ = 0;
    hourSeconds_ = 0;
    hour_ = -1;
  }
  // Closes the hour as well, since no hour runs past midnight. All totals are reset, so a second
  // call in a row changes nothing.
  void endDay() {
    endHour();
    if (dayMeasured_) ++out_.measuredDays;
    if (dayAbove1400_) ++out_.daysAbove1400;
    dayMeasured_ = dayAbove1400_ = false;
  }

  const SurveyOptions& options_;
  PlaceSurvey& out_;
  DayPlan plan_;
  uint32_t day_ = UINT32_MAX;  // the day plan_ is of; none yet
  int64_t hour_ = -1;
  double hourPpmSeconds_ = 0;
  int64_t hourSeconds_ = 0;
  bool dayMeasured_ = false;
  bool dayAbove1400_ = false;
};

PlaceSurvey surveyPlace(const SurveyPlace& place, const SurveyOptions& options) {
  PlaceSurvey out;
  out.name = place.name;
  out.occupiedSeconds = occupiedSecondsOf(options);
  // Counts days from the schedule alone, whether or not they have records. The period's end is
  // exclusive, hence the - 1: from 0 to 172800 covers days 0 and 1, not day 2. An empty period
  // runs no pass.
  for (int64_t day = options.from / 86400; options.to > options.from && day <= (options.to - 1) / 86400; ++day)
    if (DayPlan(static_cast<uint32_t>(day), options).occupiedSeconds(options, options.from, options.to) > 0)
      ++out.occupiedDays;

  const std::vector<PlaceRecord> records = placeRecords(place, options);
  PlaceTally tally(options, out);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const PlaceRecord& r = records[i];
    const Recording& rec = *place.recordings[static_cast<std::size_t>(r.recording)];
    // A record stands for its sampling interval, at least 1 s, but no longer than until the next
    // record. With a 60 s interval, a next record after 20 s gives 20, while one after 600 s gives
    // 60, so the gap stays uncovered.
    int64_t seconds = std::max<int32_t>(1, rec.description().sampleInterval);
    if (i + 1 < records.size()) seconds = std::min(seconds, records[i + 1].clock - r.clock);
    tally.take(rec, r.index, r.clock, seconds);
  }
  // Without this the last hour and day would be missing, as they are otherwise closed only by a
  // later record.
  tally.finish();
  out.decays = placeDecays(place, options);
  return out;
}

}  // namespace

int64_t occupiedSecondsOf(const SurveyOptions& options) {
  int64_t seconds = 0;
  for (int64_t day = options.from / 86400; options.to > options.from && day <= (options.to - 1) / 86400; ++day)
    seconds += DayPlan(static_cast<uint32_t>(day), options).occupiedSeconds(options, options.from, options.to);
  return seconds;
}

SurveyResult runSurvey(const std::vector<SurveyPlace>& places, const SurveyOptions& options) {
  SurveyResult result;
  result.occupiedSeconds = occupiedSecondsOf(options);
  for (const SurveyPlace& place : places) result.places.push_back(surveyPlace(place, options));
  // Places with measured CO2 come before those without. Among them the larger share of time in
  // category IV goes first, 0.10 before 0.05, then the larger share in III; the name settles what
  // is left.
  auto worse = [](const PlaceSurvey& a, const PlaceSurvey& b) {
    const std::optional<double> a4 = a.co2.share(IndoorCategory::IV), b4 = b.co2.share(IndoorCategory::IV);
    if (a4.has_value() != b4.has_value()) return a4.has_value();
    if (a4 && *a4 != *b4) return *a4 > *b4;
    const std::optional<double> a3 = a.co2.share(IndoorCategory::III), b3 = b.co2.share(IndoorCategory::III);
    if (a3 && b3 && *a3 != *b3) return *a3 > *b3;
    return a.name < b.name;
  };
  std::stable_sort(result.places.begin(), result.places.end(), worse);
  return result;
}

}  // namespace dl
