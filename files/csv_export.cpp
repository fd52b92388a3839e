#include "files/csv_export.h"

#include <charconv>
#include <cstdint>

#include "files/atomic_file.h"
#include "files/unit_channels.h"
#include "model/decimal_text.h"
#include "model/logger_clock.h"
#include "model/units.h"

namespace dl {

namespace {

// Columns whose header names a temperature unit (the duct temperature included).
constexpr bool isTemperatureChannel(int ch) { return followsTemperatureUnit(ch) || ch == DuctTemp; }

const char* unitOf(int ch, bool celsius) {
  // The degree sign as UTF-8 bytes, whatever the compiler's execution character set.
  if (isTemperatureChannel(ch))
    return celsius ? "\xC2\xB0"
                     "C"
                   : "\xC2\xB0"
                     "F";
  switch (ch) {
    case Humidity: return "%";
    case CarbonMonoxide:
    case CarbonDioxide: return "ppm";
    case AirVelocity: return "m/s";
    default: return "";
  }
}

constexpr bool isAllowedDelimiter(char c) { return c == ',' || c == ';' || c == '\t' || c == '|'; }

// Joins the E-codes inside the flags field with something that is never the
// delimiter, so the field needs no quotes.
const char* flagSeparator(char delimiter) { return delimiter == ',' ? "; " : ", "; }

// The value texts exportedValue and channelDecimals describe, as a fixed-point
// conversion of reading / 10 gives them (the quotient rounds back to its own tenths).
char* putTenths(char* out, int32_t raw, char decimalSeparator) {
  uint32_t v = static_cast<uint32_t>(raw);
  if (raw < 0) {
    *out++ = '-';
    v = 0u - v;
  }
  out = putUnsigned(out, v / 10);
  *out++ = decimalSeparator;
  *out++ = static_cast<char>('0' + v % 10);
  return out;
}

constexpr bool tenthsOrWholeUnits() {
  for (const int32_t divisor : kReadingDivisor)
    if (divisor != 1 && divisor != 10) return false;
  return true;
}
static_assert(tenthsOrWholeUnits(), "the value texts know tenths and whole units only");

// "E" and at least two digits, as errorCodeText.
char* putErrorCode(char* out, int32_t raw) {
  const int code = static_cast<int>(32767 - static_cast<int64_t>(raw));
  *out++ = 'E';
  if (code >= 0 && code < 10) *out++ = '0';
  return putInteger(out, code);
}

char* putText(char* out, std::string_view text) {
  for (const char c : text) *out++ = c;
  return out;
}

// Longest texts of a row: a number of up to 20 characters and its delimiter for
// each of the eight channels, the record number, the timestamp and the line end;
// the flags, a channel name, an E-code and a separator each.
constexpr std::size_t kFlagsMax = kChannelCount * 32;
constexpr std::size_t kRowMax = 64 + kChannelCount * 24 + kFlagsMax;

}  // namespace

std::string channelColumnHead(int channel, bool celsius) {
  return std::string(kChannelName[channel]) + " (" + unitOf(channel, celsius) + ")";
}

int channelDecimals(int channel) { return kReadingDivisor[channel] == 1 ? 0 : 1; }

double exportedValue(int channel, int32_t raw, bool celsius) {
  if (celsius && followsTemperatureUnit(channel)) raw = fahrenheitReadingToCelsius(raw);
  return scaledValue(raw, static_cast<uint32_t>(kReadingDivisor[channel]));
}

std::string csvOptionsProblem(const CsvOptions& options) {
  if (!isAllowedDelimiter(options.delimiter))
    return "the CSV delimiter must be a comma, a semicolon, a tab or a vertical bar";
  if (options.decimalComma && options.delimiter == ',')
    return "a comma cannot be both the CSV delimiter and the decimal separator; use a semicolon";
  return {};
}

void appendCsvField(std::string& out, std::string_view field, char delimiter) {
  bool quote = false;
  for (const char c : field) {
    if (c == delimiter || c == '"' || c == '\r' || c == '\n') {
      quote = true;
      break;
    }
  }
  if (!quote) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (const char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

CsvWriter::CsvWriter(std::string& out, const CsvOptions& options)
    : out_(out),
      delimiter_(options.delimiter),
      decimalSeparator_(options.decimalComma ? ',' : '.'),
      clock_(DateOrder::YearMonthDay) {}  // timestamps are year first whatever the date order

void CsvWriter::begin(const LoggerDescription& description) {
  const char delim = delimiter_;
  celsius_ = description.isCelsius();
  appendCsvField(out_, kRecordColumnHead, delim);
  out_.push_back(delim);
  appendCsvField(out_, kDateTimeColumnHead, delim);
  channelCount_ = 0;
  for (int ch = 0; ch < kChannelCount; ++ch) {
    if (!modelHasChannel(description.model, ch)) continue;
    out_.push_back(delim);
    appendCsvField(out_, channelColumnHead(ch, celsius_), delim);
    channels_[channelCount_++] = ch;
  }
  out_.push_back(delim);
  appendCsvField(out_, "Flags", delim);
  out_.append("\r\n");
}

// Numbers, timestamps and E-codes never hold a quote, a line end or any allowed
// delimiter (the decimal separator differs from it), so they go out unquoted. Each
// row is put together in place and appended whole.
void CsvWriter::record(LoggerClock clock, const ChannelReadings& readings) {
  const char delim = delimiter_;
  const char* const separator = flagSeparator(delim);
  char row[kRowMax];
  char flags[kFlagsMax];
  const uint32_t when = clock;
  char* p = putUnsigned(row, ++written_);
  *p++ = delim;
  p = clock_.writeDate(when, p);
  *p++ = 'T';
  p = ClockTextWriter::writeTime(when, p);
  char* f = flags;
  for (int k = 0; k < channelCount_; ++k) {
    const int ch = channels_[k];
    int32_t raw = readings[static_cast<std::size_t>(ch)];
    *p++ = delim;
    if (isErrorReading(raw)) {
      if (f != flags) f = putText(f, separator);
      f = putErrorCode(putText(putText(f, kChannelName[ch]), " "), raw);
      continue;
    }
    if (celsius_ && followsTemperatureUnit(ch)) raw = fahrenheitReadingToCelsius(raw);
    p = kReadingDivisor[ch] == 1 ? putInteger(p, raw) : putTenths(p, raw, decimalSeparator_);
  }
  *p++ = delim;
  p = putText(p, std::string_view(flags, static_cast<std::size_t>(f - flags)));
  *p++ = '\r';
  *p++ = '\n';
  out_.append(row, static_cast<std::size_t>(p - row));
}

bool writeCsv(std::string& out, const Recording& recording, DateOrder /*dateOrder*/, const CsvOptions& options,
              std::string* error) {
  const std::string problem = csvOptionsProblem(options);
  if (!problem.empty()) {
    if (error) *error = problem;
    return false;
  }
  out.reserve(out.size() + static_cast<std::size_t>(recording.size()) * 64);
  CsvWriter writer(out, options);
  return writeRecording(writer, recording, error);
}

bool saveCsv(const std::string& path, const Recording& recording, DateOrder dateOrder, const CsvOptions& options,
             std::string* error) {
  std::string text;
  if (!writeCsv(text, recording, dateOrder, options, error)) return false;
  return writeFileAtomically(path, text, error);
}

}  // namespace dl
