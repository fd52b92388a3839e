// Tables of texts for people on a terminal: columns aligned, the first to the
// left and the others to the right.
#pragma once

#include <string>

#include "analysis/statistics_table.h"

namespace dl::cli {

// Width on a terminal: UTF-8 continuation bytes take no room.
std::size_t displayWidth(const std::string& text);
// The first column left-aligned, the others right-aligned, two blanks between.
void appendAligned(std::string& out, const TextTable& table);

}  // namespace dl::cli
