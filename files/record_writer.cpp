/*
 * Gathers each record's readings from the recording's separate channel arrays and hands them to
 * the writer in index order.
 */
#include "files/record_writer.h"

namespace dl {

bool writeRecording(RecordWriter& writer, const Recording& recording, std::string* why) {
  writer.begin(recording.description());
  const int32_t* channels[kChannelCount];
  for (int ch = 0; ch < kChannelCount; ++ch) channels[ch] = recording.channel(ch);
  ChannelReadings readings{};
  // An empty recording skips this loop but still gets begin and finish.
  for (int i = 0; i < recording.size(); ++i) {
    for (int ch = 0; ch < kChannelCount; ++ch) readings[static_cast<std::size_t>(ch)] = channels[ch][i];
    writer.record(recording.clock(i), readings);
  }
  return writer.finish(why);
}

}  // namespace dl
