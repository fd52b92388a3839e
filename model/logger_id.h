// What a logger's ID may hold. The logger keeps whatever bytes it is sent, but an
// ID with a control character (a CR, a tab, a NUL) cannot be shown or typed, and
// the ID command refuses one.
#pragma once

#include <cstddef>
#include <string_view>

namespace dl {

// Longest ID the logger keeps: what is written into it beyond that is lost.
constexpr std::size_t kLoggerIdMaxLength = 10;

// The ASCII control characters, DEL included.
constexpr bool isControlCharacter(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

constexpr bool holdsControlCharacter(std::string_view text) {
  for (const char c : text)
    if (isControlCharacter(c)) return true;
  return false;
}

}  // namespace dl
