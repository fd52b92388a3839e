#include "files/line_splitter.h"

#include <algorithm>
#include <cstring>

namespace dl {

bool LineSplitter::next(std::string_view& line, std::size_t maxChars) {
  if (pos_ >= text_.size()) return false;
  const char* from = text_.data() + pos_;
  const std::size_t avail = text_.size() - pos_;
  // The line ends at the first LF or CR, whichever comes first.
  const char* lf = static_cast<const char*>(std::memchr(from, '\n', avail));
  const std::size_t upToLf = lf ? static_cast<std::size_t>(lf - from) : avail;
  const char* cr = static_cast<const char*>(std::memchr(from, '\r', upToLf));
  const std::size_t length = cr ? static_cast<std::size_t>(cr - from) : upToLf;
  line = std::string_view(from, std::min(length, maxChars));
  pos_ += length;
  if (pos_ < text_.size()) {
    const char end = text_[pos_++];
    // CR LF is one line end.
    if (end == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  return true;
}

}  // namespace dl
