/*
 * Turns finished analysis results into tables of text, without working out any statistics itself.
 * Each table function sets the header, then pushes rows whose cells follow the header's order: one
 * row per result, or one per channel of each day in the daily table. The helpers settle units,
 * decimals, times and the mark for a missing figure, so the same value reads alike in each table.
 * A new column needs its header text and its cell at the same position.
 */
#include "analysis/statistics_table.h"

#include <cstdio>

#include "analysis/shown_values.h"
#include "analysis/value_text.h"
#include "model/logger_clock.h"

namespace dl {

namespace {

const char* kNone = "-";

// Unit texts for people: with the degree sign.
std::string unitForPeople(const Recording& recording, int channel) {
  // The literals are split after the degree sign because C and F are hexadecimal digits: written
  // together, they would be read as part of the \xB0 escape.
  if (isTemperatureChannel(channel))
    return recording.isCelsius() ? "\xC2\xB0"
                                   "C"
                                 : "\xC2\xB0"
                                   "F";
  return shownUnitText(recording, channel);
}

// Readings with the decimals the table shows; figures worked out from them with one more.
int readingDecimals(int channel) { return kReadingDivisor[channel] == 10 ? 1 : 0; }

std::string valueOrNone(const std::optional<double>& v, int decimals) {
  return v ? fixedNumberText(*v, decimals) : std::string(kNone);
}

// A record index of -1, the mark for no such record, gives "-", as does one past the recording's
// end, so the clock is read for existing records only.
std::string recordTime(const Recording& recording, int record, DateOrder dateOrder) {
  if (record < 0 || record >= recording.size()) return kNone;
  const ClockText t = formatClockValue(recording.clock(record), dateOrder);
  return std::string(t.date) + " " + t.time;
}

// Picks the largest unit that divides the window evenly: 28800 gives "8 h", 5400 gives "90 min"
// and 45 gives "45 s".
std::string windowText(int32_t seconds) {
  if (seconds % 3600 == 0) return std::to_string(seconds / 3600) + " h";
  if (seconds % 60 == 0) return std::to_string(seconds / 60) + " min";
  return std::to_string(seconds) + " s";
}

}  // namespace

std::string unitTextForPeople(const Recording& recording, int channel) { return unitForPeople(recording, channel); }

// Hours are padded to two digits only after a day count: 7384 gives "2:03:04", and 93784, one day
// more, gives "1 d 02:03:04".
std::string durationText(int64_t seconds) {
  const int64_t days = seconds / 86400, rest = seconds % 86400;
  char buf[48];
  if (days > 0)
    std::snprintf(buf, sizeof buf, "%lld d %02lld:%02lld:%02lld", static_cast<long long>(days),
                  static_cast<long long>(rest / 3600), static_cast<long long>(rest % 3600 / 60),
                  static_cast<long long>(rest % 60));
  else
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest % 3600 / 60), static_cast<long long>(rest % 60));
  return buf;
}

std::string limitTextForPeople(const Recording& recording, const Limit& limit) {
  // The channel is checked before it indexes kChannelName; one out of range shows as "?" and
  // without a unit.
  const bool named = limit.channel >= 0 && limit.channel < kChannelCount;
  return std::string(named ? kChannelName[limit.channel] : "?") +
         (limit.direction == LimitDirection::Above ? " > " : " < ") + shortestNumberText(limit.value) + " " +
         (named ? unitForPeople(recording, limit.channel) : std::string());
}

TextTable statisticsTable(const Recording& recording, const RecordingStatistics& statistics, DateOrder dateOrder) {
  TextTable table;
  table.header = {"Channel", "Unit", "Measurements", "Errors", "Min", "At", "Max", "At", "Mean", "Stdev", "MKT"};
  for (const ChannelStatistics& s : statistics.channels) {
    const int decimals = readingDecimals(s.channel);
    table.rows.push_back({
        kChannelName[s.channel],
        unitForPeople(recording, s.channel),
        std::to_string(s.measurements),
        std::to_string(s.errors),
        valueOrNone(s.min, decimals),
        s.min ? recordTime(recording, s.minRecord, dateOrder) : kNone,
        valueOrNone(s.max, decimals),
        s.max ? recordTime(recording, s.maxRecord, dateOrder) : kNone,
        valueOrNone(s.mean, decimals + 1),
        valueOrNone(s.stdev, decimals + 1),
        valueOrNone(s.mkt, decimals + 1),
    });
  }
  return table;
}

