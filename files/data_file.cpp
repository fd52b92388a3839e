#include "files/data_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "files/atomic_file.h"
#include "files/line_reader.h"
#include "model/logger_clock.h"
#include "model/units.h"

namespace dl {

namespace {

// Temperatures are stored in tenths of °F; the file has them in its own unit.
constexpr bool isTemperatureChannel(int ch) { return ch == Tair || ch == DP || ch == WBT; }

// What a value word turns into when its reading cannot be held (see GetFileVal).
constexpr int32_t kUnholdableReading = 32767;
constexpr bool fitsRawReading(int64_t v) { return v >= -32768 && v <= 32767; }

// ---- writing ----

void appendPadded(std::string& out, std::string_view text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out.append(text);
}

// printf("%<width>.<precision>f") of reading / divisor computed in single
// precision, where divisor is 10^precision.
void appendScaled(std::string& out, int32_t reading, int32_t divisor, int precision, std::size_t width) {
  char buf[64];
  char* end;
  if (reading > -1'000'000 && reading < 1'000'000) {
    // Here the float quotient lies so close to the decimal reading / divisor that
    // rounding it to `precision` places gives exactly the reading's own digits.
    char* p = buf + sizeof buf;
    end = p;
    uint32_t v = static_cast<uint32_t>(reading < 0 ? -reading : reading);
    for (int k = 0; k < precision; ++k, v /= 10) *--p = static_cast<char>('0' + v % 10);
    if (precision > 0) *--p = '.';
    do {
      *--p = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    if (reading < 0) *--p = '-';
    appendPadded(out, std::string_view(p, static_cast<std::size_t>(end - p)), width);
    return;
  }
  const float value = static_cast<float>(reading) / static_cast<float>(divisor);
  end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, precision).ptr;
  appendPadded(out, std::string_view(buf, static_cast<std::size_t>(end - buf)), width);
}

void appendTwoDigits(std::string& out, int v) {
  out.push_back(static_cast<char>('0' + v / 10 % 10));
  out.push_back(static_cast<char>('0' + v % 10));
}

// Date and time text of consecutive clock values, as formatClockValue gives them; the date
// text is made once per day.
class RecordClockText {
 public:
  explicit RecordClockText(int dateFormat) : dateFormat_(dateFormat) {}
  void append(std::string& out, uint32_t value) {
    if (value > kClockDecodeLimit) {  // the calendar's own rule for values out of range
      const ClockText t = formatClockValue(value, dateFormat_);
      appendPadded(out, t.date, 10);
      out.push_back(' ');
      appendPadded(out, t.time, 8);
      return;
    }
    const uint32_t day = value / 86400u;
    if (day != day_) {
      day_ = day;
      date_ = formatClockValue(day * 86400u, dateFormat_).date;
    }
    const uint32_t sec = value % 86400u;
    appendPadded(out, date_, 10);
    out.push_back(' ');
    appendTwoDigits(out, static_cast<int>(sec / 3600u));
    out.push_back(':');
    appendTwoDigits(out, static_cast<int>(sec % 3600u / 60u));
    out.push_back(':');
    appendTwoDigits(out, static_cast<int>(sec % 60u));
  }

 private:
  int dateFormat_;
  uint32_t day_ = UINT32_MAX;
  std::string date_;
};

void appendInt(std::string& out, int64_t value, std::size_t width) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  appendPadded(out, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), width);
}

// ---- reading ----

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

