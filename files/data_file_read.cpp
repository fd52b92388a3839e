// The reading half of the data file: from its bytes to a recording.
#include <string>

#include "files/data_file.h"
#include "files/data_file_header_read.h"
#include "files/data_file_record_read.h"
#include "files/line_splitter.h"
#include "files/whole_file.h"

namespace dl {

using namespace data_file_parts;

namespace {

void addReason(std::string& reason, const std::string& finding) {
  if (!reason.empty()) reason += "; ";
  reason += finding;
}

std::string countOf(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

DataFileRead readDataFile(std::string_view bytes, DateOrder dateOrder) {
  DataFileRead result;
  LineSplitter lines(bytes);
  std::string_view first;
  // Line 1 decides whether this is a data file at all.
  LoggerDescription d;
  if (!lines.next(first, kFileLineMax) || !parseModelLine(first, d.model)) {
    result.outcome = DataFileOutcome::NotDataFile;
    result.reason =
        bytes.empty() ? "not a data file: the file is empty" : "not a data file: line 1 carries no model code";
    return result;
  }
  const HeaderLines header = readHeaderLines(lines, d);
  const int missingLine = header.missingLine;
  if (missingLine != 0) {
    // Cut short before its records: a data file, but not a whole one.
    result.outcome = DataFileOutcome::CountMismatch;
    result.reason = "header line " + std::to_string(missingLine) + " (" + kHeaderLineWords[missingLine] + ") missing";
    result.recording = RecordingBuilder(d).finish();
    return result;
  }

  RecordingBuilder builder(d);
  const char* const textEnd = bytes.data() + bytes.size();
  // The date order is an argument, so it is settled before the first record is parsed.
  const RecordLinesRead read =
      readRecordLines(lines, textEnd, fileDateOrder(lines, textEnd, d.model, header.savedDate, dateOrder), builder);
  result.recording = builder.finish();
  const int count = result.recording.size();
  // Kept apart from the reason, which also fills up with unreadable words and so can't tell a
  // wrong count from bad values.
  bool countMatches = true;
  if (count != d.announcedCount) {
    countMatches = false;
    // Plain assignment is enough, since the reason is still empty here. The count may also be too
    // high, as in "5 of 3 announced records".
    result.reason = std::to_string(count) + " of " + std::to_string(d.announcedCount) + " announced records";
  }
  if (read.clocks.count > 0)
    addReason(result.reason, countOf(read.clocks.count, "date or time", "dates or times") +
                                 " could not be read, the first on line " + std::to_string(read.clocks.firstLine));
  if (read.values.count > 0)
    addReason(result.reason, countOf(read.values.count, "value is not a number", "values are not numbers") +
                                 ", the first on line " + std::to_string(read.values.firstLine));
  // A header that cannot be read leaves the count in doubt too: it goes first.
  if (!header.unreadable.empty()) {
    result.reason = result.reason.empty() ? header.unreadable : header.unreadable + "; " + result.reason;
    result.outcome = DataFileOutcome::PartlyUnreadable;
  } else if (!countMatches)
    result.outcome = DataFileOutcome::CountMismatch;
  else if (!result.reason.empty())
    result.outcome = DataFileOutcome::PartlyUnreadable;
  else
    result.outcome = DataFileOutcome::Ok;
  return result;
}

DataFileRead readDataFileAt(const std::string& path, DateOrder dateOrder) {
  std::string bytes;
  FileReadError error;
  // Only a failed read ends here; a file that reads as zero bytes goes on to readDataFile and
  // comes back as NotDataFile.
  if (!readWholeFile(path, bytes, &error)) {
    DataFileRead result;
    result.outcome = DataFileOutcome::CannotRead;
    result.reason = error.reason;
    return result;
  }
  return readDataFile(bytes, dateOrder);
}

}  // namespace dl
