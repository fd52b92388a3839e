#include "files/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dl {
namespace {

std::vector<std::string> split(std::string_view text, std::size_t maxChars) {
  LineSplitter lines(text);
  std::vector<std::string> out;
  std::string_view line;
  while (lines.next(line, maxChars)) out.emplace_back(line);
  return out;
}

TEST(LineSplitter, LineEndsAndCuts) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t maxChars;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"nothing", "", 10, {}},
      {"CR LF", "ab\r\ncd\r\n", 10, {"ab", "cd"}},
      {"LF", "ab\ncd\n", 10, {"ab", "cd"}},
      {"lone CR", "ab\rcd\r", 10, {"ab", "cd"}},
      {"mixed ends", "a\r\nb\nc\rd", 10, {"a", "b", "c", "d"}},
      {"last line without an end", "ab\r\ncd", 10, {"ab", "cd"}},
      {"LF CR is two ends", "a\n\rb", 10, {"a", "", "b"}},
      {"CR CR LF is two ends", "a\r\r\nb", 10, {"a", "", "b"}},
      {"empty lines", "\r\n\n\r", 10, {"", "", ""}},
      {"just a line end", "\n", 10, {""}},
      {"cut, the rest skipped", "abcdef\r\nxy\r\n", 3, {"abc", "xy"}},
      {"cut exactly at the end", "abc\nd", 3, {"abc", "d"}},
      {"NUL is no line end", std::string("a\0b\nc", 5), 10, {std::string("a\0b", 3), "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split(c.text, c.maxChars), c.lines) << c.name;
}

}  // namespace
}  // namespace dl
