// Texts of the record table's cells. Plain C++: the window's table model and the
// command-line tool's show both take them from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl {

// Record table columns 1..10: 1 record number, 2 date, 3 time, 4 Tair, 5 RH, 6 DP, 7 WBT, 8 CO, 9 CO2, 10 Vel.
constexpr int kTableColumns = 10;
int tableColumnChannel(int column);  // channel of a value column, -1 for columns 1..3 and bad columns
bool tableColumnFilled(int32_t model,
                       int column);  // columns 1..3 always; a value column when the model has its channel (Vel: none)
// Whether the model's records hold readings of the channel: the table fills its column.
bool channelHoldsReadings(int32_t model, int channel);
// The cell's text exactly as the table shows it (with its two trailing blanks where the format has them);
// *isError (if given) is set for an error reading. Empty for a column the model does not fill,
// and for a record the recording does not hold. Record n is numbered n + 1.
std::string tableCellText(const Recording& recording, DateOrder dateOrder, int record, int column,
                          bool* isError = nullptr);

// The same texts as tableCellText, written into a caller's buffer without a string
// per cell, for going through many records in order (each day's date text is made
// once).
class TableCellWriter {
 public:
  // Room a cell's text needs at most.
  static constexpr std::size_t kCellMax = 24;

  TableCellWriter(const Recording& recording, DateOrder dateOrder);
  // Writes the cell's text at `out` (kCellMax chars of room) and returns its end;
  // writes nothing for a cell tableCellText leaves empty.
  char* write(int record, int column, char* out, bool* isError = nullptr);

 private:
  // What each column needs, worked out once.
  struct Column {
    const int32_t* readings = nullptr;  // a value column's channel; null for columns 1..3
    bool filled = false;
    bool toCelsius = false;  // a temperature of a Celsius recording
    bool tenths = false;     // readings count tenths, else whole units
  };

  const Recording& recording_;
  ClockTextWriter clock_;
  Column columns_[kTableColumns + 1];
};

}  // namespace dl
