// The words of a data file's lines, split at blanks as the reader of its header
// and of its records both split them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace dl::data_file_parts {

inline constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
inline constexpr auto kBlankTable = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = isBlank(static_cast<char>(c));
  return t;
}();
inline bool blank(char c) { return kBlankTable[static_cast<unsigned char>(c)]; }

// The next blank-separated word of `line` from `pos` on; empty when none is left.
inline std::string_view nextWord(std::string_view line, std::size_t& pos) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin + pos;
  while (p != end && blank(*p)) ++p;
  const char* const start = p;
  while (p != end && !blank(*p)) ++p;
  pos = static_cast<std::size_t>(p - begin);
  return std::string_view(start, static_cast<std::size_t>(p - start));
}

inline std::string_view secondWord(std::string_view line) {
  std::size_t pos = 0;
  nextWord(line, pos);
  return nextWord(line, pos);
}

inline std::string_view cut(std::string_view word, std::size_t max) {
  return word.size() <= max ? word : std::string_view(word.data(), max);
}

}  // namespace dl::data_file_parts
