// Splits a text into lines the way the data-file reader needs them: each line
// without its end, cut to a maximum length, with the rest of an over-long line
// skipped. A line ends at LF, at CR LF, at a run of CRs before an LF (a CR LF file
// that went through a line-end conversion once more), or at a CR on its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace dl {

class LineSplitter {
 public:
  explicit LineSplitter(std::string_view text) : text_(text) {}

  // The next line into `line` (a view into the text), at most `maxChars`
  // characters of it. False when the text is used up; a last line without a line
  // end still counts as a line.
  bool next(std::string_view& line, std::size_t maxChars);
  // The number of the line `next` gave last, from 1; 0 before the first.
  int lineNumber() const { return lineNumber_; }
  // How many characters of the text are not split yet.
  std::size_t remaining() const { return pos_ < text_.size() ? text_.size() - pos_ : 0; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int lineNumber_ = 0;
};

}  // namespace dl
