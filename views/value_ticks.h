// Where the ticks of a value axis go: steps of 1, 2, 2.5 or 5 times a power of ten,
// and the range widened to whole steps, so that the axis begins and ends on a tick.
// Plain C++: printed charts take their value ticks from here.
#pragma once

#include <vector>

namespace dl {

struct ValueTicks {
  double lower = 0, upper = 0;  // the range widened to whole steps
  double step = 0;
  int decimals = 0;           // what a tick label needs to show the step
  std::vector<double> ticks;  // lower to upper
};

// The smallest step that leaves no more than maxTicks steps over the span (at least
// two); an empty span is widened by one either side first.
ValueTicks chooseValueTicks(double lower, double upper, int maxTicks);

}  // namespace dl
