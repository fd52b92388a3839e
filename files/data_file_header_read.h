// The header of a data file, lines 1 to 6: the model, then the saved date, the
// ID, the sampling interval, the announced count and the unit.
#pragma once

#include <string>
#include <string_view>

#include "files/line_splitter.h"
#include "model/recording.h"

namespace dl::data_file_parts {

// The words that begin header lines 2 to 6, for a reason that names a missing one.
inline constexpr const char* kHeaderLineWords[7] = {"", "", "Date:", "ID=", "Sample_Rate=", "Total_Records=", "Unit:"};

// Line 1: the first word without its first character ("#") must start with a model code.
bool parseModelLine(std::string_view line, int32_t& model);

// What the header lines gave besides the description.
struct HeaderLines {
  int missingLine = 0;         // the first line the file ends before; 0 when all are there
  std::string_view savedDate;  // the date word of line 2
  std::string unreadable;      // the lines whose values cannot be read, as a reason
};

// Lines 2 to 6 into the description; the words before the values are not compared
// with anything. A value that is absent or does not parse leaves its default; one
// that is not wholly what the writer writes (an interval, a count, a unit letter)
// is named as unreadable, since the header then no longer says what the records
// are: a CR in an ID written by an earlier version shifts every line below it.
HeaderLines readHeaderLines(LineSplitter& lines, LoggerDescription& d);

}  // namespace dl::data_file_parts
