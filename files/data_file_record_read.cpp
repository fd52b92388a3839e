#include "files/data_file_record_read.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "files/data_file.h"
#include "files/data_file_words.h"
#include "files/plain_value_word.h"
#include "files/unit_channels.h"
#include "model/logger_clock.h"

namespace dl::data_file_parts {

namespace {

// What a character is to the word splitting of a record line. CR and LF end a
// line, so one never holds them.
enum CharClass : unsigned char { kWordChar, kBlankChar, kLineEnd };
constexpr auto kCharClass = [] {
  std::array<CharClass, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = isBlank(static_cast<char>(c)) ? kBlankChar : kWordChar;
  t['\r'] = kLineEnd;
  t['\n'] = kLineEnd;
  return t;
}();
inline CharClass charClass(char c) { return kCharClass[static_cast<unsigned char>(c)]; }

// The words of a record line: number, date, time and one value per channel.
class RecordWords {
 public:
  // Splits `line` (a line of the text that ends at `textEnd`) into `needed` words.
  // False when the line is no record (empty, too few words, or a record number
  // that is not a number), which ends the records.
  bool split(std::string_view line, const char* textEnd, int needed) {
    const char* p = line.data();
    const char* const end = p + line.size();
    // Most lines end in the CR or LF that follows them in the text: the scans then
    // stop there with no bounds check. A line cut short or the text's last is
    // copied with an LF after it.
    if (end == textEnd || charClass(*end) != kLineEnd) {
      std::memcpy(copy_, p, line.size());
      copy_[line.size()] = '\n';
      p = copy_;
    }
    for (int found = 0; found < needed; ++found) {
      while (charClass(*p) == kBlankChar) ++p;
      if (charClass(*p) == kLineEnd) return false;
      const char* const start = p;
      do ++p;
      while (charClass(*p) == kWordChar);
      words_[found] = std::string_view(start, static_cast<std::size_t>(p - start));
    }
    // The number is not used (records are numbered by their order), but it must be
    // one: digits after an optional sign.
    const std::string_view number = words_[0];
    const std::size_t first = number[0] == '-' || number[0] == '+' ? 1 : 0;
    return first < number.size() && number[first] >= '0' && number[first] <= '9';
  }
  // Word k of the line split last: 0 the number, 1 the date, 2 the time, then the
  // values. A view into the text, or into the copy of the line.
  std::string_view operator[](int k) const { return words_[k]; }

 private:
  char copy_[kFileLineMax + 1];
  std::string_view words_[3 + kChannelCount];
};

// Which date orders a file's dates leave possible. Each date narrows them: a
// four-digit first field only year-first; a four-digit last field the two orders
// with the year last, and of those a first field above 12 only day-month-year, a
// second field above 12 only month-day-year. A date that fits none of what is
// left (a file of mixed orders) is passed over; its records then fail to parse.
class DateOrderEvidence {
 public:
  void see(std::string_view date) {
    unsigned fits = 0;
    uint32_t f[3];
    int digits[3];
    if (!dateFields(date, f, digits)) return;
    if (digits[0] == 4) {
      fits = bit(DateOrder::YearMonthDay);
    } else if (digits[2] == 4) {
      fits = bit(DateOrder::MonthDayYear) | bit(DateOrder::DayMonthYear);
      if (f[0] > 12) fits &= ~bit(DateOrder::MonthDayYear);
      if (f[1] > 12) fits &= ~bit(DateOrder::DayMonthYear);
    }
    if ((possible_ & fits) != 0) possible_ &= fits;
  }
  bool decided() const { return (possible_ & (possible_ - 1)) == 0; }
  // The order to read in: the given one when the dates leave it possible, else the
  // first one they do.
  DateOrder order(DateOrder given) const {
    if ((possible_ & bit(given)) != 0) return given;
    for (DateOrder o : {DateOrder::MonthDayYear, DateOrder::DayMonthYear, DateOrder::YearMonthDay})
      if ((possible_ & bit(o)) != 0) return o;
    return given;
  }

 private:
  static constexpr unsigned bit(DateOrder order) { return 1u << static_cast<unsigned>(order); }

  // Three '-'-separated runs of digits (at most four each), as the clock parser
  // reads them.
  static bool dateFields(std::string_view date, uint32_t f[3], int digits[3]) {
    std::size_t pos = 0;
    for (int k = 0; k < 3; ++k) {
      while (pos < date.size() && date[pos] == '-') ++pos;
      uint32_t v = 0;
      int n = 0;
      for (; pos < date.size() && date[pos] >= '0' && date[pos] <= '9'; ++pos, ++n)
        if (n < 5) v = v * 10 + static_cast<uint32_t>(date[pos] - '0');
      if (n == 0 || (pos < date.size() && date[pos] != '-')) return false;
      f[k] = v;
      digits[k] = n;
    }
    return true;
  }

