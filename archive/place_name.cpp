#include "archive/place_name.h"

#include <cstdint>

#include "archive/survey_definition.h"

namespace dl {

namespace {

// The code point at `at` and its length in bytes; length 0 for bytes that are not
// well-formed UTF-8.
int decodeUtf8(std::string_view s, std::size_t at, uint32_t& cp) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[at + k]); };
  const std::size_t left = s.size() - at;
  const unsigned char lead = b(0);
  if (lead < 0x80) return cp = lead, 1;
  int n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (n == 0 || left < static_cast<std::size_t>(n)) return 0;
  cp = lead & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (int k = 1; k < n; ++k) {
    if ((b(static_cast<std::size_t>(k)) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(static_cast<std::size_t>(k)) & 0x3F);
  }
  const uint32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// The rules of a short name shown in lists and typed on the command line; `kind`
// says whose ("place", "survey") in the reason.
std::optional<std::string> shortNameProblem(std::string_view name, const std::string& kind, int maxCharacters) {
  if (name.empty()) return "a " + kind + " needs a name";
  int characters = 0;
  for (std::size_t at = 0; at < name.size();) {
    uint32_t cp = 0;
    const int n = decodeUtf8(name, at, cp);
    if (n == 0) return "a " + kind + " name must be UTF-8 text";
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return "a " + kind + " name may not hold control characters";
    at += static_cast<std::size_t>(n);
    ++characters;
  }
  if (characters > maxCharacters)
    return "a " + kind + " name has at most " + std::to_string(maxCharacters) + " characters (this one has " +
           std::to_string(characters) + ")";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> placeNameProblem(std::string_view name) {
  return shortNameProblem(name, "place", kPlaceNameMaxCharacters);
}

std::optional<std::string> surveyNameProblem(std::string_view name) {
  return shortNameProblem(name, "survey", kSurveyNameMaxCharacters);
}

}  // namespace dl
