/*
 * Renders one SurveyReport as text: a JSON object, CSV rows, or two aligned tables with a legend.
 * Each public function builds its string and returns it whole, leaving the output to the caller.
 * All three walk the result's places in the order they come, so their ranking is kept. A figure
 * that could not be measured travels as an empty optional or a channel marked not present, so that
 * it can be told from a true 0.
 */
#include "app/cli/cli_survey_output.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "analysis/record_range.h"
#include "analysis/statistics_table.h"
#include "analysis/survey_summary.h"
#include "analysis/value_text.h"
#include "app/cli/cli_aligned_table.h"
#include "app/cli/cli_json.h"

namespace dl::cli {

namespace {

double hours(int64_t seconds) { return static_cast<double>(seconds) / 3600.0; }

// A share with nothing to divide by is no value, not 0. The casts come before the division: 3 of
// 12 gives 0.25, where whole numbers would give 0.
std::optional<double> shareOf(int64_t part, int64_t whole) {
  if (whole <= 0) return std::nullopt;
  return static_cast<double>(part) / static_cast<double>(whole);
}

// No decays give no value. The search starts at 1, the most a least-squares R2 can reach, so
// decays of 0.97 and 0.91 give 0.91. A NaN is passed over, since std::min keeps low when the
// comparison fails.
std::optional<double> lowestR2(const PlaceSurvey& p) {
  if (p.decays.empty()) return std::nullopt;
  double low = 1;
  for (const SurveyDecay& d : p.decays) low = std::min(low, d.r2);
  return low;
}

// ---- JSON ----

// {"I": F, "II": F, "III": F, "IV": F}, or null without a measurement.
void appendCategories(JsonObject& o, const char* name, const CategorySeconds& c) {
  std::string& out = o.key(name);
  if (c.measured <= 0) {
    out += "null";
    return;
  }
  JsonObject shares(out, ", ");
  for (int k = 0; k < kIndoorCategoryCount; ++k)
    shares.number(kIndoorCategoryName[k], c.share(static_cast<IndoorCategory>(k)));
  shares.close();
}

// {"CO2": N, "Tair": N, "RH": N}, null for a channel no recording of the place has.
void appendCounts(JsonObject& o, const char* name, const PlaceSurvey& p, bool errors) {
  // A channel that is present but had no errors gives 0, an absent one null, so a reader can tell
  // the two apart.
  JsonObject counts(o.key(name), ", ");
  const std::pair<const char*, const ChannelCount*> channels[] = {
      {"CO2", &p.co2Count}, {"Tair", &p.temperatureCount}, {"RH", &p.humidityCount}};
  for (const auto& [channel, count] : channels) {
    if (count->present)
      counts.integer(channel, errors ? count->errors : count->measurements);
    else
      counts.key(channel) += "null";
  }
  counts.close();
}

void appendTextList(std::string& out, const std::vector<std::string>& texts) {
  out += '[';
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i) out += ", ";
    appendJsonString(out, texts[i]);
  }
  out += ']';
}

// Every key is written whatever was measured, so all places have the same members. Durations turn
// from seconds into hours: 5400 gives 1.5.
void appendPlace(std::string& out, const PlaceSurvey& p, const std::vector<std::string>& files) {
  JsonObject o(out, ", ");
  o.text("place", p.name);
  o.number("occupied_hours", hours(p.occupiedSeconds));
  o.number("measured_hours", hours(p.co2.measured));
  appendCategories(o, "co2_categories", p.co2);
  o.number("hours_above_1000", hours(p.secondsAbove[0]));
  o.number("hours_above_1400", hours(p.secondsAbove[1]));
  o.integer("decays", static_cast<int64_t>(p.decays.size()));
  o.number("median_ach", p.medianAch());
  o.number("min_ach", surveyAchBound(p, false));
  o.number("max_ach", surveyAchBound(p, true));
  o.number("median_r2", p.medianR2());
  o.number("min_r2", lowestR2(p));
  o.number("highest_hourly_mean_ppm", p.highestHourlyMean);
  if (p.highestHourlyMean)
    o.text("highest_hour", isoTimeText(p.highestHourStart));
  else
    o.key("highest_hour") += "null";
  o.integer("occupied_days", p.occupiedDays);
  o.integer("measured_days", p.measuredDays);
  o.integer("days_above_1400", p.daysAbove1400);
  // Taken of the measured days, not the occupied ones: 2 days above out of 8 measured give 0.25
  // even when 10 were occupied.
  o.number("days_above_1400_share", shareOf(p.daysAbove1400, p.measuredDays));
  o.number("temperature_hours", hours(p.temperature.measured));
  o.number("heating_hours", hours(p.heatingSeconds));
  appendCategories(o, "temperature_categories", p.temperature);
  o.number("humidity_hours", hours(p.humidity.measured));
  appendCategories(o, "humidity_categories", p.humidity);
  o.integer("records", p.records);
  appendCounts(o, "measurements", p, false);
  appendCounts(o, "error_readings", p, true);
  o.number("missing_share", p.missingShare());
  appendTextList(o.key("files"), files);
  o.close();
}

}  // namespace