TextTable limitsTable(const Recording& recording, const std::vector<LimitResult>& results) {
  TextTable table;
  table.header = {"Limit", "Records", "Time beyond", "Share", "Excursions", "Longest"};
  for (const LimitResult& r : results)
    table.rows.push_back({
        limitTextForPeople(recording, r.limit),
        std::to_string(r.records),
        durationText(r.seconds),
        fixedNumberText(r.percent, 1) + " %",
        std::to_string(r.excursions),
        durationText(r.longestSeconds),
    });
  return table;
}

TextTable guidelinesTable(const Recording& recording, const std::vector<TrailingMeanResult>& results,
                          DateOrder dateOrder) {
  TextTable table;
  table.header = {"Guideline", "Highest mean", "At", "Exceeded"};
  for (const TrailingMeanResult& r : results) {
    const AveragingGuideline& g = r.guideline;
    const bool named = g.channel >= 0 && g.channel < kChannelCount;
    const std::string unit = named ? unitForPeople(recording, g.channel) : std::string();
    // Without a highest mean, the last three cells all show "-": a plain "no" would claim that the
    // guideline was kept when nothing could be judged.
    table.rows.push_back({
        std::string(named ? kChannelName[g.channel] : "?") + " " + windowText(g.windowSeconds) + " mean, " +
            shortestNumberText(g.value) + " " + unit,
        r.highest ? fixedNumberText(*r.highest, (named ? readingDecimals(g.channel) : 0) + 1) + " " + unit : kNone,
        r.highest ? recordTime(recording, r.atRecord, dateOrder) : kNone,
        r.highest ? (r.exceeded ? "yes" : "no") : kNone,
    });
  }
  return table;
}

TextTable dailyTable(const Recording& recording, const std::vector<DaySummary>& days, DateOrder dateOrder) {
  TextTable t;
  t.header = {"Date", "Channel", "Min", "Mean", "Max", "Measurements", "Errors"};
  // The limit columns come from the first day alone, and the rows below match them to each day's
  // limits by index. Every day must therefore list the same limits in the same order.
  std::vector<Limit> limits;
  if (!days.empty())
    for (const LimitResult& r : days.front().limits) limits.push_back(r.limit);
  for (const Limit& l : limits) t.header.push_back("Beyond " + limitTextForPeople(recording, l));
  for (const DaySummary& day : days) {
    // A day number times 86400 is the clock value of its midnight, of which only the date part is
    // used.
    const std::string date = formatClockValue(static_cast<uint32_t>(day.day) * 86400u, dateOrder).date;
    if (day.records.empty()) {
      // Sized from the header, limit columns included, so that this row is as long as the others.
      std::vector<std::string> row(t.header.size(), "");
      row[0] = date;
      row[1] = "no records";
      t.rows.push_back(std::move(row));
      continue;
    }
    bool first = true;
    for (const DailyChannel& c : day.channels) {
      const int decimals = readingDecimals(c.channel);
      std::vector<std::string> row{
          first ? date : std::string(),
          std::string(kChannelName[c.channel]) + " (" + unitForPeople(recording, c.channel) + ")",
          valueOrNone(c.min, decimals),
          valueOrNone(c.mean, decimals + 1),
          valueOrNone(c.max, decimals),
          std::to_string(c.measurements),
          std::to_string(c.errors)};
      for (std::size_t i = 0; i < limits.size(); ++i) {
        // A limit's time appears only on its own channel's row; the other rows get an empty cell
        // to keep the columns aligned. The size check covers a day that lists fewer limits than
        // the first.
        const bool own = limits[i].channel == c.channel && i < day.limits.size();
        row.push_back(own ? durationText(day.limits[i].seconds) : std::string());
      }
      t.rows.push_back(std::move(row));
      first = false;
    }
  }
  return t;
}

}  // namespace dl
