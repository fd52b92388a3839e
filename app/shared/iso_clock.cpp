#include "app/shared/iso_clock.h"

#include <string>

#include "analysis/record_range.h"

namespace dl {

std::optional<LoggerClock> clockFromIso(std::string_view text, bool endOfDay) {
  // The shorter forms are the full one with its seconds, or its time, filled in.
  std::string full(text);
  if (full.size() == 10)
    full += endOfDay ? "T23:59:59" : "T00:00:00";
  else if (full.size() == 16)
    full += ":00";
  if (full.size() == 19 && full[10] == ' ') full[10] = 'T';
  return parseIsoTime(full);
}

}  // namespace dl
