/*
 * Turns a place's survey figures into table cells, sort values and headline sentences. A column is
 * first tried as one of the three runs of category shares, and only when it is none of them does a
 * switch pick the figure; cell text and sort value both go this way. Figures that may be missing
 * travel as optionals down to the last step, where the text becomes a dash and the sort value
 * stays empty. The survey is only read here, and the column lists and their texts are constants
 * shared by all callers.
 */
#include "analysis/survey_summary.h"

#include <algorithm>

#include "analysis/record_range.h"
#include "analysis/value_text.h"

namespace dl {

namespace {

double hours(int64_t seconds) { return static_cast<double>(seconds) / 3600.0; }

std::optional<double> shareIn(const CategorySeconds& c, int k) { return c.share(static_cast<IndoorCategory>(k)); }

// Adds up error readings by channel, not by record, so a record with errors in two channels can
// count twice and the sum may exceed the place's record count.
int64_t errorsOf(const PlaceSurvey& p) {
  return p.co2Count.errors + p.temperatureCount.errors + p.humidityCount.errors;
}

struct ColumnText {
  SurveyColumn column;
  const char* heading;
  const char* meaning;
};

constexpr ColumnText kColumns[] = {
    {SurveyColumn::Place, "Place", "The place"},
    {SurveyColumn::OccupiedHours, "Occupied h", "Hours of occupied time in the period"},
    {SurveyColumn::Co2I, "CO2 I %", "Share of the measured occupied time in CO2 category I"},
    {SurveyColumn::Co2II, "II %", "Share of the measured occupied time in CO2 category II"},
    {SurveyColumn::Co2III, "III %", "Share of the measured occupied time in CO2 category III"},
    {SurveyColumn::Co2IV, "IV %", "Share of the measured occupied time in CO2 category IV"},
    {SurveyColumn::MeasuredHours, "Measured h", "Hours of occupied time with a CO2 measurement"},
    {SurveyColumn::HoursAbove1000, "h > 1000", "Occupied hours with CO2 above 1000 ppm"},
    {SurveyColumn::HoursAbove1400, "h > 1400", "Occupied hours with CO2 above 1400 ppm"},
    {SurveyColumn::HighestHourlyMean, "Max 1 h ppm", "The highest mean CO2 of a clock hour (ppm)"},
    {SurveyColumn::DaysAbove1400, "Days > 1400", "Days on which CO2 went above 1400 ppm, of the days measured"},
    {SurveyColumn::Decays, "Decays", "CO2 decays found after occupied periods"},
    {SurveyColumn::Ach, "ACH", "Median air changes per hour of the decays (range)"},
    {SurveyColumn::TemperatureI, "Tair I %", "Share of the measured occupied time in temperature category I"},
    {SurveyColumn::TemperatureII, "II %", "Share of the measured occupied time in temperature category II"},
    {SurveyColumn::TemperatureIII, "III %", "Share of the measured occupied time in temperature category III"},
    {SurveyColumn::TemperatureIV, "IV %", "Share of the measured occupied time in temperature category IV"},
    {SurveyColumn::HumidityI, "RH I %", "Share of the measured occupied time in humidity category I"},
    {SurveyColumn::HumidityII, "II %", "Share of the measured occupied time in humidity category II"},
    {SurveyColumn::HumidityIII, "III %", "Share of the measured occupied time in humidity category III"},
    {SurveyColumn::HumidityIV, "IV %", "Share of the measured occupied time in humidity category IV"},
    {SurveyColumn::Records, "Records", "Records in occupied time"},
    {SurveyColumn::Errors, "Errors", "Error readings in occupied time"},
    {SurveyColumn::MissingShare, "Missing %", "Share of the occupied time without any measurement"},
};

const ColumnText& textsOf(SurveyColumn column) {
  for (const ColumnText& c : kColumns)
    if (c.column == column) return c;
  // A column without a row gets the texts of the first row, so the reference returned is valid for
  // whatever value comes in.
  return kColumns[0];
}

// The category of a share column and the figures it is of.
bool categoryOf(const PlaceSurvey& p, SurveyColumn column, const CategorySeconds*& seconds, int& k) {
  const int c = static_cast<int>(column);
  for (const auto& [first, figures] :
       {std::pair{SurveyColumn::Co2I, &p.co2}, std::pair{SurveyColumn::TemperatureI, &p.temperature},
        std::pair{SurveyColumn::HumidityI, &p.humidity}}) {
    const int f = static_cast<int>(first);
    if (c >= f && c < f + kIndoorCategoryCount) {
      seconds = figures;
      k = c - f;
      return true;
    }
  }
  // The outputs are left untouched here, so callers may use them only after a true result.
  return false;
}

}  // namespace

const std::vector<SurveyColumn>& surveyPaperColumns() {
  using C = SurveyColumn;
  // Built on the first call and kept for the life of the program, so callers may hold on to the
  // reference.
  static const std::vector<SurveyColumn> columns = {C::Place,          C::Co2I,           C::Co2II,
                                                    C::Co2III,         C::Co2IV,          C::MeasuredHours,
                                                    C::HoursAbove1000, C::HoursAbove1400, C::HighestHourlyMean,
                                                    C::DaysAbove1400,  C::Decays,         C::Ach,
                                                    C::TemperatureI,   C::TemperatureII,  C::TemperatureIII,
                                                    C::TemperatureIV,  C::HumidityI,      C::HumidityII,
                                                    C::HumidityIII,    C::HumidityIV,     C::Records,
                                                    C::MissingShare};
  return columns;
}

const std::vector<SurveyColumn>& surveyWindowColumns() {
  using C = SurveyColumn;
  static const std::vector<SurveyColumn> columns = {C::Place,
                                                    C::OccupiedHours,
                                                    C::MeasuredHours,
                                                    C::Co2I,
                                                    C::Co2II,
                                                    C::Co2III,
                                                    C::Co2IV,
                                                    C::HoursAbove1000,
                                                    C::HoursAbove1400,
                                                    C::HighestHourlyMean,
                                                    C::DaysAbove1400,
                                                    C::Decays,
                                                    C::Ach,
                                                    C::TemperatureI,
                                                    C::TemperatureII,
                                                    C::TemperatureIII,
                                                    C::TemperatureIV,
                                                    C::HumidityI,
                                                    C::HumidityII,
                                                    C::HumidityIII,
                                                    C::HumidityIV,
                                                    C::Records,
                                                    C::Errors,
                                                    C::MissingShare};
  return columns;
}

std::string surveyColumnHeading(SurveyColumn column) { return textsOf(column).heading; }
std::string surveyColumnMeaning(SurveyColumn column) { return textsOf(column).meaning; }

std::vector<std::string> surveyHeadlines(const SurveyOptions& options, const std::string& scheduleText,
                                         const SurveyResult& result) {
  // The end is shown as it is stored, the first clock value outside the period: a period that
  // covers whole days reads as ending at midnight of the day after its last.
  std::vector<std::string> lines = {"Survey from " + isoTimeText(static_cast<LoggerClock>(options.from)) + " to " +
                                    isoTimeText(static_cast<LoggerClock>(options.to)) + ", occupied " + scheduleText +
                                    ": " + fixedNumberText(hours(result.occupiedSeconds), 1) +
                                    " occupied hours; outdoor CO2 " + shortestNumberText(options.outdoorPpm) + " ppm"};
  if (!options.skippedDays.empty()) {
    std::string line = "Left out:";
    for (const DayRange& r : options.skippedDays) line += " " + dayRangeText(r);
    lines.push_back(line);
  }
  // Unlike the dates left out, this line is written even without a season, because the temperature
  // categories then rest on the cooling season alone and the reader has to know it.
  std::string heating = "Heating season:";
  if (options.heatingSeasons.empty()) heating += " none (all cooling season)";
  for (const DayRange& r : options.heatingSeasons) heating += " " + dayRangeText(r);
  lines.push_back(heating);
  return lines;
}

std::string noOccupiedTime(const SurveyOptions& options, const std::string& scheduleText) {
  // Works from the options alone, without any recording or result, so it can be asked before a
  // survey is run.
  if (occupiedSecondsOf(options) > 0) return {};
  return "the period holds no occupied time under \"" + scheduleText + "\"" +
         (options.skippedDays.empty() ? "" : " with the dates left out");
}

// The share is a fraction of one: 0.256 gives "25.6". The percent sign is left to the column
// heading.
std::string surveyPercentText(std::optional<double> share) { return share ? fixedNumberText(100 * *share, 1) : "-"; }

std::optional<double> surveyAchBound(const PlaceSurvey& p, bool highest) {
  if (p.decays.empty()) return std::nullopt;
  auto byAch = [](const SurveyDecay& a, const SurveyDecay& b) { return a.airChangesPerHour < b.airChangesPerHour; };
  // The iterators may be dereferenced because the empty case has returned above. With a single
  // decay both bounds are that decay's rate.
  return (highest ? *std::max_element(p.decays.begin(), p.decays.end(), byAch)
                  : *std::min_element(p.decays.begin(), p.decays.end(), byAch))
      .airChangesPerHour;
}

std::string surveyAchText(const PlaceSurvey& p) {
  if (p.decays.empty()) return "-";
  // Dereferencing the median relies on medianAch giving a value whenever the place has at least
  // one decay. With just one, the range is dropped, as it would only repeat the median.
  std::string text = fixedNumberText(*p.medianAch(), 2);
  if (p.decays.size() > 1)
    text +=
        " (" + fixedNumberText(*surveyAchBound(p, false), 2) + "-" + fixedNumberText(*surveyAchBound(p, true), 2) + ")";
  return text;
}

std::string surveyCellText(const PlaceSurvey& p, SurveyColumn column) {
  const CategorySeconds* seconds = nullptr;
  int k = 0;
  // Has to come before the switch, which has no cases for the category columns and would give them
  // a dash.
  if (categoryOf(p, column, seconds, k)) return surveyPercentText(shareIn(*seconds, k));
  switch (column) {
    case SurveyColumn::Place: return p.name;
    case SurveyColumn::HighestHourlyMean: return p.highestHourlyMean ? fixedNumberText(*p.highestHourlyMean, 0) : "-";
    // Days above over days measured, as in "3/12"; the sort value of this column is the first
    // number alone, so 3/5 and 3/12 rank as equal.
    case SurveyColumn::DaysAbove1400: return std::to_string(p.daysAbove1400) + "/" + std::to_string(p.measuredDays);
    case SurveyColumn::Decays: return std::to_string(p.decays.size());
    case SurveyColumn::Ach: return surveyAchText(p);
    case SurveyColumn::Records: return std::to_string(p.records);
    case SurveyColumn::Errors: return std::to_string(errorsOf(p));
    case SurveyColumn::MissingShare: return surveyPercentText(p.missingShare());
    // The hour columns take their number from surveyCellValue, so text and sort order cannot drift
    // apart. That function returns a number for all four, and the fallback of 0 is there only to
    // unwrap the optional.
    case SurveyColumn::OccupiedHours:
    case SurveyColumn::MeasuredHours:
    case SurveyColumn::HoursAbove1000:
    case SurveyColumn::HoursAbove1400: return fixedNumberText(surveyCellValue(p, column).value_or(0), 1);
    default: return "-";
  }
}

// Values are not rounded, so two cells with the same text may still sort apart. Shares come back
// as fractions, 0.256 where the cell reads 25.6, which leaves the order within a column unchanged.
std::optional<double> surveyCellValue(const PlaceSurvey& p, SurveyColumn column) {
  const CategorySeconds* seconds = nullptr;
  int k = 0;
  if (categoryOf(p, column, seconds, k)) return shareIn(*seconds, k);
  switch (column) {
    case SurveyColumn::Place: return std::nullopt;
    case SurveyColumn::OccupiedHours: return hours(p.occupiedSeconds);
    // Counts CO2 time only, not coveredSeconds: a place that measured just temperature shows 0.0
    // hours here.
    case SurveyColumn::MeasuredHours: return hours(p.co2.measured);
    // The indexes follow the order of kSurveyCo2Levels, 1000 ppm first and 1400 ppm second; a
    // change there must be matched here and in the headings.
    case SurveyColumn::HoursAbove1000: return hours(p.secondsAbove[0]);
    case SurveyColumn::HoursAbove1400: return hours(p.secondsAbove[1]);
    case SurveyColumn::HighestHourlyMean: return p.highestHourlyMean;
    case SurveyColumn::DaysAbove1400: return p.daysAbove1400;
    case SurveyColumn::Decays: return static_cast<double>(p.decays.size());
    case SurveyColumn::Ach: return p.medianAch();
    case SurveyColumn::Records: return static_cast<double>(p.records);
    case SurveyColumn::Errors: return static_cast<double>(errorsOf(p));
    case SurveyColumn::MissingShare: return p.missingShare();
    default: return std::nullopt;
  }
}

}  // namespace dl