// Needs report.files to hold an entry for each place of the result, in the same order: files[i] is
// read by the place's index without a check.
std::string surveyJson(const SurveyReport& report) {
  const SurveyOptions& options = report.options;
  std::string out;
  JsonObject top(out, ",\n  ");
  // The separator stands between members, so the line break and indent before the first one are
  // added by hand.
  out += "\n  ";
  top.text("from", isoTimeText(static_cast<LoggerClock>(options.from)));
  top.text("to", isoTimeText(static_cast<LoggerClock>(options.to)));
  top.text("schedule", report.scheduleText);
  top.number("outdoor_ppm", options.outdoorPpm);
  std::string& places = top.key("places");
  places += '[';
  // Each place starts on a line of its own, with a comma before all but the first, and the bracket
  // closes on a line below. Without places the array is "[]" with no line break.
  for (std::size_t i = 0; i < report.result.places.size(); ++i) {
    places += i ? ",\n    " : "\n    ";
    appendPlace(places, report.result.places[i], report.files[i]);
  }
  places += report.result.places.empty() ? "]" : "\n  ]";
  std::vector<std::string> skipped, heating;
  for (const DayRange& r : options.skippedDays) skipped.push_back(dayRangeText(r));
  for (const DayRange& r : options.heatingSeasons) heating.push_back(dayRangeText(r));
  appendTextList(top.key("skipped"), skipped);
  appendTextList(top.key("heating"), heating);
  top.number("occupied_hours", hours(report.result.occupiedSeconds));
  // Stands in for a call of top.close(), putting the brace on its own line and a newline at the
  // end.
  out += "\n}\n";
  return out;
}

