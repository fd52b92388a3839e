// Reads a text file line by line, the way the data-file reader needs it: each line
// without its end (CR LF, LF, or a CR on its own), cut to a maximum length, with the
// rest of an over-long line skipped.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace dl {

class LineReader {
 public:
  explicit LineReader(std::FILE* file, std::size_t bufferSize = 64 * 1024);

  // The next line into `line`, at most `maxChars` characters of it. False at the
  // end of the file or on a read error (see failed()); a last line without a line
  // end still counts as a line.
  bool next(std::string& line, std::size_t maxChars);
  // Whether reading stopped on an error rather than at the end of the file.
  bool failed() const { return error_; }

 private:
  bool fill();  // refills the buffer; false when nothing more can be read

  std::FILE* file_;
  std::vector<char> buf_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool eof_ = false;
  bool error_ = false;
};

}  // namespace dl
