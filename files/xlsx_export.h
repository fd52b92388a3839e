// The records as an Excel workbook (.xlsx).
//
// Sheet "Records": the CSV's column heads (record number, date time, one column per
// channel the model has, in channel order; there is no flags column, since an error
// reading stays in its own cell), with the header row frozen. Date-times are real
// date cells shown in the date order given; measurements are numbers with the
// table's decimals; an error reading is its E-code text in a red cell.
//
// Sheet "Description": the logger's model, ID, unit, sample interval, start and end
// time, and the records announced and held.
#pragma once

#include <string>

#include "model/recording.h"

namespace dl {

// Written atomically, like the data file: an existing file survives a failure.
// False with a one-line reason in *error (if given).
bool saveXlsx(const std::string& path, const Recording& recording, int dateOrder, std::string* error);

}  // namespace dl
