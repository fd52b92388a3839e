// The value fields of a record line, written and read.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "files/data_file.h"
#include "files/padded_text.h"
#include "files/plain_value_word.h"
#include "files/unit_channels.h"
#include "model/units.h"

namespace dl {

namespace {

constexpr int32_t kUnholdableReading = kUnholdableWordReading;
constexpr bool fitsRawReading(int64_t v) { return v >= -32768 && v <= 32767; }

// printf("%<width>.<precision>f") of reading / divisor computed in single
// precision, where divisor is 10^precision.
void appendScaled(std::string& out, int32_t reading, int32_t divisor, int precision, std::size_t width) {
  char buf[64];
  char* end;
  if (reading > -1'000'000 && reading < 1'000'000) {
    // Here the float quotient lies so close to the decimal reading / divisor that
    // rounding it to `precision` places gives exactly the reading's own digits.
    char* p = buf + sizeof buf;
    end = p;
    uint32_t v = static_cast<uint32_t>(reading < 0 ? -reading : reading);
    for (int k = 0; k < precision; ++k, v /= 10) *--p = static_cast<char>('0' + v % 10);
    if (precision > 0) *--p = '.';
    do {
      *--p = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    if (reading < 0) *--p = '-';
    appendPadded(out, std::string_view(p, static_cast<std::size_t>(end - p)), width);
    return;
  }
  const float value = static_cast<float>(reading) / static_cast<float>(divisor);
  end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, precision).ptr;
  appendPadded(out, std::string_view(buf, static_cast<std::size_t>(end - buf)), width);
}

// The decimal number `word` is as a float: ±inf when it is too large for a float,
// 0 when too small. False when the word is not a number as a whole (nothing but an
// optional sign, digits with an optional decimal point, and an optional exponent);
// "nan" and "inf" are none.
bool wordNumber(std::string_view word, float& out) {
  // Most words are short plain decimals ("-12.5"). With at most seven digits and
  // seven decimals, digits and power of ten are exact floats and one division
  // rounds them as correctly as a full conversion would.
  {
    const char* p = word.data();
    const char* const end = p + word.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    uint32_t mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    const bool some = p != end;
    for (; p != end; ++p) {
      const uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0';
      if (digit <= 9) {
        mantissa = mantissa * 10 + digit;
        ++digits;
        decimals += point ? 1 : 0;
      } else if (*p == '.' && !point && digits > 0) {
        point = true;
      } else {
        break;
      }
    }
    if (some && p == end && digits <= 7 && (!point || decimals > 0)) {
      static constexpr float kPowers[8] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
      const float v = static_cast<float>(mantissa) / kPowers[decimals];
      out = negative ? -v : v;
      return true;
    }
  }
  // A plus sign is taken as well (the conversion does not), but not before a minus.
  const std::size_t from = !word.empty() && word[0] == '+' ? 1 : 0;
  std::size_t first = from;
  if (first < word.size() && word[first] == '-') {
    if (from == 1) return false;
    ++first;
  }
  // The conversion would take "nan" and "inf" too; a number starts with a digit or a point.
  if (first >= word.size() || !((word[first] >= '0' && word[first] <= '9') || word[first] == '.')) return false;
  const char* begin = word.data() + from;
  const char* end = word.data() + word.size();
  float v = 0.0f;
  const auto r = std::from_chars(begin, end, v, std::chars_format::general);
  if (r.ec == std::errc::invalid_argument || r.ptr != end) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Words are short (cut to their field), so only the exponent can take the
    // number out of range: a negative exponent means too small, else too large.
    const std::string_view matched(begin, static_cast<std::size_t>(r.ptr - begin));
    const std::size_t e = matched.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < matched.size() && matched[e + 1] == '-';
    const bool negative = !matched.empty() && matched[0] == '-';
    if (tiny)
      out = negative ? -0.0f : 0.0f;
    else
      out = negative ? -INFINITY : INFINITY;
    return true;
  }
  out = v;
  return true;
}

}  // namespace

void appendErrorField(std::string& out, int32_t reading) {
  char buf[32];
  std::snprintf(buf, sizeof buf, " E%02lld ", static_cast<long long>(32767 - static_cast<int64_t>(reading)));
  out.append(buf);
}

void appendValueField(std::string& out, int32_t reading, int32_t divisor) {
  if (reading > kErrorReadingFrom) {
    appendErrorField(out, reading);
    return;
  }
  int precision;
  switch (divisor) {
    case 10: precision = 1; break;
    case 1: precision = 0; break;
    case 100: precision = 2; break;
    case 1000: precision = 3; break;
    default: return;
  }
  out.push_back(' ');
  appendScaled(out, reading, divisor, precision, 5);
  out.push_back(' ');
}

ValueWordReading readValueWord(std::string_view word, int32_t divisor, int channel, char unit) {
  word = word.substr(0, std::min(word.size(), kFileValueWordMax));
  if (!word.empty() && word[0] == 'E') {
    int64_t code = 0;
    for (std::size_t i = 1; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
      if (code < 1'000'000) code = code * 10 + (word[i] - '0');
    const int64_t reading = 32767 - code;
    return {fitsRawReading(reading) ? static_cast<int32_t>(reading) : kUnholdableReading, true};
  }
  const bool celsius = (unit == 'C' || unit == 'c') && followsTemperatureUnit(channel);
  int32_t plain = 0;
  if (plainWordReading(word, divisor, celsius, plain)) return {plain, true};
  float value = 0.0f;
  if (!wordNumber(word, value)) return {kUnholdableReading, false};
  if (celsius) value = static_cast<float>(celsiusToFahrenheit(value));
  if (!std::isfinite(value)) return {kUnholdableReading, true};
  const int32_t reading = scaledReading(value, divisor);
  return {fitsRawReading(reading) ? reading : kUnholdableReading, true};
}

int32_t readingFromWord(std::string_view word, int32_t divisor, int channel, char unit) {
  return readValueWord(word, divisor, channel, unit).reading;
}

}  // namespace dl