  unsigned possible_ = bit(DateOrder::MonthDayYear) | bit(DateOrder::DayMonthYear) | bit(DateOrder::YearMonthDay);
};

int valueColumns(int32_t model, int* channels) {
  int count = 0;
  for (int ch = 0; ch < kChannelCount; ++ch)
    if (modelHasChannel(model, ch)) channels[count++] = ch;
  return count;
}

// The clock value of a record's date and time words, as parseClockText gives it.
// Records mostly share their date with the one before, so the date is parsed once
// and the time on its own (as a time on the first day).
class RecordClockValue {
 public:
  // The seconds of a time word as the writer makes it, "HH:MM:SS"; false for any
  // other word, which parseClockText then reads (or refuses) as it does every time.
  static bool plainTime(std::string_view time, uint32_t& seconds) {
    if (time.size() != 8 || time[2] != ':' || time[5] != ':') return false;
    uint32_t v[3];
    for (int k = 0; k < 3; ++k) {
      const uint32_t tens = static_cast<uint32_t>(static_cast<unsigned char>(time[3 * k]) - '0');
      const uint32_t ones = static_cast<uint32_t>(static_cast<unsigned char>(time[3 * k + 1]) - '0');
      if (tens > 9 || ones > 9) return false;
      v[k] = tens * 10 + ones;
    }
    if (v[0] >= 24 || v[1] >= 60 || v[2] >= 60) return false;
    seconds = (v[0] * 60 + v[1]) * 60 + v[2];
    return true;
  }

  explicit RecordClockValue(DateOrder dateOrder)
      : dateOrder_(dateOrder), firstDay_(formatClockValue(0u, dateOrder).date) {}
  // False when the date or the time does not parse.
  bool value(std::string_view date, std::string_view time, uint32_t& out) {
    if (date != date_) {
      date_.assign(date);
      LoggerClock v = 0;
      dateOk_ = parseClockText(date, "00:00:00", dateOrder_, v) == 0;
      dayStart_ = v;
    }
    if (!dateOk_) return false;
    uint32_t seconds = 0;
    if (!plainTime(time, seconds)) {
      LoggerClock parsed = 0;
      if (parseClockText(firstDay_, time, dateOrder_, parsed) != 0) return false;
      seconds = parsed;
    }
    out = dayStart_ + seconds;
    return true;
  }

 private:
  DateOrder dateOrder_;
  std::string firstDay_;  // 2000-01-01 in the date order
  std::string date_;
  bool dateOk_ = false;
  uint32_t dayStart_ = 0;
};

// The most record lines `bytes` can hold: each of its `words` words takes a
// character and a blank or line end after it (the text's last line needs no end).
int recordLinesAtMost(std::size_t bytes, int words) {
  const std::size_t most = (bytes + 1) / (2 * static_cast<std::size_t>(words));
  return most < static_cast<std::size_t>(kAnyLength) ? static_cast<int>(most) : kAnyLength;
}

}  // namespace

// The date order of the records from `lines` on (a copy: the records are read
// again), with the date of line 2 for what they leave open. Dates mostly repeat
// from one record to the next, so each new one is looked at once, and the scan
// ends as soon as the order is plain.
DateOrder fileDateOrder(LineSplitter lines, const char* textEnd, int32_t model, std::string_view savedDate,
                        DateOrder given) {
  int channels[kChannelCount];
  const int needed = 3 + valueColumns(model, channels);
  DateOrderEvidence evidence;
  RecordWords words;
  std::string_view line;
  std::string lastDate;  // a word may be a view into the copy of its line
  while (!evidence.decided() && lines.next(line, kFileLineMax)) {
    if (!words.split(line, textEnd, needed)) break;
    const std::string_view date = cut(words[1], kFileClockWordMax);
    if (date == lastDate) continue;
    lastDate.assign(date);
    evidence.see(date);
  }
  if (!evidence.decided()) evidence.see(savedDate);
  return evidence.order(given);
}

RecordLinesRead readRecordLines(LineSplitter& lines, const char* textEnd, DateOrder dateOrder,
                                RecordingBuilder& builder) {
  RecordLinesRead result;
  const LoggerDescription& d = builder.description();
  int channels[kChannelCount];
  const int channelCount = valueColumns(d.model, channels);
  const int needed = 3 + channelCount;
  const char unit = d.unit;
  // What each value column needs, worked out once.
  int32_t divisors[kChannelCount];
  bool celsius[kChannelCount];
  for (int k = 0; k < channelCount; ++k) {
    divisors[k] = kReadingDivisor[channels[k]];
    celsius[k] = d.isCelsius() && followsTemperatureUnit(channels[k]);
  }

  // Room for what the header announces, as far as the bytes left can hold it: a
  // long file grows its storage once, a count that lies costs nothing.
  builder.reserve(std::min(d.announcedCount, recordLinesAtMost(lines.remaining(), needed)));

  RecordClockValue clock(dateOrder);
  RecordWords words;
  std::string_view line;
  while (lines.next(line, kFileLineMax)) {
    if (!words.split(line, textEnd, needed)) break;
    const int lineNo = lines.lineNumber();
    ChannelReadings readings{};
    for (int k = 0; k < channelCount; ++k) {
      const int ch = channels[k];
      int32_t& reading = readings[static_cast<std::size_t>(ch)];
      if (plainWordReading(words[3 + k], divisors[k], celsius[k], reading)) continue;
      const ValueWordReading v = readValueWord(words[3 + k], divisors[k], ch, unit);
      reading = v.reading;
      if (!v.isNumber) result.values.add(lineNo);
    }
    uint32_t value = 0;
    if (!clock.value(cut(words[1], kFileClockWordMax), cut(words[2], kFileClockWordMax), value))
      result.clocks.add(lineNo);
    builder.append(static_cast<int32_t>(value), readings);
  }
  return result;
}

}  // namespace dl::data_file_parts
