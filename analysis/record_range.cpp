/*
 * Picks out the records between two clock times and converts clock values to and from a fixed
 * 19-character text. Parsing checks the layout first, then the digits, then the calendar, and last
 * the clock's range, each step relying on the one before.
 */
#include "analysis/record_range.h"

#include <cstdio>

#include "model/logger_clock.h"

namespace dl {

namespace {

// Two-digit and four-digit fields of the fixed text form; -1 for any non-digit.
int digitsAt(std::string_view text, std::size_t pos, std::size_t count) {
  // The position is not checked against the text's length; parseIsoTime makes sure of 19
  // characters before it calls.
  int v = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int year, int month) {
  // The month indexes the table, so it must already be known to lie in 1..12.
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

RecordRange wholeRecording(const Recording& recording) { return {0, recording.size() - 1}; }

RecordRange recordsBetween(const Recording& recording, LoggerClock fromClock, LoggerClock toClock) {
  const LoggerClock from = fromClock, to = toClock;
  RecordRange range;
  const LoggerClock* clocks = recording.clocks();
  const int n = recording.size();
  int i = 0;
  while (i < n && !(clocks[i] >= from && clocks[i] <= to)) ++i;
  if (i == n) return range;
  // This scan needs no lower bound, because record i lies in the span and stops it at the latest.
  // Records between the two ends are taken unchecked, on the strength of the time order.
  int j = n - 1;
  while (!(clocks[j] >= from && clocks[j] <= to)) --j;
  range.first = i;
  range.last = j;
  return range;
}

std::optional<LoggerClock> parseIsoTime(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
  const int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
  // The -1 that digitsAt gives for a non-digit lies below every lower bound here, so bad digits
  // are refused together with values out of range.
  if (year < 2000 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59)
    return std::nullopt;
  if (day > daysInMonth(year, month)) return std::nullopt;
  const uint64_t days = dayNumber(year, month, day) - 1u;
  // The sum is made in 64 bits because a year such as 9999 goes past 32 bits; the limit must be
  // tested before the cast narrows the value.
  const uint64_t value = ((days * 24u + static_cast<uint64_t>(hour)) * 60u + static_cast<uint64_t>(minute)) * 60u +
                         static_cast<uint64_t>(second);
  if (value > kClockDecodeLimit) return std::nullopt;
  return static_cast<LoggerClock>(value);
}

std::string isoTimeText(LoggerClock clock) {
  int y, mo, d, h, mi, s;
  splitClockValue(clock, y, mo, d, h, mi, s);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, h, mi, s);
  return buf;
}

}  // namespace dl