std::string surveyCsv(const SurveyReport& report, const CsvOptions& csv) {
  const char d = csv.delimiter;
  std::string out;
  bool first = true;
  // out already holds the earlier rows, so its length cannot tell whether a field opens a row;
  // first does, and endRow sets it again.
  auto field = [&](std::string_view text) {
    if (!first) out += d;
    first = false;
    appendCsvField(out, text, d);
  };
  // A missing, infinite or NaN figure becomes an empty field, which still holds its column. The
  // decimal comma goes in before field(), so appendCsvField gets the final text, 0,25 for 0.25,
  // along with the delimiter it might clash with.
  auto number = [&](std::optional<double> v) {
    std::string text = v && std::isfinite(*v) ? shortestNumberText(*v) : std::string();
    if (csv.decimalComma) std::replace(text.begin(), text.end(), '.', ',');
    field(text);
  };
  auto endRow = [&] {
    out += "\r\n";
    first = true;
  };
  for (const char* head : {"Place",
                           "Occupied h",
                           "Measured h",
                           "CO2 I",
                           "CO2 II",
                           "CO2 III",
                           "CO2 IV",
                           "Hours > 1000 ppm",
                           "Hours > 1400 ppm",
                           "Decays",
                           "Median ACH",
                           "Min ACH",
                           "Max ACH",
                           "Median R2",
                           "Highest hourly mean (ppm)",
                           "Highest hour",
                           "Days > 1400 ppm",
                           "Measured days",
                           "Tair I",
                           "Tair II",
                           "Tair III",
                           "Tair IV",
                           "RH I",
                           "RH II",
                           "RH III",
                           "RH IV",
                           "Records",
                           "CO2 errors",
                           "Tair errors",
                           "RH errors",
                           "Missing share"})
    field(head);
  endRow();
  for (const PlaceSurvey& p : report.result.places) {
    field(p.name);
    number(hours(p.occupiedSeconds));
    number(hours(p.co2.measured));
    for (int k = 0; k < kIndoorCategoryCount; ++k) number(p.co2.share(static_cast<IndoorCategory>(k)));
    number(hours(p.secondsAbove[0]));
    number(hours(p.secondsAbove[1]));
    number(static_cast<double>(p.decays.size()));
    number(p.medianAch());
    number(surveyAchBound(p, false));
    number(surveyAchBound(p, true));
    number(p.medianR2());
    number(p.highestHourlyMean);
    field(p.highestHourlyMean ? isoTimeText(p.highestHourStart) : std::string());
    number(p.daysAbove1400);
    number(p.measuredDays);
    for (int k = 0; k < kIndoorCategoryCount; ++k) number(p.temperature.share(static_cast<IndoorCategory>(k)));
    for (int k = 0; k < kIndoorCategoryCount; ++k) number(p.humidity.share(static_cast<IndoorCategory>(k)));
    number(static_cast<double>(p.records));
    for (const ChannelCount* c : {&p.co2Count, &p.temperatureCount, &p.humidityCount})
      number(c->present ? std::optional<double>(static_cast<double>(c->errors)) : std::nullopt);
    number(p.missingShare());
    endRow();
  }
  return out;
}

std::string surveyTable(const SurveyReport& report) {
  const SurveyOptions& options = report.options;
  const SurveyResult& result = report.result;
  std::string out;
  for (const std::string& line : surveyHeadlines(options, report.scheduleText, result)) out += line + '\n';
  out += '\n';

  using C = SurveyColumn;
  const std::vector<SurveyColumn> co2Columns = {C::Place,          C::Co2I,           C::Co2II,
                                                C::Co2III,         C::Co2IV,          C::MeasuredHours,
                                                C::HoursAbove1000, C::HoursAbove1400, C::HighestHourlyMean,
                                                C::DaysAbove1400,  C::Decays,         C::Ach};
  const std::vector<SurveyColumn> climateColumns = {
      C::Place,      C::TemperatureI, C::TemperatureII, C::TemperatureIII, C::TemperatureIV, C::HumidityI,
      C::HumidityII, C::HumidityIII,  C::HumidityIV,    C::Records,        C::Errors,        C::MissingShare};
  // Headings and cells come from the same column list, so a column added to a list or moved within
  // it keeps its heading above its cells.
  auto rowOf = [](const PlaceSurvey& p, const std::vector<SurveyColumn>& columns) {
    std::vector<std::string> row;
    for (SurveyColumn c : columns) row.push_back(surveyCellText(p, c));
    return row;
  };
  TextTable co2, climate;
  for (SurveyColumn c : co2Columns) co2.header.push_back(surveyColumnHeading(c));
  for (SurveyColumn c : climateColumns) climate.header.push_back(surveyColumnHeading(c));
  for (const PlaceSurvey& p : result.places) {
    co2.rows.push_back(rowOf(p, co2Columns));
    climate.rows.push_back(rowOf(p, climateColumns));
  }
  appendAligned(out, co2);
  out += '\n';
  appendAligned(out, climate);
  // The limits are plain text here, not read from the code that sorts records into categories. A
  // change there has to be repeated here and in the method page of the PDF.
  out +=
      "\nShares are of the occupied time with a measurement; each record weighs its logger's interval.\n"
      "Categories of EN 16798-1:2019, Annex B: CO2 above outdoor Table B.12 (I <= 550, II <= 800,\n"
      "III <= 1350 ppm), air temperature standing in for operative temperature Table B.4,\n"
      "relative humidity Table B.13. ACH: median air changes per hour (range) of the CO2 decays\n"
      "after occupied periods.\n";
  return out;
}

}  // namespace dl::cli
