// The charts of a report, worked out from the recording: the records the report
// covers (only the channels the model records, each on the axis of its quantity,
// CO on one of its own), the limits with the stretches beyond them, the error
// readings, and the recordings compared with it; and the daily chart of a longer
// recording (per channel a band from each day's least to its most, a line through
// the means).
#pragma once

#include <string>
#include <vector>

#include "analysis/daily_summary.h"
#include "analysis/limits.h"
#include "analysis/record_range.h"
#include "model/logger_clock.h"
#include "model/recording.h"
#include "report/paper_chart.h"

namespace dl {

// A recording drawn over the one reported on, as the window compares them.
struct ComparedRecording {
  const Recording* recording = nullptr;
  std::string name;  // its legend entry
  double shift = 0;  // added to its clock values
  Qt::PenStyle line = Qt::DashLine;
};

// `results` are the limits evaluated over `range` of `recording`.
PaperChart recordsChart(const Recording& recording, RecordRange range, const std::vector<LimitResult>& results,
                        DateOrder dateOrder, const std::vector<ComparedRecording>& compared = {});

// The days of `days` (from dailySummaries of `recording`), each channel's band and
// mean line against the axes of recordsChart.
PaperChart dailyChart(const Recording& recording, const std::vector<DaySummary>& days, DateOrder dateOrder);

// The legend's name of a channel on paper: "Air temperature", "CO2".
std::string paperChannelName(int channel);

}  // namespace dl
