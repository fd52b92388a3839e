// The text of the chart's cursor readout: channel, point index, date, time and the
// reading with its unit, or its error code. Plain C++.
#pragma once

#include <string>

#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl {

// For example " Tair:12# 2008-05-17 14:30:00 23.4F", " CO2:3# ... 850ppm" or
// " RH:7# ... E36". The index counts from 0; gases show their true reading, not the
// value their curve is drawn at. Empty for an index outside the records.
std::string cursorReadoutText(const Recording& recording, int channel, int index, DateOrder dateOrder);

}  // namespace dl
