// The logger's compact clock value (seconds since 2000-01-01 00:00:00, local time,
// unsigned 32-bit) and its conversions to and from text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dl {

// A clock value as the logger counts it: unsigned, so values from 2068-01-19
// 03:14:08 on keep their order; sums wrap modulo 2^32 as the logger's do.
using LoggerClock = uint32_t;

// Date orders of the settings' "Date Format".
enum class DateOrder : uint8_t { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2 };
// Every date order, in the order of their numbers.
inline constexpr DateOrder kDateOrders[] = {DateOrder::MonthDayYear, DateOrder::DayMonthYear, DateOrder::YearMonthDay};
// The order as "Date Format" and the command line name it: "M-D-Y", "D-M-Y", "Y-M-D".
const char* dateOrderText(DateOrder order);

// Last second a value decodes to faithfully: 2100-12-31 23:59:59.
constexpr uint32_t kClockDecodeLimit = 3187295999u;

// Date and time text of one value: 10 and 8 characters plus terminator.
struct ClockText {
  char date[12] = {};
  char time[12] = {};
};

// Parses date text (in the given order) and time text into a clock value.
// Returns 0, -1 for a bad date, -2 for a bad time; `out` is written only on success.
int parseClockText(std::string_view date, std::string_view time, DateOrder dateOrder, LoggerClock& out);
// Day number from 2000-01-01 as day 1; 0 for a year before 2000.
uint32_t dayNumber(int year, int month, int day);
// Splits a clock value into calendar fields.
void splitClockValue(uint32_t value, int& year, int& month, int& day, int& hour, int& minute, int& second);
// Formats a clock value as date text in the given order and time text.
void formatClockValue(uint32_t value, DateOrder dateOrder, char* date, char* time);
ClockText formatClockValue(uint32_t value, DateOrder dateOrder);

// Date and time texts of many clock values, the same as formatClockValue's, written
// straight into a caller's buffer. Record clocks step by the sampling interval, so
// most values share their day with the one before: the date text is made once a day.
class ClockTextWriter {
 public:
  static constexpr int kDateChars = 10;
  static constexpr int kTimeChars = 8;

  explicit ClockTextWriter(DateOrder dateOrder) : dateFormat_(dateOrder) {}
  // Writes the date text (kDateChars) at `out` and returns its end.
  char* writeDate(uint32_t value, char* out);
  // Writes the time text "HH:MM:SS" (kTimeChars) at `out` and returns its end.
  static char* writeTime(uint32_t value, char* out);

 private:
  DateOrder dateFormat_;
  uint32_t day_ = UINT32_MAX;
  char date_[kDateChars] = {};
};
// Rearranges a month-day-year text "MM-DD-YYYY" into the given order.
std::string reorderDate(DateOrder dateOrder, std::string_view monthDayYear);
// The PC's local date as "MM-DD-YYYY" and time as "HH:MM:SS".
std::string pcDateText();
std::string pcTimeText();
// Today's date in the given order.
std::string todayDateText(DateOrder dateOrder);
// Whether the text is at most 10 characters, all decimal digits.
bool isDigitText(std::string_view text);

}  // namespace dl
