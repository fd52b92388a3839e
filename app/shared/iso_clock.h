// The logger's clock values as people type them: ISO 8601 dates and times in the
// logger's own clock (its local time, no offset).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/logger_clock.h"

namespace dl {

// A clock value from "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (a
// blank in place of the T too). A date alone is its first second, or with
// `endOfDay` its last, so that "--to 2024-05-01" takes in that whole day.
std::optional<LoggerClock> clockFromIso(std::string_view text, bool endOfDay);

}  // namespace dl