// The decimal number at the start of `word` as a float: 0 without one, ±inf when
// it is too large for a float, 0 when too small.
float leadingFloat(std::string_view word) {
  // Most words are short plain decimals ("-12.5"). With at most seven digits and
  // seven decimals, digits and power of ten are exact floats and one division
  // rounds them as correctly as a full conversion would.
  {
    std::size_t i = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (negative) ++i;
    uint32_t mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false, plain = i < word.size();
    for (; i < word.size() && plain; ++i) {
      const char c = word[i];
      if (c >= '0' && c <= '9') {
        mantissa = mantissa * 10 + static_cast<uint32_t>(c - '0');
        ++digits;
        decimals += point ? 1 : 0;
      } else if (c == '.' && !point && digits > 0) {
        point = true;
      } else {
        plain = false;
      }
    }
    if (plain && digits <= 7 && (!point || decimals > 0)) {
      static constexpr float kPowers[8] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
      const float v = static_cast<float>(mantissa) / kPowers[decimals];
      return negative ? -v : v;
    }
  }
  std::size_t from = 0;
  if (!word.empty() && word[0] == '+') {
    from = 1;
    if (word.size() > 1 && word[1] == '-') return 0.0f;
  }
  const char* begin = word.data() + from;
  const char* end = word.data() + word.size();
  float v = 0.0f;
  const auto r = std::from_chars(begin, end, v, std::chars_format::general);
  if (r.ec == std::errc::invalid_argument) return 0.0f;
  if (r.ec == std::errc::result_out_of_range) {
    // Words are short (cut to their field), so only the exponent can take the
    // number out of range: a negative exponent means too small, else too large.
    const std::string_view matched(begin, static_cast<std::size_t>(r.ptr - begin));
    const std::size_t e = matched.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < matched.size() && matched[e + 1] == '-';
    const bool negative = !matched.empty() && matched[0] == '-';
    if (tiny) return negative ? -0.0f : 0.0f;
    return negative ? -INFINITY : INFINITY;
  }
  return v;
}

// "Sample_Rate=" word: three integers joined by ':' → seconds.
bool parseSampleRate(std::string_view word, int32_t& out) {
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

// The clock value of a record's date and time words, as parseClockText gives it, and 0
// when they do not parse. Records mostly share their date with the one before, so
// the date is parsed once and the time on its own (as a time on the first day).
class RecordClockValue {
 public:
  explicit RecordClockValue(int dateFormat)
      : dateFormat_(dateFormat), firstDay_(formatClockValue(0u, dateFormat).date) {}
  uint32_t value(std::string_view date, std::string_view time) {
    if (date != date_) {
      date_.assign(date);
      int32_t v = 0;
      dateOk_ = parseClockText(date, "00:00:00", dateFormat_, v) == 0;
      dayStart_ = static_cast<uint32_t>(v);
    }
    int32_t seconds = 0;
    if (!dateOk_ || parseClockText(firstDay_, time, dateFormat_, seconds) != 0) return 0;
    return dayStart_ + static_cast<uint32_t>(seconds);
  }

 private:
  int dateFormat_;
  std::string firstDay_;  // 2000-01-01 in the date order
  std::string date_;
  bool dateOk_ = false;
  uint32_t dayStart_ = 0;
};

// Header values read from lines 3 to 6; absent ones keep the cleared values.
struct Header {
  int32_t model = 0;
  bool hasId = false, hasRate = false, hasTotal = false, hasUnit = false;
  std::string id;
  int32_t sampleRate = 0;
  int32_t total = 0;
  char unit = 0;
};

// Line 1: the first word without its first character ("#") must start with a model code.
bool parseModelLine(std::string_view line, int32_t& model) {
  std::size_t pos = 0;
  const std::string_view w = nextWord(line, pos);
  int64_t v = 0;
  if (w.size() < 2 || !leadingInt(w.substr(1), v) || v < kModelFirst || v > kModelLast) return false;
  model = static_cast<int32_t>(v);
  return true;
}

std::string_view secondWord(std::string_view line) {
  std::size_t pos = 0;
  nextWord(line, pos);
  return nextWord(line, pos);
}

void reportPopup(UiServices& ui, const std::string& path) { ui.messagePopup(kFileOpenError, path); }

}  // namespace

