#include "files/line_splitter.h"

#include <algorithm>
#include <cstring>

namespace dl {

namespace {

// Offset of the first CR or LF in [from, from + avail), or avail. The search looks
// at a growing window, so that a text with only one kind of line end is not
// searched to its end for the other kind on every line.
std::size_t lineEndOffset(const char* from, std::size_t avail) {
  std::size_t searched = 0;
  for (std::size_t window = 512;; window *= 2) {
    const std::size_t upTo = std::min(window, avail);
    const char* p = from + searched;
    const std::size_t n = upTo - searched;
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', n));
    const std::size_t toLf = lf ? static_cast<std::size_t>(lf - p) : n;
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', toLf));
    if (cr) return searched + static_cast<std::size_t>(cr - p);
    if (lf) return searched + toLf;
    if (upTo == avail) return avail;
    searched = upTo;
  }
}

}  // namespace

bool LineSplitter::next(std::string_view& line, std::size_t maxChars) {
  if (pos_ >= text_.size()) return false;
  const char* from = text_.data() + pos_;
  const std::size_t length = lineEndOffset(from, text_.size() - pos_);
  line = std::string_view(from, std::min(length, maxChars));
  ++lineNumber_;
  pos_ += length;
  if (pos_ >= text_.size()) return true;
  if (text_[pos_] == '\n') {
    ++pos_;
    return true;
  }
  // CRs up to an LF are one line end; a CR before anything else is one on its own.
  std::size_t after = pos_;
  while (after < text_.size() && text_[after] == '\r') ++after;
  pos_ = after < text_.size() && text_[after] == '\n' ? after + 1 : pos_ + 1;
  return true;
}

}  // namespace dl
