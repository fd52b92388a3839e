#include "link/download_decoder.h"

#include "link/frames.h"
#include "model/units.h"

namespace dl {

ChannelReadings decodeRecordSlot(const LoggerModel& model, const uint8_t* slot) {
  ChannelReadings readings{};
  for (int ch = 0; ch < kChannelCount; ++ch) {
    if (!model.recorded[static_cast<std::size_t>(ch)]) continue;
    readings[static_cast<std::size_t>(ch)] = readS16(slot);
    slot += 2;
  }
  if (model.computed[DewPoint] || model.computed[WetBulb]) {
    const ComputedReadings c = computeDewPointAndWetBulb(readings[AirTemp], readings[Humidity]);
    if (model.computed[DewPoint]) readings[DewPoint] = c.dp;
    if (model.computed[WetBulb]) readings[WetBulb] = c.wbt;
  }
  return readings;
}

namespace {
// A download holds what the logger's memory does at most, whatever it announces.
bool downloadFull(const RecordingBuilder& records) { return records.size() >= kMaxRecords || records.full(); }
}  // namespace

BlockResult decodeDownloadBlock(RecordingBuilder& records, LinkState& state, const uint8_t* block) {
  const LoggerDescription& logger = records.description();
  const LoggerModel& model = *loggerModel(logger.model);
  // A count of 0 or below announces nothing to keep.
  const int32_t target = logger.announcedCount > 0 ? logger.announcedCount : 0;

  for (int r = 0; r < model.blockRecords; ++r) {
    if (records.size() >= target || downloadFull(records)) break;
    const int n = records.size();
    // Each record starts at its own slot: the words a model sends beyond the
    // channels it names (model 99's fifth) are passed over, not taken as the next
    // record's first reading.
    const ChannelReadings readings = decodeRecordSlot(model, block + 1 + 2 * r * model.recordWords);
    // Clock values wrap as the logger's unsigned 32-bit count does.
    const LoggerClock clock =
        logger.startClock + static_cast<uint32_t>(logger.sampleInterval) * static_cast<uint32_t>(n);
    records.append(clock, readings);
  }

  state.phaseTicks = 20;
  state.resendTicks = 5;
  if (records.size() >= target) {
    state.pendingCommand = 0;
    state.resendTicks = 0;
    return BlockResult::CountReached;
  }
  return downloadFull(records) ? BlockResult::RecordingFull : BlockResult::More;
}

}  // namespace dl
