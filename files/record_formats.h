// Every format records are exported in, one row each: the file name extension that
// asks for it, the file dialogs' filter, and whether it is text. Whatever writes
// records to a named file (the command line, the window, the archive's exports)
// chooses the format here and makes the writer through record_file_writer.h; a new
// format is a writer and a row (and its case where the writers are made).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/csv_export.h"
#include "files/record_writer.h"
#include "model/logger_clock.h"

namespace dl {

enum class RecordFormat { DataFile, Csv, Workbook };

struct RecordFormatRow {
  RecordFormat format;
  const char* extension;  // without the dot, lower case
  const char* filter;     // the file dialogs' name filter
  const char* name;       // in messages
  bool text;              // text that can go to standard output (the workbook is not)
};

inline constexpr RecordFormatRow kRecordFormats[] = {
    {RecordFormat::DataFile, "txt", "ASCII files(*.txt)", "data file", true},
    {RecordFormat::Csv, "csv", "CSV files (*.csv)", "CSV", true},
    {RecordFormat::Workbook, "xlsx", "Excel workbook (*.xlsx)", "workbook", false},
};

const RecordFormatRow& recordFormatRow(RecordFormat format);

// What the writers are told beside the records.
struct RecordWriterOptions {
  DateOrder dateOrder = DateOrder::MonthDayYear;  // of the data file's dates and the workbook's date cells
  std::string today;                              // the data file's date of writing (line 2); empty: today's
  CsvOptions csv;
};

// The format a file name asks for by its extension (any case). A name without an
// extension, and "-" (standard output), take `fallback`. Nothing, with the reason in
// *why (if given), for an extension no format has:
//   "cannot tell the format of x.json: name it .txt (data file), .csv (CSV) or .xlsx (workbook)"
std::optional<RecordFormat> recordFormatOf(std::string_view path, RecordFormat fallback, std::string* why);

// Empty when the options can be written in the format; otherwise why not.
std::string recordOptionsProblem(RecordFormat format, const RecordWriterOptions& options);

// A writer of a text format appending to `out`; nothing for the workbook. The
// options must be ones recordOptionsProblem accepts.
std::unique_ptr<RecordWriter> makeRecordTextWriter(RecordFormat format, std::string& out,
                                                   const RecordWriterOptions& options);

// A writer of a text format into the file at `path`, replaced atomically at
// finish(); nothing for the workbook (record_file_writer.h makes every format's).
// The text goes to the temporary file in pieces of about kTextFilePieceBytes as
// it is made, so that a long history takes no more memory than a short one.
constexpr std::size_t kTextFilePieceBytes = 1 << 20;
std::unique_ptr<RecordWriter> makeRecordTextFileWriter(RecordFormat format, const std::string& path,
                                                       const RecordWriterOptions& options);

}  // namespace dl
