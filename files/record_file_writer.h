// The writer of a record format into a named file, replaced atomically when the
// writer finishes: the one place that makes each format's file writer.
#pragma once

#include <memory>
#include <string>

#include "files/record_formats.h"

namespace dl {

// The options must be ones recordOptionsProblem accepts. Nothing is written before
// finish(); a writer dropped before it leaves the file as it was.
std::unique_ptr<RecordWriter> makeRecordFileWriter(RecordFormat format, const std::string& path,
                                                   const RecordWriterOptions& options);

// The recording as a file of the format: the options checked, then written through
// makeRecordFileWriter. False with a one-line reason in *why.
bool saveRecording(RecordFormat format, const std::string& path, const Recording& recording,
                   const RecordWriterOptions& options, std::string* why);

}  // namespace dl
