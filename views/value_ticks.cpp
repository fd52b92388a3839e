#include "views/value_ticks.h"

#include <algorithm>
#include <cmath>

namespace dl {

ValueTicks chooseValueTicks(double lower, double upper, int maxTicks) {
  ValueTicks t;
  if (!std::isfinite(lower) || !std::isfinite(upper)) return t;
  if (lower > upper) std::swap(lower, upper);
  if (upper - lower < 1e-9) {
    lower -= 1;
    upper += 1;
  }
  const int steps = std::clamp(maxTicks, 2, 100);
  const double rough = (upper - lower) / steps;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    t.step = m * power;
    // A little slack, so that a span of exactly n steps is not pushed to the next step.
    if (t.step * steps >= (upper - lower) * (1 - 1e-9)) break;
  }
  t.lower = std::floor(lower / t.step + 1e-9) * t.step;
  t.upper = std::ceil(upper / t.step - 1e-9) * t.step;
  if (t.upper - t.lower > t.step * steps * (1 + 1e-9)) {
    // Rounding both ends out took one step more than there is room for.
    t.step *= 2;
    t.lower = std::floor(lower / t.step + 1e-9) * t.step;
    t.upper = std::ceil(upper / t.step - 1e-9) * t.step;
  }
  t.decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(t.step) - 1e-9)));
  if (std::fabs(std::round(t.step * std::pow(10.0, t.decimals)) - t.step * std::pow(10.0, t.decimals)) > 1e-6)
    ++t.decimals;  // 2.5, 0.25
  const int count = static_cast<int>(std::llround((t.upper - t.lower) / t.step));
  for (int i = 0; i <= count; ++i) t.ticks.push_back(t.lower + i * t.step);
  return t;
}

}  // namespace dl
