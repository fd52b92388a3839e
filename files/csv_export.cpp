#include "files/csv_export.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "files/atomic_file.h"
#include "model/logger_clock.h"
#include "model/units.h"

namespace dl {

namespace {

constexpr bool isTemperatureChannel(int ch) { return ch == Tair || ch == DP || ch == WBT || ch == Tduct; }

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

// The date order does not matter here: timestamps are always year first.
void writeCsv(std::string& out, const RecordStore& store, int /*dateFormat*/) {
  const int32_t model = store.currProductId;
  const bool celsius = store.isCelsius();
  out.append("Record,Date time");
  for (int ch = 0; ch < kChannelCount; ++ch) {
    if (!modelHasChannel(model, ch)) continue;
    out.append(",").append(kChannelName[ch]).append(" (").append(unitOf(ch, celsius)).append(")");
  }
  out.append("\r\n");

  const int32_t n = std::clamp<int32_t>(store.loggedRecNo, 0, kStoreCapacity);
  char buf[64];
  for (int32_t i = 0; i < n; ++i) {
    int y, mo, d, h, mi, s;
    splitClockValue(static_cast<uint32_t>(store.arrcRtc[i]), y, mo, d, h, mi, s);
    std::snprintf(buf, sizeof buf, "%d,%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(store.xArrIdx[i]), y, mo, d,
                  h, mi, s);
    out.append(buf);
    for (int ch = 0; ch < kChannelCount; ++ch) {
      if (!modelHasChannel(model, ch)) continue;
      int32_t raw = store.at(ch, i);
      out.push_back(',');
      if (isErrorReading(raw)) {
        out.append(errorCodeText(raw));
        continue;
      }
      // Same figures as the table: temperatures in the store's unit.
      if (celsius && (ch == Tair || ch == DP || ch == WBT)) raw = fahrenheitReadingToCelsius(raw);
      // to_chars, not printf: a decimal point whatever the process locale.
      const int32_t divisor = kReadingDivisor[ch];
      const auto r = std::to_chars(buf, buf + sizeof buf, scaledValue(raw, static_cast<uint32_t>(divisor)),
                                   std::chars_format::fixed, divisor == 1 ? 0 : 1);
      out.append(buf, r.ptr);
    }
    out.append("\r\n");
  }
}

bool saveCsv(const std::string& path, const RecordStore& store, int dateFormat, std::string* error) {
  std::string text;
  writeCsv(text, store, dateFormat);
  return writeFileAtomically(path, text, error);
}

}  // namespace dl
