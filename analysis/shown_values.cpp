/*
 * Settles which channels the analysis covers and turns raw readings into the figures shown for
 * them. Coverage is read from the table's own column functions, so a change of columns there
 * carries over here. A reading passes the error and range checks first, then the conversion to
 * Celsius where the recording asks for it, and last the division by its channel's divisor.
 */
#include "analysis/shown_values.h"

#include <cstring>

#include "model/units.h"
#include "views/table_text.h"

namespace dl {

std::vector<int> analysedChannels(int32_t model) {
  std::vector<int> channels;
  for (int column = 1; column <= kTableColumns; ++column) {
    const int ch = tableColumnChannel(column);
    if (ch >= 0 && tableColumnFilled(model, column)) channels.push_back(ch);
  }
  return channels;
}

bool channelAnalysable(int32_t model, int channel) {
  for (int column = 1; column <= kTableColumns; ++column)
    if (tableColumnChannel(column) == channel) return tableColumnFilled(model, column);
  return false;
}

bool isTemperatureChannel(int channel) {
  return channel == AirTemp || channel == DewPoint || channel == WetBulb || channel == DuctTemp;
}

const char* shownUnitText(const Recording& recording, int channel) {
  if (isTemperatureChannel(channel)) return recording.isCelsius() ? "C" : "F";
  switch (channel) {
    case Humidity: return "%";
    case CarbonMonoxide:
    case CarbonDioxide: return "ppm";
    case AirVelocity: return "m/s";
    default: return "";
  }
}

std::optional<double> shownValue(const Recording& recording, int channel, int32_t raw) {
  // Must come first: an error code is no temperature to convert, and the channel indexes
  // kReadingDivisor below.
  if (isErrorReading(raw) || channel < 0 || channel >= kChannelCount) return std::nullopt;
  // Temperatures are stored in tenths of a degree Fahrenheit; the table converts a
  // Celsius recording's readings to tenths of a degree Celsius.
  if (isTemperatureChannel(channel) && recording.isCelsius()) raw = fahrenheitReadingToCelsius(raw);
  // With a divisor of 10, a raw 725 in a Fahrenheit recording gives 72.5.
  return static_cast<double>(raw) / static_cast<double>(kReadingDivisor[channel]);
}

int channelByShortName(const char* name, std::size_t length) {
  static constexpr int kNamed[] = {AirTemp, Humidity, DewPoint, WetBulb, CarbonMonoxide, CarbonDioxide, AirVelocity};
  for (const int ch : kNamed) {
    const char* n = kChannelName[ch];
    // Comparing lengths first keeps "CO" from matching "CO2" and memcmp within both texts; name
    // needs no terminating zero.
    if (std::strlen(n) == length && std::memcmp(n, name, length) == 0) return ch;
  }
  return -1;
}

}  // namespace dl
