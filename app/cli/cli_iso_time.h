// ISO 8601 date-times on the command line of the archive commands: the logger's
// clock values (its local time, no offset) and the PC's times (with their offset
// from UTC).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/shared/iso_clock.h"
#include "model/logger_clock.h"

namespace dl::cli {

// "2024-05-01T10:00:00".
std::string isoClockText(LoggerClock clock);
// "2024-05-01T10:00:00+02:00": the UTC time moved to the local time of the offset.
std::string isoPcTimeText(int64_t utcSeconds, int32_t offsetSeconds);
// clockFromIso: app/shared/iso_clock.h, shared with the window.
using dl::clockFromIso;
// The PC's offset from UTC now, in seconds.
int32_t localUtcOffsetNow(int64_t utcSeconds);

}  // namespace dl::cli
