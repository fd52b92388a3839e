// Text of the file description box: logger ID, record count, start and end time,
// sample interval.
#pragma once

#include <string>

#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl {

// The four lines, joined by "\n" (the last without a line end).
std::string fileDescriptionText(const Recording& recording, DateOrder dateOrder);

}  // namespace dl
