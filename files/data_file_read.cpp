// The reading half of the data file: from its bytes to a recording.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "files/data_file.h"
#include "files/data_file_id.h"
#include "files/line_splitter.h"
#include "files/plain_value_word.h"
#include "files/unit_channels.h"
#include "files/whole_file.h"
#include "model/logger_clock.h"

namespace dl {

namespace {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
constexpr auto kBlankTable = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = isBlank(static_cast<char>(c));
  return t;
}();
inline bool blank(char c) { return kBlankTable[static_cast<unsigned char>(c)]; }

// The next blank-separated word of `line` from `pos` on; empty when none is left.
inline std::string_view nextWord(std::string_view line, std::size_t& pos) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin + pos;
  while (p != end && blank(*p)) ++p;
  const char* const start = p;
  while (p != end && !blank(*p)) ++p;
  pos = static_cast<std::size_t>(p - begin);
  return std::string_view(start, static_cast<std::size_t>(p - start));
}

std::string_view secondWord(std::string_view line) {
  std::size_t pos = 0;
  nextWord(line, pos);
  return nextWord(line, pos);
}

inline std::string_view cut(std::string_view word, std::size_t max) {
  return word.size() <= max ? word : std::string_view(word.data(), max);
}

// The integer at the start of `text` (optional sign, then digits; what follows is
// ignored). Huge values saturate far beyond the 32-bit range. False without digits.
bool leadingInt(std::string_view text, int64_t& out, std::size_t* used = nullptr) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t digitsFrom = i;
  int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (v < 1'000'000'000'000LL) v = v * 10 + (text[i] - '0');
  }
  if (i == digitsFrom) return false;
  out = negative ? -v : v;
  if (used) *used = i;
  return true;
}

bool toInt32(int64_t v, int32_t& out) {
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// "Sample_Rate=" word: three integers joined by ':' → seconds. *whole tells whether
// nothing followed the third integer.
bool parseSampleInterval(std::string_view word, int32_t& out, bool* whole) {
  int64_t parts[3];
  std::size_t pos = 0;
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      if (pos >= word.size() || word[pos] != ':') return false;
      ++pos;
    }
    std::size_t used = 0;
    if (!leadingInt(word.substr(pos), parts[k], &used)) return false;
    pos += used;
  }
  *whole = pos == word.size();
  // Negative parts are what the writer makes of a negative interval (the status
  // reply's field is signed), so they come back; only a sum beyond 32 bits is refused.
  return toInt32(parts[0] * 3600 + parts[1] * 60 + parts[2], out);
}

// Line 1: the first word without its first character ("#") must start with a model code.
bool parseModelLine(std::string_view line, int32_t& model) {
  std::size_t pos = 0;
  const std::string_view w = nextWord(line, pos);
  int64_t v = 0;
  if (w.size() < 2 || !leadingInt(w.substr(1), v) || !isValidModel(v)) return false;
  model = static_cast<int32_t>(v);
  return true;
}

// The words that begin header lines 2 to 6, for a reason that names a missing one.
constexpr const char* kHeaderLineWords[7] = {"", "", "Date:", "ID=", "Sample_Rate=", "Total_Records=", "Unit:"};

// The rest of `line` after its first word, without the blanks at either end.
std::string_view afterFirstWord(std::string_view line) {
  std::size_t pos = 0;
  nextWord(line, pos);
  while (pos < line.size() && blank(line[pos])) ++pos;
  std::size_t end = line.size();
  while (end > pos && blank(line[end - 1])) --end;
  return line.substr(pos, end - pos);
}

// What the header lines gave besides the description.
struct HeaderLines {
  int missingLine = 0;         // the first line the file ends before; 0 when all are there
  std::string_view savedDate;  // the date word of line 2
  std::string unreadable;      // the lines whose values cannot be read, as a reason
};

void addUnreadableLine(HeaderLines& h, int lineNo) {
  if (!h.unreadable.empty()) h.unreadable += "; ";
  h.unreadable += "header line " + std::to_string(lineNo) + " (" + kHeaderLineWords[lineNo] + ") cannot be read";
}

