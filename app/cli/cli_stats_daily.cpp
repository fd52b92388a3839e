/*
 * Turns a range of a recording's records into one finished string of day-by-day figures. dailyText
 * computes the day summaries first and then hands the same list to one of three writers, so the
 * forms differ in layout but not in what was measured. The JSON and table writers are here, while
 * CSV is passed on to dailyCsv. Nothing is printed and no state is kept between calls.
 */
#include "app/cli/cli_stats_daily.h"

#include <algorithm>

#include "analysis/clock_days.h"
#include "analysis/daily_csv.h"
#include "analysis/daily_summary.h"
#include "analysis/shown_values.h"
#include "analysis/statistics_table.h"
#include "analysis/value_text.h"
#include "app/cli/cli_aligned_table.h"
#include "app/cli/cli_json.h"
#include "model/logger_clock.h"

namespace dl::cli {

namespace {

std::string dailyJson(const Recording& recording, RecordRange range, const std::vector<DaySummary>& days) {
  std::string out;
  JsonObject top(out, ",\n  ");
  // The first member gets its line break here, since the separator given to top only comes between
  // members.
  out += "\n  ";
  appendRecordingMembers(top, recording, range);
  appendJsonList(out, "days", days, [&](JsonObject& o, const DaySummary& day) {
    o.text("date", isoDateText(day.day));
    o.integer("records", day.records.count());
    // key() hands back the string that takes the value, so this object must be closed before o
    // gets its next member.
    JsonObject channels(o.key("channels"));
    for (const DailyChannel& c : day.channels) {
      JsonObject figures(channels.key(kChannelName[c.channel]));
      figures.text("unit", shownUnitText(recording, c.channel));
      figures.integer("measurements", c.measurements);
      figures.integer("errors", c.errors);
      figures.number("min", c.min);
      figures.number("mean", c.mean);
      figures.number("max", c.max);
      figures.close();
    }
    channels.close();
    std::string& limits = o.key("limits");
    limits += '[';
    for (std::size_t i = 0; i < day.limits.size(); ++i) {
      const LimitResult& l = day.limits[i];
      // The comma goes before each entry but the first, so a day without limits gives [].
      if (i) limits += ", ";
      JsonObject limit(limits);
      limit.text("channel", kChannelName[l.limit.channel]);
      limit.text("op", l.limit.direction == LimitDirection::Above ? ">" : "<");
      limit.number("value", l.limit.value);
      limit.integer("records", l.records);
      limit.integer("seconds", l.seconds);
      limit.number("percent", l.percent);
      limit.integer("excursions", l.excursions);
      limit.integer("longest_s", l.longestSeconds);
      limit.close();
    }
    limits += ']';
  });
  // The outer brace is written by hand to stand on a line of its own, where the inner objects use
  // close().
  out += "\n}\n";
  return out;
}

// The lines of a text that ends each with a line end.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    // A last line without a line end runs to the end of the text. Left at npos, end + 1 would wrap
    // to 0 and the loop would start over.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

// The limits that concern a channel, by their place in the list given.
bool concerns(const LimitResult& l, int channel) { return l.limit.channel == channel; }

std::string dailyTable(const Recording& recording, RecordRange range, const std::vector<DaySummary>& days,
                       const std::vector<Limit>& limits, DateOrder dateOrder) {
  // Both ends are read as records, so last is inclusive and the range must hold at least one
  // record.
  const ClockText first = formatClockValue(recording.clock(range.first), dateOrder);
  const ClockText last = formatClockValue(recording.clock(range.last), dateOrder);
  const LoggerDescription& desc = recording.description();
  std::string out = "ID " + desc.id + ", model " + std::to_string(desc.model) + ": " + std::to_string(range.count()) +
                    " records every " + std::to_string(desc.sampleInterval) + " s, " + first.date + " " + first.time +
                    " to " + last.date + " " + last.time + ", " + std::to_string(days.size()) +
                    (days.size() == 1 ? " day" : " days") + "\n\n";
  TextTable table;
  table.header = {"Date", "Channel", "Unit", "Measurements", "Errors", "Min", "Mean", "Max"};
  // One column for each limit. The cells below follow day.limits, so both lists must have the same
  // order and length.
  for (const Limit& l : limits) table.header.push_back(limitTextForPeople(recording, l));
  for (const DaySummary& day : days) {
    const ClockText date = formatClockValue(dayStartClock(day.day), dateOrder);
    // Taken by reference because the date cell compares addresses; a copy would never match the
    // first channel.
    for (const DailyChannel& c : day.channels) {
      // A divisor of 10 gives one decimal for min and max and two for the mean, as in 21.5 and
      // 21.47; other divisors give none and one.
      const int decimals = kReadingDivisor[c.channel] == 10 ? 1 : 0;
      // A figure the day lacks shows as "-", so it can't be mistaken for a measured 0.
      auto value = [&](const std::optional<double>& v, int places) {
        return v ? fixedNumberText(*v, places) : std::string("-");
      };
      // The date on the day's first row only: the days stand apart.
      std::vector<std::string> row = {&c == &day.channels.front() ? std::string(date.date) : std::string(),
                                      kChannelName[c.channel],
                                      unitTextForPeople(recording, c.channel),
                                      std::to_string(c.measurements),
                                      std::to_string(c.errors),
                                      value(c.min, decimals),
                                      value(c.mean, decimals + 1),
                                      value(c.max, decimals)};
      // Limits on other channels still get an empty cell, which keeps later columns under their
      // headers.
      for (const LimitResult& l : day.limits)
        row.push_back(concerns(l, c.channel) ? durationText(l.seconds) : std::string());
      table.rows.push_back(std::move(row));
    }
  }
  std::string aligned;
  appendAligned(aligned, table);
  // Rows that end in empty limit columns end without their blanks.
  for (const std::string& line : splitLines(aligned)) {
    // For an empty or all-blank line the search gives npos, and npos + 1 wraps to 0, so just the
    // line end is written.
    out.append(line, 0, line.find_last_not_of(' ') + 1);
    out += '\n';
  }
  return out;
}

}  // namespace

std::string dailyText(const Recording& recording, RecordRange range, const std::vector<Limit>& limits, DailyForm form,
                      DateOrder dateOrder, const CsvOptions& csv) {
  const std::vector<DaySummary> days = dailySummaries(recording, range, limits);
  switch (form) {
    case DailyForm::Json: return dailyJson(recording, range, days);
    case DailyForm::Csv: return dailyCsv(recording, days, limits, csv);
    // Table leaves the switch for the return below, which also gives the function a result on
    // every path.
    case DailyForm::Table: break;
  }
  return dailyTable(recording, range, days, limits, dateOrder);
}

}  // namespace dl::cli
