// The reading half of the data file: from its bytes to a recording.
#include <algorithm>
#include <array>
#include <string>

#include "files/data_file.h"
#include "files/line_splitter.h"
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
std::string_view nextWord(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && blank(line[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < line.size() && !blank(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

std::string_view secondWord(std::string_view line) {
  std::size_t pos = 0;
  nextWord(line, pos);
  return nextWord(line, pos);
}

std::string_view cut(std::string_view word, std::size_t max) { return word.substr(0, std::min(word.size(), max)); }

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

// "Sample_Rate=" word: three integers joined by ':' → seconds.
bool parseSampleInterval(std::string_view word, int32_t& out) {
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
  // Negative parts are what the writer makes of a negative interval (the status
  // reply's field is signed), so they come back; only a sum beyond 32 bits is refused.
  return toInt32(parts[0] * 3600 + parts[1] * 60 + parts[2], out);
}

// Line 1: the first word without its first character ("#") must start with a model code.
bool parseModelLine(std::string_view line, int32_t& model) {
  std::size_t pos = 0;
  const std::string_view w = nextWord(line, pos);
  int64_t v = 0;
  if (w.size() < 2 || !leadingInt(w.substr(1), v) || v < kModelFirst || v > kModelLast) return false;
  model = static_cast<int32_t>(v);
  return true;
}

// Lines 2 to 6 into the description; the words before the values are not compared
// with anything, and a value that is absent or does not parse leaves its default.
void readHeaderLines(LineSplitter& lines, LoggerDescription& d) {
  std::string_view line;
  for (int lineNo = 2; lineNo <= 6; ++lineNo) {
    if (!lines.next(line, kFileLineMax)) return;
    switch (lineNo) {
      case 3: {
        const std::string_view id = secondWord(line);
        if (!id.empty()) d.id.assign(cut(id, kIdMaxLength));
        break;
      }
      case 4: {
        int32_t interval;
        if (parseSampleInterval(secondWord(line), interval)) d.sampleInterval = interval;
        break;
      }
      case 5: {
        int64_t v;
        int32_t total;
        if (leadingInt(secondWord(line), v) && toInt32(v, total)) d.announcedCount = total;
        break;
      }
      case 6: {
        std::size_t pos = 0;
        nextWord(line, pos);
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        if (pos < line.size()) d.unit = line[pos];
        break;
      }
      default:
        break;
    }
  }
}

// The clock value of a record's date and time words, as parseClockText gives it,
// and 0 when they do not parse. Records mostly share their date with the one
// before, so the date is parsed once and the time on its own (as a time on the
// first day).
class RecordClockValue {
 public:
  explicit RecordClockValue(int dateOrder) : dateOrder_(dateOrder), firstDay_(formatClockValue(0u, dateOrder).date) {}
  uint32_t value(std::string_view date, std::string_view time) {
    if (date != date_) {
      date_.assign(date);
      int32_t v = 0;
      dateOk_ = parseClockText(date, "00:00:00", dateOrder_, v) == 0;
      dayStart_ = static_cast<uint32_t>(v);
    }
    int32_t seconds = 0;
    if (!dateOk_ || parseClockText(firstDay_, time, dateOrder_, seconds) != 0) return 0;
    return dayStart_ + static_cast<uint32_t>(seconds);
  }

 private:
  int dateOrder_;
  std::string firstDay_;  // 2000-01-01 in the date order
  std::string date_;
  bool dateOk_ = false;
  uint32_t dayStart_ = 0;
};

// The record lines, up to the first line that is not one. False when there were
// more than a recording holds (the first kMaxRecords are kept).
bool readRecordLines(LineSplitter& lines, int dateOrder, RecordingBuilder& builder) {
  const LoggerDescription& d = builder.description();
  int channels[kChannelCount];
  int channelCount = 0;
  for (int ch = 0; ch < kChannelCount; ++ch)
    if (modelHasChannel(d.model, ch)) channels[channelCount++] = ch;
  const int needed = 3 + channelCount;  // number, date, time, one value per channel
  const char unit = d.unit;

  RecordClockValue clock(dateOrder);
  std::string_view words[3 + kChannelCount];
  std::string_view line;
  while (lines.next(line, kFileLineMax)) {
    if (line.empty()) break;
    std::size_t pos = 0;
    int found = 0;
    while (found < needed) {
      const std::string_view w = nextWord(line, pos);
      if (w.empty()) break;
      words[found++] = w;
    }
    int64_t recordNumber;  // not used: records are numbered by their order
    if (found < needed || !leadingInt(words[0], recordNumber)) break;
    // One more record than a recording holds: the count can no longer match.
    if (builder.full()) return false;
    ChannelReadings readings{};
    for (int k = 0; k < channelCount; ++k) {
      const int ch = channels[k];
      readings[static_cast<std::size_t>(ch)] = readingFromWord(words[3 + k], kReadingDivisor[ch], ch, unit);
    }
    const uint32_t value = clock.value(cut(words[1], kFileClockWordMax), cut(words[2], kFileClockWordMax));
    builder.append(static_cast<int32_t>(value), readings);
  }
  return true;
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
    result.reason = bytes.empty() ? "not a data file: the file is empty" : "not a data file: line 1 carries no model code";
    return result;
  }
  readHeaderLines(lines, d);

  RecordingBuilder builder(d);
  const bool withinCapacity = readRecordLines(lines, dateOrder, builder);
  result.recording = builder.finish();
  const int read = result.recording.size();
  if (!withinCapacity) {
    result.outcome = DataFileOutcome::CountMismatch;
    result.reason = "more than " + std::to_string(kMaxRecords) + " records; the first " +
                    std::to_string(kMaxRecords) + " are read";
  } else if (read != d.announcedCount) {
    result.outcome = DataFileOutcome::CountMismatch;
    result.reason = std::to_string(read) + " of " + std::to_string(d.announcedCount) + " announced records";
  } else {
    result.outcome = DataFileOutcome::Ok;
  }
  return result;
}

DataFileRead readDataFileAt(const std::string& path, int dateOrder) {
  std::string bytes;
  std::string error;
  if (!readWholeFile(path, bytes, &error)) {
    DataFileRead result;
    result.outcome = DataFileOutcome::CannotRead;
    result.reason = error;
    return result;
  }
  return readDataFile(bytes, dateOrder);
}

}  // namespace dl
