/*
 * Turns an ID into text that fits on one line, and that text back into the same bytes. Writer and
 * reader share escapeAt, so a backslash is escaped exactly where reading would take it for an
 * escape. Changing that test for one side alone would break the round trip.
 */
#include "files/data_file_id.h"

#include "model/logger_id.h"

namespace dl {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether "\xHH" starts at `at`.
bool escapeAt(std::string_view text, std::size_t at) {
  // The length test comes first and guards the three look-aheads; a cut-off "\x4" at the end is
  // therefore plain text.
  return at + 3 < text.size() && text[at] == '\\' && text[at + 1] == 'x' && hexValue(text[at + 2]) >= 0 &&
         hexValue(text[at + 3]) >= 0;
}

}  // namespace

void appendFileIdText(std::string& out, std::string_view id) {
  const std::size_t firstKept = id.find_first_not_of(' ');
  const std::size_t lastKept = id.find_last_not_of(' ');
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    // In an ID of blanks only, firstKept is npos, so every blank counts as outer: two blanks
    // become "\x20\x20".
    const bool outerBlank = c == ' ' && (i < firstKept || i > lastKept);
    if (isControlCharacter(c) || outerBlank || escapeAt(id, i)) {
      const auto b = static_cast<unsigned char>(c);
      out.append("\\x");
      out.push_back(kHexDigits[b >> 4]);
      out.push_back(kHexDigits[b & 0xF]);
    } else {
      out.push_back(c);
    }
  }
}

std::string idFromFileText(std::string_view text) {
  std::string id;
  id.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (escapeAt(text, i)) {
      id.push_back(static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3])));
      // With the loop's own step this passes all four characters, and the decoded byte is not
      // looked at again: "\x5Cx41" gives the four characters "\x41", not "A".
      i += 3;
    } else {
      id.push_back(text[i]);
    }
  }
  return id;
}

}  // namespace dl
