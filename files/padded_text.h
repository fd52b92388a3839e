// Right-aligned text fields of the data file's lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dl {

// Appends `text` to `out`, with blanks in front to fill `width` characters.
inline void appendPadded(std::string& out, std::string_view text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out.append(text);
}

}  // namespace dl
