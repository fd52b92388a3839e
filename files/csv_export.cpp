#include "files/csv_export.h"

#include <charconv>
#include <cstdio>

#include "files/atomic_file.h"
#include "files/unit_channels.h"
#include "model/logger_clock.h"
#include "model/units.h"

namespace dl {

namespace {

// Columns whose header names a temperature unit (the duct temperature included).
constexpr bool isTemperatureChannel(int ch) { return followsTemperatureUnit(ch) || ch == Tduct; }

const char* unitOf(int ch, bool celsius) {
  // The degree sign as UTF-8 bytes, whatever the compiler's execution character set.
  if (isTemperatureChannel(ch)) return celsius ? "\xC2\xB0" "C" : "\xC2\xB0" "F";
  switch (ch) {
    case RH: return "%";
    case CO:
    case CO2: return "ppm";
    case Vel: return "m/s";
    default: return "";
  }
}

constexpr bool isAllowedDelimiter(char c) { return c == ',' || c == ';' || c == '\t' || c == '|'; }

// Joins the E-codes inside the flags field with something that is never the
// delimiter, so the field needs no quotes.
const char* flagSeparator(char delimiter) { return delimiter == ',' ? "; " : ", "; }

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

bool writeCsv(std::string& out, const Recording& recording, int /*dateOrder*/, const CsvOptions& options,
              std::string* error) {
  const std::string problem = csvOptionsProblem(options);
  if (!problem.empty()) {
    if (error) *error = problem;
    return false;
  }
  const char delim = options.delimiter;
  const int32_t model = recording.model();
  const bool celsius = recording.isCelsius();

  appendCsvField(out, kRecordColumnHead, delim);
  out.push_back(delim);
  appendCsvField(out, kDateTimeColumnHead, delim);
  for (int ch = 0; ch < kChannelCount; ++ch) {
    if (!modelHasChannel(model, ch)) continue;
    out.push_back(delim);
    appendCsvField(out, channelColumnHead(ch, celsius), delim);
  }
  out.push_back(delim);
  appendCsvField(out, "Flags", delim);
  out.append("\r\n");

  // Numbers, timestamps and E-codes never hold a quote, a line end or any allowed
  // delimiter (the decimal separator differs from it), so they go out unquoted.
  char buf[64];
  std::string flags;
  for (int i = 0; i < recording.size(); ++i) {
    int y, mo, d, h, mi, s;
    splitClockValue(static_cast<uint32_t>(recording.clock(i)), y, mo, d, h, mi, s);
    std::snprintf(buf, sizeof buf, "%d%c%04d-%02d-%02dT%02d:%02d:%02d", i + 1, delim, y, mo, d, h, mi, s);
    out.append(buf);
    flags.clear();
    for (int ch = 0; ch < kChannelCount; ++ch) {
      if (!modelHasChannel(model, ch)) continue;
      const int32_t raw = recording.reading(ch, i);
      out.push_back(delim);
      if (isErrorReading(raw)) {
        if (!flags.empty()) flags.append(flagSeparator(delim));
        flags.append(kChannelName[ch]).append(" ").append(errorCodeText(raw));
        continue;
      }
      // to_chars, not printf: the chosen decimal separator whatever the process locale.
      const auto r = std::to_chars(buf, buf + sizeof buf, exportedValue(ch, raw, celsius),
                                   std::chars_format::fixed, channelDecimals(ch));
      if (options.decimalComma) {
        for (char* p = buf; p != r.ptr; ++p)
          if (*p == '.') *p = ',';
      }
      out.append(buf, r.ptr);
    }
    out.push_back(delim);
    out.append(flags);
    out.append("\r\n");
  }
  return true;
}

bool saveCsv(const std::string& path, const Recording& recording, int dateOrder, const CsvOptions& options,
             std::string* error) {
  std::string text;
  if (!writeCsv(text, recording, dateOrder, options, error)) return false;
  return writeFileAtomically(path, text, error);
}

}  // namespace dl
