/*
 * Sends readings through the text form of a data file and back, so that they can be compared with
 * what an import of that file would bring. Each converted channel is turned to Celsius, written as
 * a field and parsed again with the same divisor.
 */
#include "archive/filed_readings.h"

#include <string>
#include <string_view>

#include "files/data_file.h"
#include "files/unit_channels.h"
#include "model/units.h"

namespace dl {

ChannelReadings filedAndReadBack(const ChannelReadings& readings, int32_t model, char unit) {
  const bool celsius = unit == 'C' || unit == 'c';
  ChannelReadings back = readings;
  for (int ch = 0; ch < kChannelCount; ++ch) {
    // Channels skipped here keep the reading copied into back, so for a unit other than Celsius
    // the result equals the input.
    if (!celsius || !followsTemperatureUnit(ch) || !modelHasChannel(model, ch)) continue;
    int32_t reading = readings[static_cast<std::size_t>(ch)];
    if (reading > kErrorReadingFrom) continue;  // filed as its E-code, read back the same
    reading = fahrenheitReadingToCelsius(reading);
    std::string field;
    appendValueField(field, reading, kReadingDivisor[ch]);
    std::string_view word(field);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    back[static_cast<std::size_t>(ch)] = readingFromWord(word, kReadingDivisor[ch], ch, unit);
  }
  return back;
}

}  // namespace dl