// Lines 2 to 6 into the description; the words before the values are not compared
// with anything. A value that is absent or does not parse leaves its default; one
// that is not wholly what the writer writes (an interval, a count, a unit letter)
// is named as unreadable, since the header then no longer says what the records
// are: a CR in an ID written by an earlier version shifts every line below it.
HeaderLines readHeaderLines(LineSplitter& lines, LoggerDescription& d) {
  HeaderLines h;
  std::string_view line;
  for (int lineNo = 2; lineNo <= 6; ++lineNo) {
    if (!lines.next(line, kFileLineMax)) {
      h.missingLine = lineNo;
      return h;
    }
    switch (lineNo) {
      case 2: h.savedDate = cut(secondWord(line), kFileClockWordMax); break;
      case 3: {
        // The ID runs to the end of its line: it may hold blanks ("LAB 3").
        const std::string id = idFromFileText(afterFirstWord(line));
        if (!id.empty()) d.id.assign(cut(id, kIdMaxLength));
        break;
      }
      case 4: {
        int32_t interval;
        bool whole = false;
        const std::string_view word = secondWord(line);
        const bool read = parseSampleInterval(word, interval, &whole);
        if (read) d.sampleInterval = interval;
        if (!read || !whole) addUnreadableLine(h, lineNo);
        break;
      }
      case 5: {
        int64_t v;
        int32_t total;
        std::size_t used = 0;
        const std::string_view word = secondWord(line);
        const bool read = leadingInt(word, v, &used) && toInt32(v, total);
        if (read) d.announcedCount = total;
        if (!read || used != word.size()) addUnreadableLine(h, lineNo);
        break;
      }
      case 6: {
        std::size_t pos = 0;
        nextWord(line, pos);
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        if (pos < line.size())
          d.unit = line[pos];
        else
          addUnreadableLine(h, lineNo);
        break;
      }
      default: break;
    }
  }
  return h;
}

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
      fits = bit(kYearMonthDay);
    } else if (digits[2] == 4) {
      fits = bit(kMonthDayYear) | bit(kDayMonthYear);
      if (f[0] > 12) fits &= ~bit(kMonthDayYear);
      if (f[1] > 12) fits &= ~bit(kDayMonthYear);
    }
    if ((possible_ & fits) != 0) possible_ &= fits;
  }
  bool decided() const { return (possible_ & (possible_ - 1)) == 0; }
  // The order to read in: the given one when the dates leave it possible, else the
  // first one they do.
  int order(int given) const {
    if (given >= 0 && given <= 2 && (possible_ & bit(given)) != 0) return given;
    for (int o : {kMonthDayYear, kDayMonthYear, kYearMonthDay})
      if ((possible_ & bit(o)) != 0) return o;
    return given;
  }

 private:
  static constexpr unsigned bit(int order) { return 1u << order; }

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

  unsigned possible_ = bit(kMonthDayYear) | bit(kDayMonthYear) | bit(kYearMonthDay);
};

int valueColumns(int32_t model, int* channels) {
  int count = 0;
  for (int ch = 0; ch < kChannelCount; ++ch)
    if (modelHasChannel(model, ch)) channels[count++] = ch;
  return count;
}

// The date order of the records from `lines` on (a copy: the records are read
// again), with the date of line 2 for what they leave open. Dates mostly repeat
// from one record to the next, so each new one is looked at once, and the scan
// ends as soon as the order is plain.
int fileDateOrder(LineSplitter lines, const char* textEnd, int32_t model, std::string_view savedDate, int given) {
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

  explicit RecordClockValue(int dateOrder) : dateOrder_(dateOrder), firstDay_(formatClockValue(0u, dateOrder).date) {}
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
  int dateOrder_;
  std::string firstDay_;  // 2000-01-01 in the date order
  std::string date_;
  bool dateOk_ = false;
  uint32_t dayStart_ = 0;
};

