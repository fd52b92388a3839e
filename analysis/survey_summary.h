// The building's summary of a survey for people: its columns, each place's cell
// texts and the values they sort by, and the colours of the categories. The
// command line's table, the PDF and the window show these same texts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/colour_scale.h"
#include "analysis/indoor_categories.h"
#include "analysis/survey.h"

namespace dl {

enum class SurveyColumn {
  Place,
  OccupiedHours,
  Co2I,
  Co2II,
  Co2III,
  Co2IV,
  MeasuredHours,
  HoursAbove1000,
  HoursAbove1400,
  HighestHourlyMean,
  DaysAbove1400,
  Decays,
  Ach,
  TemperatureI,
  TemperatureII,
  TemperatureIII,
  TemperatureIV,
  HumidityI,
  HumidityII,
  HumidityIII,
  HumidityIV,
  Records,
  Errors,
  MissingShare,
};

// The summary table's columns on paper, and in the window with the occupied
// hours and the error readings besides.
const std::vector<SurveyColumn>& surveyPaperColumns();
const std::vector<SurveyColumn>& surveyWindowColumns();

// The column's short heading ("CO2 I %", "II %", "h > 1000") and what it holds, in
// words, for a tooltip.
std::string surveyColumnHeading(SurveyColumn column);
std::string surveyColumnMeaning(SurveyColumn column);

// The place's cell as the tables show it ("-" where there is no figure).
std::string surveyCellText(const PlaceSurvey& place, SurveyColumn column);
// The number the cell shows, to sort by; nothing for the place's name and where
// there is no figure.
std::optional<double> surveyCellValue(const PlaceSurvey& place, SurveyColumn column);

// A share as a percentage with one decimal, "-" for none.
std::string surveyPercentText(std::optional<double> share);
// The median air change rate of the place's decays, with their range when there
// are more than one: "1.20 (0.80-2.10)"; "-" without decays.
std::string surveyAchText(const PlaceSurvey& place);
// The lowest and highest air change rate of the place's decays.
std::optional<double> surveyAchBound(const PlaceSurvey& place, bool highest);

// What a survey is of, a line each: "Survey from ISO to ISO, occupied SCHEDULE: N
// occupied hours; outdoor CO2 N ppm", the dates left out (when there are any) and
// the heating seasons. `scheduleText` as the user gave it.
std::vector<std::string> surveyHeadlines(const SurveyOptions& options, const std::string& scheduleText,
                                         const SurveyResult& result);

// Why a survey has nothing to compute: "the period holds no occupied time under
// "SCHEDULE"" (and "with the dates left out" when there are any); empty when it
// has occupied time.
std::string noOccupiedTime(const SurveyOptions& options, const std::string& scheduleText);

// Category I to IV, from good (green) to bad (red).
inline constexpr std::array<Rgb, kIndoorCategoryCount> kIndoorCategoryColour = {
    Rgb{0x2e, 0x9e, 0x4f}, Rgb{0xa6, 0xd0, 0x5a}, Rgb{0xf2, 0xb1, 0x34}, Rgb{0xd7, 0x30, 0x27}};

}  // namespace dl
