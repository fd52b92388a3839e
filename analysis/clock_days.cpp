/*
 * Cuts isoTimeText() at a day's midnight to its ten-character date.
 */
#include "analysis/clock_days.h"

#include "analysis/record_range.h"

namespace dl {

std::string isoDateText(uint32_t day) { return isoTimeText(dayStartClock(day)).substr(0, 10); }

}  // namespace dl
