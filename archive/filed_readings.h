// The readings a data file gives back for readings it was written with. A Celsius
// file holds temperatures in tenths of °C, so a reading held in tenths of °F may
// come back a tenth off; a data file imported after its download was stored brings
// those readings, which are the same as far as the file can tell.
#pragma once

#include "model/recording.h"

namespace dl {

ChannelReadings filedAndReadBack(const ChannelReadings& readings, int32_t model, char unit);

}  // namespace dl
