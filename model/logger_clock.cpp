/*
 * Converts between the logger's seconds count and calendar text in three date orders. Parsing
 * splits both texts into numbers, checks them and counts days, then seconds; formatting peels
 * whole years, then months, off the count. ClockTextWriter uses the same splitting but keeps the
 * last day's date text between calls, so writeDate depends on the writer's state while writeTime
 * needs none. The PC's date is made month first and then rearranged by reorderDate.
 */
#include "model/logger_clock.h"

#include <cstdio>
#include <ctime>

namespace dl {

namespace {

constexpr uint8_t kDaysInMonth[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

// Century years count only when divisible by 400: 2000 is a leap year, 2100 is not.
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Splits text at `sep` into its first three tokens (runs of separators count as one,
// leading separators are skipped). Each token must be a number text. Returns false
// when a token is missing or not numeric.
bool splitThree(std::string_view text, char sep, uint64_t out[3]) {
  std::size_t pos = 0;
  for (int k = 0; k < 3; ++k) {
    while (pos < text.size() && text[pos] == sep) ++pos;
    if (pos >= text.size()) return false;
    std::size_t end = text.find(sep, pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view tok = text.substr(pos, end - pos);
    if (!isDigitText(tok)) return false;
    uint64_t v = 0;
    // isDigitText has capped the token at ten digits, so this sum cannot overflow 64 bits.
    for (char c : tok) v = v * 10 + static_cast<uint64_t>(c - '0');
    out[k] = v;
    pos = end;
  }
  return true;
}

}  // namespace

// An empty text passes, having no wrong character; splitThree never hands one over, since its
// tokens start at a non-separator.
bool isDigitText(std::string_view text) {
  if (text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Adds whole years, then whole months, then the day itself: 2000-03-01 gives 31 + 29 + 1 = 61.
uint32_t dayNumber(int year, int month, int day) {
  if (year < 2000) return 0;
  uint32_t days = 0;
  for (int y = 2000; y < year; ++y) days += isLeap(y) ? 366 : 365;
  const int leap = isLeap(year) ? 1 : 0;
  for (int m = 1; m < month && m <= 12; ++m) days += kDaysInMonth[leap][m - 1];
  return days + static_cast<uint32_t>(day);
}

const char* dateOrderText(DateOrder order) {
  switch (order) {
    case DateOrder::DayMonthYear: return "D-M-Y";
    case DateOrder::YearMonthDay: return "Y-M-D";
    default: return "M-D-Y";  // any other value formats month first
  }
}

// The date is checked first, so two bad texts give -1.
int parseClockText(std::string_view date, std::string_view time, DateOrder dateOrder, LoggerClock& out) {
  uint64_t d[3];
  if (!splitThree(date, '-', d)) return -1;
  uint64_t year, month, day;
  if (dateOrder == DateOrder::YearMonthDay) {
    year = d[0];
    month = d[1];
    day = d[2];
  } else if (dateOrder == DateOrder::DayMonthYear) {
    day = d[0];
    month = d[1];
    year = d[2];
  } else {
    month = d[0];
    day = d[1];
    year = d[2];
  }
  // Year % 4 is enough here because 2000 to 2099 holds no century exception. The month must be
  // tested before it indexes the table.
  if (year < 2000 || year >= 2100 || month < 1 || month > 12 || day < 1 ||
      day > kDaysInMonth[year % 4 == 0 ? 1 : 0][month - 1])
    return -1;
  uint64_t t[3];
  if (!splitThree(time, ':', t)) return -2;
  if (t[0] >= 24 || t[1] >= 60 || t[2] >= 60) return -2;
  const uint32_t days = dayNumber(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
  // Day numbers start at 1, so one is taken off: 2000-01-02 00:00:10 gives 1 * 86400 + 10 = 86410.
  // The end of 2099 still fits in 32 bits.
  const uint32_t value = (((days - 1) * 24u + static_cast<uint32_t>(t[0])) * 60u + static_cast<uint32_t>(t[1])) * 60u +
                         static_cast<uint32_t>(t[2]);
  out = value;
  return 0;
}

void splitClockValue(uint32_t value, int& year, int& month, int& day, int& hour, int& minute, int& second) {
  // Values past 2100-12-31 23:59:59 have no place in the logger's calendar; they
  // show as that last second, so that every value has a defined, valid text.
  if (value > kClockDecodeLimit) value = kClockDecodeLimit;
  uint32_t v = value;
  int y = 2000;
  // The limit above makes this end at 2100 at the latest. A value of 31622400 is exactly the 366
  // days of 2000, so it leaves 2001 with v = 0.
  for (;; ++y) {
    const uint32_t ylen = (isLeap(y) ? 366u : 365u) * 86400u;
    if (v < ylen) break;
    v -= ylen;
  }
  const int leap = isLeap(y) ? 1 : 0;
  int m = 1;
  // December needs no test: what remains after November must lie in it.
  for (; m < 12; ++m) {
    const uint32_t mlen = kDaysInMonth[leap][m - 1] * 86400u;
    if (v < mlen) break;
    v -= mlen;
  }
  year = y;
  month = m;
  day = static_cast<int>(v / 86400u) + 1;
  v %= 86400u;
  hour = static_cast<int>(v / 3600u);
  minute = static_cast<int>((v % 3600u) / 60u);
  second = static_cast<int>(v % 60u);
}

namespace {

char* putTwoDigits(char* out, int v) {
  out[0] = static_cast<char>('0' + v / 10 % 10);
  out[1] = static_cast<char>('0' + v % 10);
  return out + 2;
}

// The logger's years are 2000..2100: always four digits.
char* putYear(char* out, int y) {
  out = putTwoDigits(out, y / 100);
  return putTwoDigits(out, y % 100);
}

char* putDate(char* out, DateOrder dateOrder, int y, int mo, int d) {
  if (dateOrder == DateOrder::YearMonthDay) {
    out = putYear(out, y);
    *out++ = '-';
    out = putTwoDigits(out, mo);
    *out++ = '-';
    return putTwoDigits(out, d);
  }
  out = putTwoDigits(out, dateOrder == DateOrder::DayMonthYear ? d : mo);
  *out++ = '-';
  out = putTwoDigits(out, dateOrder == DateOrder::DayMonthYear ? mo : d);
  *out++ = '-';
  return putYear(out, y);
}

// Applies splitClockValue's limit before a value is divided, so that the separately written date
// and time of an overlarge value agree on the same last second.
uint32_t decodable(uint32_t value) { return value > kClockDecodeLimit ? kClockDecodeLimit : value; }

}  // namespace

// The buffers need at least 11 and 9 bytes, terminators included.
void formatClockValue(uint32_t value, DateOrder dateOrder, char* date, char* time) {
  int y, mo, d, h, mi, s;
  splitClockValue(value, y, mo, d, h, mi, s);
  *putDate(date, dateOrder, y, mo, d) = '\0';
  char* t = putTwoDigits(time, h);
  *t++ = ':';
  t = putTwoDigits(t, mi);
  *t++ = ':';
  *putTwoDigits(t, s) = '\0';
}

char* ClockTextWriter::writeDate(uint32_t value, char* out) {
  const uint32_t day = decodable(value) / 86400u;
  // No decodable value reaches day UINT32_MAX (the last is 36889), so the first call always fills
  // date_.
  if (day != day_) {
    int y, mo, d, h, mi, s;
    splitClockValue(day * 86400u, y, mo, d, h, mi, s);
    putDate(date_, dateFormat_, y, mo, d);
    day_ = day;
  }
  // No terminator is added, so a caller can go on writing at the returned end.
  for (int i = 0; i < kDateChars; ++i) out[i] = date_[i];
  return out + kDateChars;
}

char* ClockTextWriter::writeTime(uint32_t value, char* out) {
  const uint32_t sec = decodable(value) % 86400u;
  out = putTwoDigits(out, static_cast<int>(sec / 3600u));
  *out++ = ':';
  out = putTwoDigits(out, static_cast<int>(sec % 3600u / 60u));
  *out++ = ':';
  return putTwoDigits(out, static_cast<int>(sec % 60u));
}

ClockText formatClockValue(uint32_t value, DateOrder dateOrder) {
  ClockText t;
  formatClockValue(value, dateOrder, t.date, t.time);
  return t;
}

std::string reorderDate(DateOrder dateOrder, std::string_view mdy) {
  // Too short a text comes back unchanged, which also keeps the substr calls below in range.
  if (mdy.size() < 10) return std::string(mdy);
  const std::string_view mm = mdy.substr(0, 2), dd = mdy.substr(3, 2), yyyy = mdy.substr(6, 4);
  std::string out;
  if (dateOrder == DateOrder::YearMonthDay) {
    out.append(yyyy).append("-").append(mm).append("-").append(dd);
  } else if (dateOrder == DateOrder::DayMonthYear) {
    out.append(dd).append("-").append(mm).append("-").append(yyyy);
  } else {
    out.assign(mdy.substr(0, 10));
  }
  return out;
}

namespace {
std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  // Windows takes these arguments in the opposite order to POSIX; both fill the local tm rather
  // than a shared one.
  localtime_s(&tm, &now);
#else
  localtime_r(&now, &tm);
#endif
  return tm;
}
}  // namespace

std::string pcDateText() {
  const std::tm tm = localNow();
  char buf[48];
  // tm_mon counts from 0 and tm_year from 1900.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}

std::string pcTimeText() {
  const std::tm tm = localNow();
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::string todayDateText(DateOrder dateOrder) { return reorderDate(dateOrder, pcDateText()); }

}  // namespace dl
