#include "views/file_description.h"

#include <cstdio>

#include "model/logger_clock.h"

namespace dl {

std::string fileDescriptionText(const Recording& recording, DateOrder dateOrder) {
  const LoggerDescription& d = recording.description();
  const bool announced = d.announcedCount != 0;
  const uint32_t start = announced ? recording.startClock() : 0u;
  // The end is the computed time of the last record announced, not of the last held.
  const uint32_t end =
      announced ? start + (static_cast<uint32_t>(d.announcedCount) - 1u) * static_cast<uint32_t>(d.sampleInterval) : 0u;
  const ClockText s = formatClockValue(start, dateOrder);
  const ClockText e = formatClockValue(end, dateOrder);
  const ClockText interval = formatClockValue(static_cast<uint32_t>(d.sampleInterval), dateOrder);
  // IDs longer than the 18-character column (only a data file can carry one) push
  // "Records:" to the right rather than being cut.
  // Records held that are not those announced (a download that ended short, a
  // file cut off) are shown as "held of announced"; a logger connected but not yet
  // downloaded shows the count it announced.
  char count[32];
  if (recording.size() > 0 && recording.size() != d.announcedCount)
    std::snprintf(count, sizeof count, "%d of %d", recording.size(), static_cast<int>(d.announcedCount));
  else
    std::snprintf(count, sizeof count, "%d", static_cast<int>(d.announcedCount));
  char buf[256];
  std::snprintf(buf, sizeof buf, "ID: %-18sRecords: %s\nStartTime: %s %s\nEndTime:   %s %s\nSampleRate:%11s%s",
                d.id.c_str(), count, s.date, s.time, e.date, e.time, "", interval.time);
  return buf;
}

}  // namespace dl
