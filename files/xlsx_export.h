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

#include <cstdint>
#include <memory>
#include <string>

#include "files/record_writer.h"
#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl {

// Records a workbook takes: a sheet's rows but the header row.
inline constexpr int64_t kXlsxRecordsMax = 1048575;

// Writes the workbook record by record, so that a history of any length a sheet
// takes becomes one; the file is replaced atomically at finish(), and a writer
// dropped before it leaves nothing behind.
class XlsxWriter final : public RecordWriter {
 public:
  XlsxWriter(std::string path, DateOrder dateOrder);
  ~XlsxWriter() override;
  void begin(const LoggerDescription& description) override;
  void record(LoggerClock clock, const ChannelReadings& readings) override;
  bool finish(std::string* error) override;

 private:
  struct Book;
  std::string path_;
  DateOrder dateOrder_;
  std::unique_ptr<Book> book_;
};

// Written atomically, like the data file: an existing file survives a failure.
// False with a one-line reason in *error (if given).
bool saveXlsx(const std::string& path, const Recording& recording, DateOrder dateOrder, std::string* error);

}  // namespace dl
