// Decimal integer texts written straight into a buffer: the show, table and CSV
// writers make hundreds of thousands of them per file, and printf or std::string
// per number would cost most of their time.
#pragma once

#include <charconv>
#include <cstdint>

namespace dl {

// Decimal digits of v, written from the end by pairs; std::to_chars does the same
// but is not inlined here, and cells are mostly a few digits long.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
inline char* putUnsigned(char* out, uint32_t v) {
  const int digits = v < 10           ? 1
                     : v < 100        ? 2
                     : v < 1000       ? 3
                     : v < 10000      ? 4
                     : v < 100000     ? 5
                     : v < 1000000    ? 6
                     : v < 10000000   ? 7
                     : v < 100000000  ? 8
                     : v < 1000000000 ? 9
                                      : 10;
  char* p = out + digits;
  while (v >= 100) {
    const uint32_t pair = (v % 100) * 2;
    v /= 100;
    *--p = kDigitPairs[pair + 1];
    *--p = kDigitPairs[pair];
  }
  if (v >= 10) {
    *--p = kDigitPairs[v * 2 + 1];
    *--p = kDigitPairs[v * 2];
  } else {
    *--p = static_cast<char>('0' + v);
  }
  return out + digits;
}
inline char* putInteger(char* out, int64_t v) {
  if (v >= 0 && v <= UINT32_MAX) return putUnsigned(out, static_cast<uint32_t>(v));
  if (v < 0 && v >= -static_cast<int64_t>(UINT32_MAX)) {
    *out++ = '-';
    return putUnsigned(out, static_cast<uint32_t>(-v));
  }
  return std::to_chars(out, out + 20, v).ptr;
}

}  // namespace dl
