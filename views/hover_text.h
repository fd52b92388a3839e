// What the chart's hover box says about one record, and which record a position on
// the x axis is nearest to. Plain C++, so that both are tested without a window.
#pragma once

#include <string>
#include <vector>

#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl {

// Unit shown after a channel's value: "°C" or "°F" for the temperatures (as the
// recording's unit letter says), "%", "ppm", "m/s"; empty for a bad channel.
std::string channelUnitText(int channel, bool celsius);

// The hover box's lines for record `record` (counted from 0): first the date (in the
// date order) and time, then one line per channel given, in the order given, such as
// "Tair: 23.4 °C" or "RH: E36" for an error reading (no unit). The value is the
// table's own text. Channels the table leaves empty for the model are left out.
// Empty for a record the recording does not hold.
std::string hoverText(const Recording& recording, int record, const std::vector<int>& channels, DateOrder dateOrder);
// The same lines for the recording the table shows, the first headed by the
// record's number in the table: "No. 437  2024-03-14 17:42:00". Empty as hoverText.
std::string numberedHoverText(const Recording& recording, int record, const std::vector<int>& channels,
                              DateOrder dateOrder);

// The record (counted from 0) nearest to x: a clock value in time mode, where the
// records' clocks rise, else a record number 1..n. Positions beyond the records give
// the first or the last; a tie goes to the later record. -1 when there are no
// records or x is not a number.
int nearestRecord(const Recording& recording, double x, bool timeMode);

}  // namespace dl
