/*
 * Formats numbers with std::to_chars, which ignores the locale and writes no terminating zero,
 * hence the end pointer.
 */
#include "analysis/value_text.h"

#include <charconv>

namespace dl {

std::string shortestNumberText(double value) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string fixedNumberText(double value, int decimals) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  // A fixed text too long for the buffer, such as that of 1e300, falls back to the shortest form.
  if (r.ec != std::errc()) return shortestNumberText(value);
  std::string text(buf, r.ptr);
  // A value that rounds to zero shows no sign.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

}  // namespace dl
