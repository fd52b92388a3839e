#include "views/file_description.h"

#include <cstdio>

#include "model/logger_clock.h"

namespace dl {

std::string fileDescriptionText(const Recording& recording, int dateOrder) {
  const LoggerDescription& d = recording.description();
  const bool announced = d.announcedCount != 0;
  const uint32_t start = announced ? static_cast<uint32_t>(recording.startClock()) : 0u;
  // The end is the computed time of the last record announced, not of the last held.
  const uint32_t end =
      announced ? start + (static_cast<uint32_t>(d.announcedCount) - 1u) * static_cast<uint32_t>(d.sampleInterval) : 0u;
  const ClockText s = formatClockValue(start, dateOrder);
  const ClockText e = formatClockValue(end, dateOrder);
  const ClockText interval = formatClockValue(static_cast<uint32_t>(d.sampleInterval), dateOrder);
  // IDs longer than the 18-character column (only a data file can carry one) push
  // "Records:" to the right rather than being cut.
  char buf[256];
  std::snprintf(buf, sizeof buf, "ID: %-18sRecords: %d\nStartTime: %s %s\nEndTime:   %s %s\nSampleRate:%11s%s",
                d.id.c_str(), static_cast<int>(d.announcedCount), s.date, s.time, e.date, e.time, "", interval.time);
  return buf;
}

}  // namespace dl