// How many of something could not be read, and the line of the first.
struct Unreadable {
  int count = 0;
  int firstLine = 0;
  void add(int line) {
    if (count++ == 0) firstLine = line;
  }
};

struct RecordLinesRead {
  Unreadable clocks;  // records whose date or time does not parse
  Unreadable values;  // value words that are not numbers
};

// The most record lines `bytes` can hold: each of its `words` words takes a
// character and a blank or line end after it (the text's last line needs no end).
int recordLinesAtMost(std::size_t bytes, int words) {
  const std::size_t most = (bytes + 1) / (2 * static_cast<std::size_t>(words));
  return most < static_cast<std::size_t>(kAnyLength) ? static_cast<int>(most) : kAnyLength;
}

// The record lines, up to the first line that is not one; as many as there are.
RecordLinesRead readRecordLines(LineSplitter& lines, const char* textEnd, int dateOrder, RecordingBuilder& builder) {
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

void addReason(std::string& reason, const std::string& finding) {
  if (!reason.empty()) reason += "; ";
  reason += finding;
}

std::string countOf(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

DataFileRead readDataFile(std::string_view bytes, int dateOrder) {
  DataFileRead result;
  LineSplitter lines(bytes);
  std::string_view first;
  // Line 1 decides whether this is a data file at all.
  LoggerDescription d;
  if (!lines.next(first, kFileLineMax) || !parseModelLine(first, d.model)) {
    result.outcome = DataFileOutcome::NotDataFile;
    result.reason =
        bytes.empty() ? "not a data file: the file is empty" : "not a data file: line 1 carries no model code";
    return result;
  }
  const HeaderLines header = readHeaderLines(lines, d);
  const int missingLine = header.missingLine;
  if (missingLine != 0) {
    // Cut short before its records: a data file, but not a whole one.
    result.outcome = DataFileOutcome::CountMismatch;
    result.reason = "header line " + std::to_string(missingLine) + " (" + kHeaderLineWords[missingLine] + ") missing";
    result.recording = RecordingBuilder(d).finish();
    return result;
  }

  RecordingBuilder builder(d);
  const char* const textEnd = bytes.data() + bytes.size();
  const RecordLinesRead read =
      readRecordLines(lines, textEnd, fileDateOrder(lines, textEnd, d.model, header.savedDate, dateOrder), builder);
  result.recording = builder.finish();
  const int count = result.recording.size();
  bool countMatches = true;
  if (count != d.announcedCount) {
    countMatches = false;
    result.reason = std::to_string(count) + " of " + std::to_string(d.announcedCount) + " announced records";
  }
  if (read.clocks.count > 0)
    addReason(result.reason, countOf(read.clocks.count, "date or time", "dates or times") +
                                 " could not be read, the first on line " + std::to_string(read.clocks.firstLine));
  if (read.values.count > 0)
    addReason(result.reason, countOf(read.values.count, "value is not a number", "values are not numbers") +
                                 ", the first on line " + std::to_string(read.values.firstLine));
  // A header that cannot be read leaves the count in doubt too: it goes first.
  if (!header.unreadable.empty()) {
    result.reason = result.reason.empty() ? header.unreadable : header.unreadable + "; " + result.reason;
    result.outcome = DataFileOutcome::PartlyUnreadable;
  } else if (!countMatches)
    result.outcome = DataFileOutcome::CountMismatch;
  else if (!result.reason.empty())
    result.outcome = DataFileOutcome::PartlyUnreadable;
  else
    result.outcome = DataFileOutcome::Ok;
  return result;
}

DataFileRead readDataFileAt(const std::string& path, int dateOrder) {
  std::string bytes;
  FileReadError error;
  if (!readWholeFile(path, bytes, &error)) {
    DataFileRead result;
    result.outcome = DataFileOutcome::CannotRead;
    result.reason = error.reason;
    return result;
  }
  return readDataFile(bytes, dateOrder);
}

}  // namespace dl
