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
  if (isTemperatureChannel(ch)) return celsius ? "C" : "F";
  switch (ch) {
    case RH: return "%";
    case CO:
    case CO2: return "ppm";
    case Vel: return "m/s";
    default: return "";
  }
}

}  // namespace

void writeCsv(std::string& out, const Recording& recording, int /*dateOrder*/) {
  const int32_t model = recording.model();
  const bool celsius = recording.isCelsius();
  out.append("Record,Date time");
  for (int ch = 0; ch < kChannelCount; ++ch) {
    if (!modelHasChannel(model, ch)) continue;
    out.append(",").append(kChannelName[ch]).append(" (").append(unitOf(ch, celsius)).append(")");
  }
  out.append("\r\n");

  char buf[64];
  for (int i = 0; i < recording.size(); ++i) {
    int y, mo, d, h, mi, s;
    splitClockValue(static_cast<uint32_t>(recording.clock(i)), y, mo, d, h, mi, s);
    std::snprintf(buf, sizeof buf, "%d,%04d-%02d-%02dT%02d:%02d:%02d", i + 1, y, mo, d, h, mi, s);
    out.append(buf);
    for (int ch = 0; ch < kChannelCount; ++ch) {
      if (!modelHasChannel(model, ch)) continue;
      int32_t raw = recording.reading(ch, i);
      out.push_back(',');
      if (isErrorReading(raw)) {
        out.append(errorCodeText(raw));
        continue;
      }
      // Same figures as the table: temperatures in the recording's unit.
      if (celsius && followsTemperatureUnit(ch)) raw = fahrenheitReadingToCelsius(raw);
      // to_chars, not printf: a decimal point whatever the process locale.
      const int32_t divisor = kReadingDivisor[ch];
      const auto r = std::to_chars(buf, buf + sizeof buf, scaledValue(raw, static_cast<uint32_t>(divisor)),
                                   std::chars_format::fixed, divisor == 1 ? 0 : 1);
      out.append(buf, r.ptr);
    }
    out.append("\r\n");
  }
}

bool saveCsv(const std::string& path, const Recording& recording, int dateOrder, std::string* error) {
  std::string text;
  writeCsv(text, recording, dateOrder);
  return writeFileAtomically(path, text, error);
}

}  // namespace dl