void BuildFileValStr(std::string& out, int32_t reading, int32_t divisor) {
  if (reading > kErrorReadingFrom) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " E%02lld ", static_cast<long long>(32767 - static_cast<int64_t>(reading)));
    out.append(buf);
    return;
  }
  int precision;
  switch (divisor) {
    case 10: precision = 1; break;
    case 1: precision = 0; break;
    case 100: precision = 2; break;
    case 1000: precision = 3; break;
    default: return;
  }
  out.push_back(' ');
  appendScaled(out, reading, divisor, precision, 5);
  out.push_back(' ');
}

int32_t GetFileVal(std::string_view word, int32_t divisor, int channel, char eUnit) {
  word = cut(word, kFileValueWordMax);
  if (!word.empty() && word[0] == 'E') {
    int64_t code = 0;
    for (std::size_t i = 1; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
      if (code < 1'000'000) code = code * 10 + (word[i] - '0');
    const int64_t reading = 32767 - code;
    return fitsRawReading(reading) ? static_cast<int32_t>(reading) : kUnholdableReading;
  }
  float value = leadingFloat(word);
  if ((eUnit == 'C' || eUnit == 'c') && isTemperatureChannel(channel))
    value = static_cast<float>(celsiusToFahrenheit(value));
  if (!std::isfinite(value)) return kUnholdableReading;
  const int32_t reading = scaledReading(value, divisor);
  return fitsRawReading(reading) ? reading : kUnholdableReading;
}

void writeDataFile(std::string& out, const RecordStore& store, int dateFormat, const std::string& today) {
  const int32_t model = store.currProductId;
  out.reserve(out.size() + 128 + static_cast<std::size_t>(store.loggedRecNo) * 72);
  char buf[96];
  std::snprintf(buf, sizeof buf, "   #%d\r\n", static_cast<int>(model));
  out.append(buf);
  out.append("Date: ").append(today).append("\r\n");
  out.append("ID= ").append(store.eId).append("\r\n");
  // Hours take as many digits as they need (an interval of 100 hours or more).
  const int32_t rate = store.eSampleRate;
  std::snprintf(buf, sizeof buf, "Sample_Rate= %02d:%02d:%02d\r\n", static_cast<int>(rate / 3600),
                static_cast<int>(rate % 3600 / 60), static_cast<int>(rate % 60));
  out.append(buf);
  std::snprintf(buf, sizeof buf, "Total_Records= %d\r\n", static_cast<int>(store.eLengthNum));
  out.append(buf);
  out.append("Unit: ").push_back(store.eUnit);
  out.append("\r\n");

  bool present[kChannelCount];
  for (int ch = 0; ch < kChannelCount; ++ch) present[ch] = modelHasChannel(model, ch);
  const bool celsius = store.isCelsius();
  const int32_t n = std::clamp<int32_t>(store.loggedRecNo, 0, kStoreCapacity);
  RecordClockText clock(dateFormat);
  for (int32_t i = 0; i < n; ++i) {
    appendInt(out, i + 1, 5);
    out.append("  ");
    clock.append(out, static_cast<uint32_t>(store.arrcRtc[i]));
    out.push_back(' ');
    for (int ch = 0; ch < kChannelCount; ++ch) {
      if (!present[ch]) continue;
      int32_t reading = store.at(ch, i);
      if (celsius && isTemperatureChannel(ch) && reading <= kErrorReadingFrom) reading = fahrenheitReadingToCelsius(reading);
      BuildFileValStr(out, reading, kReadingDivisor[ch]);
    }
    out.append("\r\n");
  }
}

bool saveDataFile(const std::string& path, const RecordStore& store, int dateFormat, std::string* error) {
  std::string text;
  writeDataFile(text, store, dateFormat, todayDateText(dateFormat));
  return writeFileAtomically(path, text, error);
}

LoadOutcome load_file(const std::string& path, RecordStore& store, int dateFormat, UiServices& ui) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    reportPopup(ui, path);
    return LoadOutcome::CannotOpen;
  }
  return load_file(file.get(), path, store, dateFormat, ui);
}

