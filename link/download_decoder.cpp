#include "link/download_decoder.h"

#include "link/frames.h"
#include "model/channels.h"
#include "model/units.h"

namespace dl {

int blockRecords(int32_t model) { return kBlockRecords[modelIndex(model)]; }
int recordWords(int32_t model) { return kRecordWords[modelIndex(model)]; }

BlockResult decodeDownloadBlock(RecordingBuilder& records, LinkState& state, const uint8_t* block) {
  const LoggerDescription& logger = records.description();
  const int32_t model = logger.model;
  const int m = modelIndex(model);
  const int slots = blockRecords(model);
  const int words = recordWords(model);
  // A count of 0 or below announces nothing to keep.
  const int32_t target = logger.announcedCount > 0 ? logger.announcedCount : 0;

  for (int r = 0; r < slots; ++r) {
    if (records.size() >= target || records.full()) break;
    const int n = records.size();
    // Each record starts at its own slot: the words a model sends beyond the
    // channels it names (model 99's fifth) are passed over, not taken as the next
    // record's first reading.
    const uint8_t* value = block + 1 + 2 * r * words;
    ChannelReadings readings{};
    for (int ch = 0; ch < kChannelCount; ++ch) {
      if (!kChannelPresent[m][ch] || ch == DewPoint || ch == WetBulb) continue;
      readings[static_cast<std::size_t>(ch)] = readS16(value);
      value += 2;
    }
    if (modelComputesDewPoint(model)) {
      const ComputedReadings c = computeDewPointAndWetBulb(readings[AirTemp], readings[Humidity]);
      readings[DewPoint] = c.dp;
      readings[WetBulb] = c.wbt;
    }
    // Clock values wrap as the logger's unsigned 32-bit count does.
    const auto clock = static_cast<int32_t>(static_cast<uint32_t>(logger.startClock) +
                                            static_cast<uint32_t>(logger.sampleInterval) * static_cast<uint32_t>(n));
    records.append(clock, readings);
  }

  state.phaseTicks = 20;
  state.resendTicks = 5;
  if (records.size() >= target) {
    state.pendingCommand = 0;
    state.resendTicks = 0;
    return BlockResult::CountReached;
  }
  return records.full() ? BlockResult::RecordingFull : BlockResult::More;
}

}  // namespace dl
