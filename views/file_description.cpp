#include "views/file_description.h"

#include <cstdio>

#include "model/logger_clock.h"

namespace dl {

std::string fileDescriptionText(const RecordStore& store, int dateFormat) {
  const uint32_t start = store.eLengthNum != 0 ? static_cast<uint32_t>(store.arrcRtc[0]) : 0u;
  // The end is the computed time of the last record announced, not of the last held.
  const uint32_t end =
      store.eLengthNum != 0
          ? start + (static_cast<uint32_t>(store.eLengthNum) - 1u) * static_cast<uint32_t>(store.eSampleRate)
          : 0u;
  const ClockText s = formatClockValue(start, dateFormat);
  const ClockText e = formatClockValue(end, dateFormat);
  const ClockText rate = formatClockValue(static_cast<uint32_t>(store.eSampleRate), dateFormat);
  // IDs longer than the 18-character column (only a data file can carry one) push
  // "Records:" to the right rather than being cut.
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "ID: %-18sRecords: %d\nStartTime: %s %s\nEndTime:   %s %s\nSampleRate:%11s%s",
                store.eId.c_str(), static_cast<int>(store.eLengthNum), s.date, s.time, e.date, e.time,
                "", rate.time);
  return buf;
}

}  // namespace dl
