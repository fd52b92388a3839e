// The chart's Back and Forward: the visible ranges after each zoom, wheel burst,
// drag, Full view or typed range. A step made while the previous step's gesture is
// still going on (more wheel steps, more drag moves) replaces that step, so one
// gesture is one step. Plain C++.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "views/axis_scaling.h"

namespace dl {

// What the chart shows: the x range and the left and right y ranges (the gas and
// velocity axes follow the right one).
struct ChartViewRanges {
  AxisRange x, left, right;
  bool operator==(const ChartViewRanges&) const = default;
};

class ZoomHistory {
 public:
  // Forgets every step: `view` is where Back ends.
  void reset(const ChartViewRanges& view) {
    steps_.assign(1, view);
    at_ = 0;
    gesture_ = 0;
  }

  // The view after a change. `gesture` 0 is a step of its own; the same nonzero
  // gesture as the step before continues it. A view equal to the current one is
  // no step. Steps ahead of the current one are dropped.
  void record(const ChartViewRanges& view, int gesture = 0) {
    if (steps_.empty()) {
      reset(view);
      return;
    }
    const bool continues = gesture != 0 && gesture == gesture_ && at_ > 0 && at_ + 1 == steps_.size();
    if (continues) {
      if (view == steps_[at_ - 1]) {  // the gesture came back to where it began
        steps_.pop_back();
        --at_;
        gesture_ = 0;
      } else {
        steps_[at_] = view;
      }
      return;
    }
    if (view == steps_[at_]) return;  // leaves a gesture under way as it is
    steps_.resize(at_ + 1);
    steps_.push_back(view);
    ++at_;
    gesture_ = gesture;
  }

  bool canGoBack() const { return at_ > 0; }
  bool canGoForward() const { return at_ + 1 < steps_.size(); }

  // The view to show, or nothing at either end. Ends any gesture.
  std::optional<ChartViewRanges> back() {
    gesture_ = 0;
    if (!canGoBack()) return std::nullopt;
    return steps_[--at_];
  }
  std::optional<ChartViewRanges> forward() {
    gesture_ = 0;
    if (!canGoForward()) return std::nullopt;
    return steps_[++at_];
  }

 private:
  std::vector<ChartViewRanges> steps_;
  std::size_t at_ = 0;
  int gesture_ = 0;
};

}  // namespace dl
