// The chart of a report: a chart of its own, never shown, over the records the
// report covers, with every channel the model has and the limits drawn as the
// window draws them (lines, bands, the stretches beyond them shaded). It draws
// onto paper as vector graphics.
#pragma once

#include <memory>
#include <vector>

#include "analysis/limits.h"
#include "analysis/record_range.h"
#include "model/recording.h"
#include "views/axis_scaling.h"

namespace dl {

class ChartView;

class ReportChart {
 public:
  // `results` are the limits evaluated over `range` of `recording`, which must
  // outlive the chart.
  ReportChart(const Recording& recording, RecordRange range, const std::vector<LimitResult>& results, int dateOrder);
  ~ReportChart();
  ReportChart(const ReportChart&) = delete;
  ReportChart& operator=(const ReportChart&) = delete;

  ChartView& view() { return *view_; }

 private:
  Recording slice_;  // the records in range: the chart draws from it
  AxisScaling scaling_;
  int dateOrder_;
  std::unique_ptr<ChartView> view_;
};

}  // namespace dl
