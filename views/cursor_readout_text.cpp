/*
 * Turns one stored reading into a single line of text. Indices are checked first, then error codes
 * are split off from measurements, and only measurements go through unit conversion and scaling by
 * channel.
 */
#include "views/cursor_readout_text.h"

#include <cstdio>

#include "model/logger_clock.h"
#include "model/units.h"
#include "views/panel_layout.h"

namespace dl {

std::string cursorReadoutText(const Recording& recording, int channel, int index, DateOrder dateOrder) {
  // Must come first: both numbers index the label table and the recording below.
  if (channel < 0 || channel >= kChannelCount || index < 0 || index >= recording.size()) return {};
  const ClockText t = formatClockValue(recording.clock(index), dateOrder);
  int32_t v = recording.reading(channel, index);
  char buf[96];
  // Tested on the raw reading, since conversion to Celsius would change the number the code is
  // derived from.
  if (isErrorReading(v)) {
    // A reading of 32731 gives 32767 - 32731 = 36, shown as E36; the 64-bit subtraction cannot
    // overflow for a very negative reading.
    std::snprintf(buf, sizeof buf, " %s%i# %s %s E%02d", kReadoutLabel[channel], index, t.date, t.time,
                  static_cast<int>(32767 - static_cast<int64_t>(v)));
    return buf;
  }
  switch (channel) {
    case AirTemp:
    case DewPoint:
    case WetBulb:
      // Temperatures are held in Fahrenheit, so a Celsius recording is converted here, before
      // scaling.
      if (recording.isCelsius()) v = fahrenheitReadingToCelsius(v);
      std::snprintf(buf, sizeof buf, " %s%i# %s %s %.1f%c", kReadoutLabel[channel], index, t.date, t.time,
                    scaledValue(v, static_cast<uint32_t>(kReadingDivisor[channel])), recording.description().unit);
      break;
    case CarbonMonoxide:
    case CarbonDioxide:
      std::snprintf(buf, sizeof buf, " %s%i# %s %s %.0fppm", kReadoutLabel[channel], index, t.date, t.time,
                    scaledValue(v, 1));
      break;
    case AirVelocity:
      // Velocity readings count tenths, so 12 shows as 1.2m/s.
      std::snprintf(buf, sizeof buf, " %s%i# %s %s %.1f%s", kReadoutLabel[channel], index, t.date, t.time,
                    scaledValue(v, 10), kVelocityUnit);
      break;
    default:  // RH (and Tduct, which is never drawn)
      std::snprintf(buf, sizeof buf, " %s%i# %s %s %.1f%%", kReadoutLabel[channel], index, t.date, t.time,
                    scaledValue(v, 10));
      break;
  }
  return buf;
}

}  // namespace dl
