// A logger's history written out in any record format, record by record as the
// archive hands them over, so that a history longer than one recording holds is
// written whole. The same writers as a recording's, so the same records give the
// same bytes (but for the data file's date of writing).
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive.h"
#include "files/record_formats.h"
#include "files/text_piece_writer.h"
#include "model/logger_clock.h"

namespace dl {

// Which stretch of which logger's history, and how to write it.
struct HistoryExport {
  std::string place;  // a place's history (its loggers' records while there) in place of one logger's
  std::string id;
  int32_t model = 99;
  LoggerClock fromClock = kHistoryFirstClock, toClock = kHistoryLastClock;
  RecordFormat format = RecordFormat::DataFile;
  DateOrder dateOrder = DateOrder::MonthDayYear;  // of the data file's dates and the workbook's date cells
  std::string today;                              // the data file's date of writing (line 2); empty: today's
  CsvOptions csv;

  RecordWriterOptions writerOptions() const { return {dateOrder, today, csv}; }
};

// What an export to a file did.
struct HistoryExportOutcome {
  bool written = false;
  int64_t records = 0;
  bool archiveFailed = false;  // the archive failed (else the options or writing the file did)
  std::string why;
};

// Hands the history to `writer` (begin and every record; finishing is the
// caller's). False with the reason when the archive fails; *records (if given) is
// the number of records handed over.
bool streamHistoryTo(Archive& archive, const HistoryExport& what, RecordWriter& writer, int64_t* records,
                     std::string* why);
// Appends the text of a text format to `out`; false with the reason when the
// archive fails or the options are refused, `out` then as it was.
bool writeHistory(Archive& archive, const HistoryExport& what, std::string& out, int64_t* records, std::string* why);
// The text of a text format handed to `sink` a piece at a time as the archive hands
// over the records (standard output), so that memory stays flat however long the
// history. False with the reason when the archive fails, the options are refused
// or the sink refuses a piece; what the sink took before stays taken.
bool writeHistoryInPieces(Archive& archive, const HistoryExport& what, TextPieceSink sink, int64_t* records,
                          std::string* why);
// Writes the file atomically, in the format `what` names, whatever the records.
bool saveHistory(Archive& archive, const HistoryExport& what, const std::string& path, int64_t* records,
                 std::string* why);
// As saveHistory, but a range without records writes no file ("no records in that
// range"), and the outcome tells an archive that failed from a file that did.
HistoryExportOutcome exportHistoryFile(Archive& archive, const HistoryExport& what, const std::string& path);

}  // namespace dl
