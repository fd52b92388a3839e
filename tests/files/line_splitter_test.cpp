/*
 * Runs texts through LineSplitter and checks which runs of CR and LF make one line end, where a
 * long line is cut and how lines are counted. The table and the long texts go through split(),
 * which drains a fresh splitter with one cut length, so a case cannot affect the next. The
 * counting test calls next() itself, because the line number has to be looked at between calls.
 */
#include "files/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dl {
namespace {

// Each view is copied into a string, so the result depends neither on the text staying alive nor
// on line, which the next call overwrites.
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
      // A CR LF file whose line ends were converted once more (or twice).
      {"CR CR LF is one end", "a\r\r\nb\r\r\n", 10, {"a", "b"}},
      {"CR CR CR LF is one end", "a\r\r\r\nb", 10, {"a", "b"}},
      {"CRs without an LF are ends each", "a\r\rb\r", 10, {"a", "", "b"}},
      {"CR CR at the very end", "a\r\r", 10, {"a", ""}},
      {"CR LF LF is two ends", "a\r\n\nb", 10, {"a", "", "b"}},
      {"empty lines", "\r\n\n\r", 10, {"", "", ""}},
      {"just a line end", "\n", 10, {""}},
      {"cut, the rest skipped", "abcdef\r\nxy\r\n", 3, {"abc", "xy"}},
      {"cut exactly at the end", "abc\nd", 3, {"abc", "d"}},
      {"NUL is no line end", std::string("a\0b\nc", 5), 10, {std::string("a\0b", 3), "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split(c.text, c.maxChars), c.lines) << c.name;
}

TEST(LineSplitter, CountsLinesAsTheyAreGiven) {
  // Gives "a", "b", "" and "c": CR CR LF counts once, and the empty line between the two LFs has a
  // number of its own.
  LineSplitter lines("a\r\r\nb\n\nc");
  std::string_view line;
  EXPECT_EQ(lines.lineNumber(), 0);
  for (int n = 1; n <= 4; ++n) {
    ASSERT_TRUE(lines.next(line, 10));
    EXPECT_EQ(lines.lineNumber(), n);
  }
  EXPECT_EQ(line, "c");
  EXPECT_FALSE(lines.next(line, 10));
  // The call that found no more lines must not have moved the number.
  EXPECT_EQ(lines.lineNumber(), 4);
}

// Long texts with one kind of line end only, and lines far longer than the cut.
TEST(LineSplitter, LongTextsOfEachLineEnd) {
  for (const char* end : {"\r", "\n", "\r\n", "\r\r\n"}) {
    std::string text;
    // The longest line has 703 characters (699 x's and a four-digit number), so the cut at 1000
    // leaves all of them whole.
    for (int i = 0; i < 3000; ++i)
      text += std::string(static_cast<std::size_t>(i % 700), 'x') + std::to_string(i) + end;
    const std::vector<std::string> got = split(text, 1000);
    // Has to stop the test on a wrong count, since the loop below indexes up to the expected size.
    ASSERT_EQ(got.size(), 3000u) << end;
    for (int i = 0; i < 3000; i += 37)
      EXPECT_EQ(got[static_cast<std::size_t>(i)],
                std::string(static_cast<std::size_t>(i % 700), 'x') + std::to_string(i));
  }
}

}  // namespace
}  // namespace dl
