// How the program names a logger model, in the window, on paper, in reports and
// workbooks and on the command line alike.
#pragma once

#include <cstdint>
#include <string>

namespace dl {

// The name the logger gives itself at the start of its version text, with the
// code the data files carry: "40362 (97)". A code outside 96..99: "unknown (code 50)".
std::string modelDisplayName(int32_t code);

}  // namespace dl
