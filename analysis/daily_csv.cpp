/*
 * Writes daily summaries as CSV text, a header and then one row per day and channel. Each cell
 * goes through one helper, which puts the delimiter before it except at a row's start and hands
 * the text to appendCsvField().
 */
#include "analysis/daily_csv.h"

#include <algorithm>

#include "analysis/clock_days.h"
#include "analysis/shown_values.h"
#include "analysis/value_text.h"

namespace dl {
namespace {

// The limits that concern a channel, by their place in the list given.
bool concerns(const LimitResult& l, int channel) { return l.limit.channel == channel; }

}  // namespace

std::string dailyCsv(const Recording& recording, const std::vector<DaySummary>& days, const std::vector<Limit>& limits,
                     const CsvOptions& csv) {
  const char d = csv.delimiter;
  std::string out;
  auto field = [&](std::string_view text, bool first = false) {
    if (!first) out += d;
    appendCsvField(out, text, d);
  };
  auto number = [&](const std::optional<double>& v) {
    // A missing figure gives an empty field rather than none, so the later columns stay under
    // their headings.
    std::string text = v ? shortestNumberText(*v) : std::string();
    if (csv.decimalComma) std::replace(text.begin(), text.end(), '.', ',');
    field(text);
  };
  field("Date", true);
  for (const char* head : {"Channel", "Unit", "Measurements", "Errors", "Min", "Mean", "Max"}) field(head);
  // These headings come from `limits` but the cells from each day's own results, so the columns
  // agree only when the days were summarised with the same limits in the same order.
  for (const Limit& l : limits) field("Beyond " + limitText(l) + " (s)");
  out += "\r\n";
  for (const DaySummary& day : days) {
    const std::string date = isoDateText(day.day);
    for (const DailyChannel& c : day.channels) {
      field(date, true);
      field(kChannelName[c.channel]);
      field(shownUnitText(recording, c.channel));
      field(std::to_string(c.measurements));
      field(std::to_string(c.errors));
      number(c.min);
      number(c.mean);
      number(c.max);
      // A limit's time in the rows of its own channel; empty in the others.
      for (const LimitResult& l : day.limits) field(concerns(l, c.channel) ? std::to_string(l.seconds) : "");
      out += "\r\n";
    }
  }
  return out;
}

}  // namespace dl
