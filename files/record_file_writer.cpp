/*
 * Gives the workbook its own writer and the text formats a shared one; refused options return
 * before a writer exists, so the target stays untouched.
 */
#include "files/record_file_writer.h"

#include "files/xlsx_export.h"

namespace dl {

std::unique_ptr<RecordWriter> makeRecordFileWriter(RecordFormat format, const std::string& path,
                                                   const RecordWriterOptions& options) {
  if (format == RecordFormat::Workbook) return std::make_unique<XlsxWriter>(path, options.dateOrder);
  // Not null here: every format except the workbook is marked as text, so saveRecording can
  // dereference the result.
  return makeRecordTextFileWriter(format, path, options);
}

bool saveRecording(RecordFormat format, const std::string& path, const Recording& recording,
                   const RecordWriterOptions& options, std::string* why) {
  if (const std::string problem = recordOptionsProblem(format, options); !problem.empty()) {
    if (why) *why = problem;
    return false;
  }
  return writeRecording(*makeRecordFileWriter(format, path, options), recording, why);
}

}  // namespace dl
