/*
 * Turns times into ISO 8601 text for the command line. A logger clock goes straight to
 * isoTimeText, while a PC time is shifted by its UTC offset, split into whole days and the second
 * of the day, and dated by civilFromDays. localUtcOffsetNow supplies such an offset from the
 * system's time zone rules.
 */
#include "app/cli/cli_iso_time.h"

#include <cstdio>
#include <ctime>

#include "analysis/record_range.h"

namespace dl::cli {

namespace {

// Year, month and day of a day count from 1970-01-01 (the proleptic Gregorian
// calendar, by eras of 400 years).
void civilFromDays(int64_t days, int& year, int& month, int& day) {
  // Moves the start to 0000-03-01, so that a leap day ends its year. Day 0 gives era 4, yoe 369,
  // doy 306 and mp 10, hence 1970-01-01.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Rounds down where / rounds towards zero: a local time of -1 becomes day -1, second 86399.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

}  // namespace

std::string isoClockText(LoggerClock clock) { return isoTimeText(clock); }

std::string isoPcTimeText(int64_t utcSeconds, int32_t offsetSeconds) {
  const int64_t local = utcSeconds + offsetSeconds;
  const int64_t days = floorDiv(local, 86400);
  const int64_t second = local - days * 86400;
  int y, mo, d;
  civilFromDays(days, y, mo, d);
  // The sign is printed apart from the size, so -12600 gives -03:30.
  const int offset = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", y, mo, d, static_cast<int>(second / 3600),
                static_cast<int>(second % 3600 / 60), static_cast<int>(second % 60), offsetSeconds < 0 ? '-' : '+',
                offset / 3600, offset % 3600 / 60);
  return buf;
}

int32_t localUtcOffsetNow(int64_t utcSeconds) {
  const std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
  std::tm utc{};
  gmtime_s(&utc, &t);
  return static_cast<int32_t>(std::difftime(std::mktime(&local), std::mktime(&utc)));
#else
  localtime_r(&t, &local);
  return static_cast<int32_t>(local.tm_gmtoff);
#endif
}

}  // namespace dl::cli
