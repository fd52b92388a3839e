// A history handed over record by record (streamHistory, streamPlace), built into
// one recording, for a reader that wants the whole stretch at once.
#pragma once

#include "archive/archive.h"
#include "model/recording.h"

namespace dl {

class RecordingSink final : public Archive::HistorySink {
 public:
  // The count that comes with the description is exact: room for all at once.
  void begin(const LoggerDescription& description) override {
    builder_ = RecordingBuilder(description);
    builder_.reserve(description.announcedCount);
  }
  void record(LoggerClock clock, const ChannelReadings& readings) override { builder_.append(clock, readings); }
  Recording finish() { return builder_.finish(); }

 private:
  RecordingBuilder builder_;
};

}  // namespace dl