LoadOutcome load_file(std::FILE* file, const std::string& path, RecordStore& store, int dateFormat,
                      UiServices& ui) {
  LineReader reader(file);
  std::string line;
  line.reserve(kFileLineMax);

  // Line 1 decides whether this is a data file at all; until it has, nothing changes.
  Header h;
  const bool gotFirst = reader.next(line, kFileLineMax);
  if (!gotFirst && reader.failed()) {  // e.g. the path is a folder
    reportPopup(ui, path);
    return LoadOutcome::CannotOpen;
  }
  if (!gotFirst || !parseModelLine(line, h.model)) {
    reportPopup(ui, path);
    return LoadOutcome::Refused;
  }

  store.clearFile_InfoData();
  store.loggerDownloaded = false;
  store.currProductId = h.model;
  ui.updatPannel();

  // Lines 2 to 6; the words before the values are not compared with anything.
  for (int lineNo = 2; lineNo <= 6; ++lineNo) {
    if (!reader.next(line, kFileLineMax)) break;
    switch (lineNo) {
      case 3: {
        const std::string_view id = secondWord(line);
        if (!id.empty()) store.eId.assign(cut(id, kIdMaxLength));
        break;
      }
      case 4: {
        int32_t rate;
        if (parseSampleRate(secondWord(line), rate)) store.eSampleRate = rate;
        break;
      }
      case 5: {
        int64_t v;
        int32_t total;
        if (leadingInt(secondWord(line), v) && toInt32(v, total)) store.eLengthNum = total;
        break;
      }
      case 6: {
        std::size_t pos = 0;
        nextWord(line, pos);
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        if (pos < line.size()) store.eUnit = line[pos];
        break;
      }
      default:
        break;
    }
  }
  ui.updatUnit();

  store.loggedRecNo = 0;
  store.allMinMax_Init();
  int channels[kChannelCount];
  int channelCount = 0;
  for (int ch = 0; ch < kChannelCount; ++ch)
    if (modelHasChannel(store.currProductId, ch)) channels[channelCount++] = ch;
  const char unit = store.eUnit;

  bool beyondCapacity = false;
  RecordClockValue clock(dateFormat);
  std::string_view words[3 + kChannelCount];
  while (reader.next(line, kFileLineMax)) {
    if (line.empty()) break;
    std::size_t pos = 0;
    int found = 0;
    const int needed = 3 + channelCount;
    while (found < needed) {
      const std::string_view w = nextWord(line, pos);
      if (w.empty()) break;
      words[found++] = w;
    }
    int64_t recordNumber;  // not used: records are numbered by their order
    if (found < needed || !leadingInt(words[0], recordNumber)) break;
    if (store.full()) {
      // One more record than the store can hold: the count can no longer match.
      beyondCapacity = true;
      break;
    }
    const int32_t n = store.loggedRecNo;
    store.arrcRtc[n] = static_cast<int32_t>(clock.value(cut(words[1], kFileClockWordMax), cut(words[2], kFileClockWordMax)));
    for (int k = 0; k < channelCount; ++k) {
      const int ch = channels[k];
      store.at(ch, n) = GetFileVal(words[3 + k], kReadingDivisor[ch], ch, unit);
    }
    store.GetAllMaxMinVal(n);
    ++store.loggedRecNo;
  }

  const bool ok = !beyondCapacity && store.loggedRecNo == store.eLengthNum;
  if (ok) {
    ui.sendUserMessage(kFileOpenOk, kColourBlue);
  } else {
    ui.sendUserMessage(kFileOpenError, kColourRed);
    reportPopup(ui, path);
  }
  ui.setFile_description();
  ui.chartMinMax_Map_process();
  ui.update_chart(true);
  ui.update_table(true);
  return ok ? LoadOutcome::Ok : LoadOutcome::CountMismatch;
}

}  // namespace dl
