#include "views/table_text.h"

#include <charconv>
#include <cstdio>

#include "model/logger_clock.h"
#include "model/units.h"

namespace dl {

int tableColumnChannel(int column) {
  static constexpr int kChannelOfColumn[kTableColumns + 1] = {-1, -1, -1, -1, Tair, RH, DP, WBT, CO, CO2, Vel};
  return column >= 1 && column <= kTableColumns ? kChannelOfColumn[column] : -1;
}

bool tableColumnFilled(int32_t model, int column) {
  if (column >= 1 && column <= 3) return true;
  const int ch = tableColumnChannel(column);
  // Velocity has no place in any model's records.
  if (ch < 0 || ch == Vel) return false;
  // Every channel the model has, the computed dew point and wet bulb included.
  return modelHasChannel(model, ch);
}

std::string tableCellText(const Recording& recording, int dateOrder, int record, int column, bool* isError) {
  if (isError) *isError = false;
  if (record < 0 || record >= recording.size()) return {};
  if (!tableColumnFilled(recording.model(), column)) return {};
  char buf[32];
  if (column == 1) {
    std::snprintf(buf, sizeof buf, "%i  ", record + 1);
    return buf;
  }
  if (column == 2 || column == 3) {
    const ClockText t = formatClockValue(static_cast<uint32_t>(recording.clock(record)), dateOrder);
    return column == 2 ? t.date : t.time;
  }
  const int ch = tableColumnChannel(column);
  int32_t raw = recording.reading(ch, record);
  if (isErrorReading(raw)) {
    if (isError) *isError = true;
    return errorCodeText(raw) + "  ";
  }
  const bool temperature = ch == Tair || ch == DP || ch == WBT;
  if (temperature && recording.isCelsius()) raw = fahrenheitReadingToCelsius(raw);
  const int32_t divisor = kReadingDivisor[ch];
  // printf("%.1f") would follow the process locale (which Qt sets from the
  // environment); the table always shows a decimal point.
  const auto r = std::to_chars(buf, buf + sizeof buf, scaledValue(raw, static_cast<uint32_t>(divisor)),
                               std::chars_format::fixed, divisor == 1 ? 0 : 1);
  return std::string(buf, r.ptr) + "  ";
}

}  // namespace dl
