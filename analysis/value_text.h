// Number texts of the analysis: the shortest text that reads back as the same
// double (for machine-readable output, which must not round), and fixed decimals
// (for people).
#pragma once

#include <string>

namespace dl {

// "21.4", "612", "0.1", "-3.0000000000000004", "1e+300"; whatever the locale.
std::string shortestNumberText(double value);
// `decimals` digits after the point, rounded; a decimal point whatever the locale.
std::string fixedNumberText(double value, int decimals);

}  // namespace dl
