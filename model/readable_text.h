// A logger's ID (or any text that came as bytes) as text that can be shown
// everywhere alike: the command line's lists, the window and the workbook. An ID
// is the logger's bytes; it may be Latin-1, or UTF-8 cut in the middle of a
// character. Bytes that form well-formed UTF-8 are kept; every other byte is taken
// as Latin-1 (0xE9 shows as "é"); control characters, which neither a sheet's XML
// nor a tab-separated list can carry, show as '?'. The result is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace dl {

std::string readableText(std::string_view bytes);

}  // namespace dl
