// The records as CSV for spreadsheets: a header row naming each column with its
// unit, then one row per record. Commas separate fields, CR LF ends rows;
// timestamps are ISO 8601 local date-times whatever the date order, numbers use a
// dot, and an error reading is its E-code text, which a spreadsheet leaves out of
// sums and charts. Every channel the model has is a column, in channel order;
// temperatures are in the recording's unit.
#pragma once

#include <string>

#include "model/recording.h"

namespace dl {

// Appends the CSV text of the recording to `out`. The date order does not change it
// (timestamps are always year first); it is taken for symmetry with the data file.
void writeCsv(std::string& out, const Recording& recording, int dateOrder);
// Written atomically, like the data file; false with a one-line reason in *error.
bool saveCsv(const std::string& path, const Recording& recording, int dateOrder, std::string* error);

}  // namespace dl
