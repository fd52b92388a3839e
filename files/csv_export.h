// The records as CSV for spreadsheets: a header row naming each column with its
// unit, then one row per record held. Commas separate fields, CR LF ends rows;
// timestamps are ISO 8601 local date-times whatever the date order, numbers use a
// dot, and an error reading is its E-code text, which a spreadsheet leaves out of
// sums and charts. Every channel the model has is a column, in channel order;
// temperatures are in the store's unit.
#pragma once

#include <string>

#include "model/record_store.h"

namespace dl {

void writeCsv(std::string& out, const RecordStore& store, int dateFormat);
// Written atomically, like the data file; false with a one-line reason in *error.
bool saveCsv(const std::string& path, const RecordStore& store, int dateFormat, std::string* error);

}  // namespace dl
