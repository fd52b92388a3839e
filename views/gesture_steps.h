// Numbers the gestures that change the chart's view, so that one gesture is one
// step of the zoom history (see ZoomHistory::record): a press starts a gesture
// its drag moves continue; wheel steps closer in time than a burst are one
// gesture unless another gesture came between; a held arrow key (its repeats)
// is one gesture. Plain C++: the times are given, in milliseconds of a steady
// clock.
#pragma once

#include <cstdint>
#include <optional>

namespace dl {

class GestureSteps {
 public:
  static constexpr int64_t kWheelBurstMs = 600;  // wheel steps closer than this are one step

  // A mouse press: the gesture its moves belong to.
  int press() { return drag_ = ++last_; }
  int drag() const { return drag_; }

  // A wheel step at `nowMs`: its gesture.
  int wheel(int64_t nowMs) {
    if (!wheelAt_ || nowMs - *wheelAt_ > kWheelBurstMs || wheel_ != last_) wheel_ = ++last_;
    wheelAt_ = nowMs;
    return wheel_;
  }

  // An arrow key pressed, or repeated while held: its gesture.
  int arrowKey(bool autoRepeat) {
    if (!autoRepeat || key_ != last_) key_ = ++last_;
    return key_;
  }

 private:
  int last_ = 0;
  int drag_ = 0;
  int wheel_ = 0;
  int key_ = 0;
  std::optional<int64_t> wheelAt_;  // when the last wheel step came
};

}  // namespace dl
