// One interface for every format records are written in (the data file, CSV, the
// workbook): a writer is told what the records are, is handed them one by one, and
// then finishes its output. A source that hands out records one at a time (an
// archive's history) and a recording write through the same writers, so both give
// the same bytes for the same records.
#pragma once

#include <cstdint>
#include <string>

#include "model/recording.h"

namespace dl {

class RecordWriter {
 public:
  virtual ~RecordWriter() = default;
  // Before the first record: the header, from the description, whose
  // announcedCount is the number of records that follow (or, for a recording, the
  // count its header keeps).
  virtual void begin(const LoggerDescription& description) = 0;
  virtual void record(LoggerClock clock, const ChannelReadings& readings) = 0;
  // Ends the output; false with a one-line reason in *why (if given). A writer
  // dropped without finish() leaves no file behind.
  virtual bool finish(std::string* why) = 0;
};

// The recording through `writer`: begin with its description, every record, finish.
bool writeRecording(RecordWriter& writer, const Recording& recording, std::string* why);

}  // namespace dl
