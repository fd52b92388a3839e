#include "files/line_reader.h"

#include <algorithm>
#include <cstring>

namespace dl {

LineReader::LineReader(std::FILE* file, std::size_t bufferSize)
    : file_(file), buf_(bufferSize > 0 ? bufferSize : 1) {}

bool LineReader::fill() {
  if (eof_ || error_) return false;
  pos_ = 0;
  len_ = std::fread(buf_.data(), 1, buf_.size(), file_);
  if (len_ == 0) {
    if (std::ferror(file_)) error_ = true;
    eof_ = true;
    return false;
  }
  return true;
}

bool LineReader::next(std::string& line, std::size_t maxChars) {
  line.clear();
  if (pos_ >= len_ && !fill()) return false;
  for (;;) {
    // Take characters up to the next line end in one go.
    const char* from = buf_.data() + pos_;
    const std::size_t avail = len_ - pos_;
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', avail));
    const std::size_t upTo = lf ? static_cast<std::size_t>(lf - from) : avail;
    const char* cr = static_cast<const char*>(std::memchr(from, '\r', upTo));
    const std::size_t i = pos_ + (cr ? static_cast<std::size_t>(cr - from) : upTo);
    if (line.size() < maxChars) {
      const std::size_t take = std::min(i - pos_, maxChars - line.size());
      line.append(buf_.data() + pos_, take);
    }
    if (i < len_) {
      const char end = buf_[i];
      pos_ = i + 1;
      if (end == '\r') {
        // CR LF is one line end; the LF may sit in the next buffer load.
        if (pos_ >= len_) fill();
        if (pos_ < len_ && buf_[pos_] == '\n') ++pos_;
      }
      return true;
    }
    pos_ = len_;
    if (!fill()) return true;  // the last line, without a line end
  }
}

}  // namespace dl
