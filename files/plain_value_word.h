// The value words of a data file's record lines in the shape the writer gives
// them, read without floating point: the reader's common case, kept inline for
// its record loop. readValueWord (files/data_file.h) reads every other word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dl {

// What a value word turns into when its reading cannot be held (see readingFromWord).
constexpr int32_t kUnholdableWordReading = 32767;

namespace plain_word_detail {

// The digits of text[0..n) as a number; false when one of them is no digit.
inline bool decimalDigits(const char* text, std::size_t n, uint32_t& out) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(text[i])) - '0';
    if (digit > 9) return false;
    v = v * 10 + digit;
  }
  out = v;
  return true;
}

}  // namespace plain_word_detail

// The raw reading of a word in the shape the writer gives every measurement: an
// optional minus, then digits with exactly the divisor's decimals ("-12.5" in
// tenths, "612" in whole units), five digits at most; `celsius` for a temperature
// of a Celsius file. For these words integer arithmetic gives the very reading
// readValueWord's float conversion gives (the value-word tests compare the two for
// every such word); false for any other word, which readValueWord then reads.
inline bool plainWordReading(std::string_view word, int32_t divisor, bool celsius, int32_t& out) {
  const char* p = word.data();
  std::size_t n = word.size();
  const bool negative = n != 0 && *p == '-';
  if (negative) {
    ++p;
    --n;
  }
  uint32_t mantissa = 0;
  if (divisor == 10) {
    // Up to four digits, the point, one digit.
    if (n < 3 || n > 6 || p[n - 2] != '.') return false;
    uint32_t whole = 0;
    const uint32_t tenth = static_cast<uint32_t>(static_cast<unsigned char>(p[n - 1])) - '0';
    if (tenth > 9 || !plain_word_detail::decimalDigits(p, n - 2, whole)) return false;
    mantissa = whole * 10 + tenth;
  } else if (divisor == 1 && !celsius) {
    if (n < 1 || n > 5 || !plain_word_detail::decimalDigits(p, n, mantissa)) return false;
  } else {
    return false;
  }
  int32_t reading = negative ? -static_cast<int32_t>(mantissa) : static_cast<int32_t>(mantissa);
  if (celsius) {
    // Tenths of a degree Celsius to tenths of Fahrenheit: the exact 9 c / 5 + 320 is
    // never halfway between two integers, so it rounds to the nearest one.
    const int32_t f = 9 * reading + 1600;
    reading = f >= 0 ? (f + 2) / 5 : -((2 - f) / 5);
  }
  out = reading >= -32768 && reading <= 32767 ? reading : kUnholdableWordReading;
  return true;
}

}  // namespace dl
