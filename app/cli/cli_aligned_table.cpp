/*
 * Lays out a table in two passes, measuring all cells before writing any, with the first column
 * flush left and the others flush right.
 */
#include "app/cli/cli_aligned_table.h"

#include <algorithm>
#include <vector>

namespace dl::cli {

std::size_t displayWidth(const std::string& text) {
  // Counts UTF-8 code points by skipping continuation bytes, so "é" is one wide, not two.
  std::size_t width = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++width;
  return width;
}

void appendAligned(std::string& out, const TextTable& table) {
  // The header sets the number of columns; further cells in a row are dropped.
  std::vector<std::size_t> widths(table.header.size(), 0);
  auto measure = [&](const std::vector<std::string>& row) {
    for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
      widths[c] = std::max(widths[c], displayWidth(row[c]));
  };
  measure(table.header);
  for (const auto& row : table.rows) measure(row);
  auto line = [&](const std::vector<std::string>& row) {
    for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
      const std::string pad(widths[c] - displayWidth(row[c]), ' ');
      if (c == 0) {
        out += row[c];
        // A lone cell gets no trailing spaces.
        if (row.size() > 1) out += pad;
      } else {
        out += "  " + pad + row[c];
      }
    }
    out += '\n';
  };
  line(table.header);
  for (const auto& row : table.rows) line(row);
}

}  // namespace dl::cli
