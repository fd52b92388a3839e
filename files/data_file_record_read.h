// The records of a data file, the lines after its header: their date order, then
// each line's clock value and readings.
#pragma once

#include <string_view>

#include "files/line_splitter.h"
#include "model/recording.h"

namespace dl::data_file_parts {

// How many of something could not be read, and the line of the first.
struct Unreadable {
  int count = 0;
  int firstLine = 0;
  void add(int line) {
    if (count++ == 0) firstLine = line;
  }
};

struct RecordLinesRead {
  Unreadable clocks;  // records whose date or time does not parse
  Unreadable values;  // value words that are not numbers
};

// The date order of the records from `lines` on (a copy: the records are read
// again), with the date of line 2 for what they leave open.
DateOrder fileDateOrder(LineSplitter lines, const char* textEnd, int32_t model, std::string_view savedDate,
                        DateOrder given);

// The record lines, up to the first line that is not one; as many as there are.
RecordLinesRead readRecordLines(LineSplitter& lines, const char* textEnd, DateOrder dateOrder,
                                RecordingBuilder& builder);

}  // namespace dl::data_file_parts
