// The name of a place a logger stands in: shown in lists, exports and reports and
// typed on the command line, so kept to one short line of text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dl {

constexpr int kPlaceNameMaxCharacters = 64;

// Why a name cannot be a place's (empty, not UTF-8, longer than 64 characters, or
// holding a control character); nothing when it can.
std::optional<std::string> placeNameProblem(std::string_view name);

}  // namespace dl
