#include "views/hover_text.h"

#include <cmath>
#include <cstdint>

#include "model/channels.h"
#include "views/panel_layout.h"
#include "views/record_x.h"
#include "views/table_text.h"

namespace dl {

namespace {

// The table column that shows a channel; 0 for a channel the table has no column for.
int columnOfChannel(int channel) {
  for (int column = 4; column <= kTableColumns; ++column)
    if (tableColumnChannel(column) == channel) return column;
  return 0;
}

// The table's cell text without the blanks that pad it on the right.
std::string trimmedCell(const Recording& recording, DateOrder dateOrder, int record, int column,
                        bool* isError = nullptr) {
  std::string text = tableCellText(recording, dateOrder, record, column, isError);
  const std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace

std::string channelUnitText(int channel, bool celsius) {
  switch (channel) {
    case AirTemp:
    case DewPoint:
    case WetBulb:
    case DuctTemp: return celsius ? "\u00B0C" : "\u00B0F";
    case Humidity: return "%";
    case CarbonMonoxide:
    case CarbonDioxide: return "ppm";
    case AirVelocity: return kVelocityUnit;
    default: return {};
  }
}

std::string hoverText(const Recording& recording, int record, const std::vector<int>& channels, DateOrder dateOrder) {
  if (record < 0 || record >= recording.size()) return {};
  std::string text = trimmedCell(recording, dateOrder, record, 2);
  text += ' ';
  text += trimmedCell(recording, dateOrder, record, 3);
  for (const int channel : channels) {
    const int column = columnOfChannel(channel);
    if (column == 0 || !tableColumnFilled(recording.model(), column)) continue;
    bool isError = false;
    const std::string value = trimmedCell(recording, dateOrder, record, column, &isError);
    text += '\n';
    text += kChannelName[channel];
    text += ": ";
    text += value;
    if (!isError) {
      text += ' ';
      text += channelUnitText(channel, recording.isCelsius());
    }
  }
  return text;
}

std::string numberedHoverText(const Recording& recording, int record, const std::vector<int>& channels,
                              DateOrder dateOrder) {
  std::string lines = hoverText(recording, record, channels, dateOrder);
  if (lines.empty()) return lines;
  return "No. " + trimmedCell(recording, dateOrder, record, 1) + "  " + lines;
}

int nearestRecord(const Recording& recording, double x, bool timeMode) {
  const int n = recording.size();
  if (n == 0 || std::isnan(x)) return -1;
  if (!timeMode) {
    // Record numbers: record i is drawn at i + 1.
    if (x <= 1.0) return 0;
    if (x >= n) return n - 1;
    return static_cast<int>(std::floor(x + 0.5)) - 1;
  }
  // The first record whose clock is not before x; then the nearer of it and the one before.
  int lo = 0;
  int hi = n;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (clockX(recording.clock(mid)) < x)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == 0) return 0;
  if (lo == n) return n - 1;
  return x - clockX(recording.clock(lo - 1)) < clockX(recording.clock(lo)) - x ? lo - 1 : lo;
}

}  // namespace dl
