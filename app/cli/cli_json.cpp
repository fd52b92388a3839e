#include "app/cli/cli_json.h"

#include <cmath>
#include <cstdio>

#include "analysis/value_text.h"

namespace dl::cli {

// Text as a JSON string. Bytes that are not UTF-8 are taken as Latin-1, so that the
// output stays valid whatever a file's ID holds.
void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // A well-formed UTF-8 sequence passes as it is.
      const std::size_t length = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
      bool sequence = length > 0 && i + length <= text.size();
      for (std::size_t k = 1; sequence && k < length; ++k)
        sequence = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
      if (sequence) {
        out.append(text.substr(i, length));
        i += length - 1;
      } else {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out += buf;
      }
    }
  }
  out += '"';
}

void appendJsonNumber(std::string& out, std::optional<double> v) {
  out += v && std::isfinite(*v) ? shortestNumberText(*v) : std::string("null");
}

}  // namespace dl::cli
