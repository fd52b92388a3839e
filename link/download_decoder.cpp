#include "link/download_decoder.h"

#include "link/frames.h"
#include "model/channels.h"
#include "model/units.h"

namespace dl {

int blockRecords(int32_t model) { return kBlockRecords[modelIndex(model)]; }
int recordWords(int32_t model) { return kRecordWords[modelIndex(model)]; }

BlockResult decodeDownloadBlock(RecordStore& store, LinkState& state, const uint8_t* block) {
  const int32_t model = store.currProductId;
  const int m = modelIndex(model);
  const int slots = blockRecords(model);
  const int words = recordWords(model);
  // A count of 0 or below announces nothing to store.
  const int32_t target = store.eLengthNum > 0 ? store.eLengthNum : 0;

  for (int r = 0; r < slots; ++r) {
    if (store.loggedRecNo >= target || store.full()) break;
    const int n = store.loggedRecNo;
    // Each record starts at its own slot: the words a model sends beyond the
    // channels it names (model 99's fifth) are passed over, not taken as the next
    // record's first reading.
    const uint8_t* value = block + 1 + 2 * r * words;
    for (int ch = 0; ch < kChannelCount; ++ch) {
      if (!kChannelPresent[m][ch] || ch == DP || ch == WBT) continue;
      store.at(ch, n) = readS16(value);
      value += 2;
    }
    if (modelComputesDewPoint(model)) {
      const ComputedReadings c = computeDewPointAndWetBulb(store.at(Tair, n), store.at(RH, n));
      store.at(DP, n) = c.dp;
      store.at(WBT, n) = c.wbt;
    }
    // Clock values wrap as the logger's unsigned 32-bit count does.
    store.arrcRtc[static_cast<std::size_t>(n)] = static_cast<int32_t>(
        static_cast<uint32_t>(store.arrcRtc[0]) +
        static_cast<uint32_t>(store.eSampleRate) * static_cast<uint32_t>(n));
    store.GetAllMaxMinVal(n);
    ++store.loggedRecNo;
  }

  state.genTimer = 20;
  state.sendCmdTimer = 5;
  if (store.loggedRecNo >= target) {
    state.sendCmdChar = 0;
    state.sendCmdTimer = 0;
    return BlockResult::CountReached;
  }
  return store.full() ? BlockResult::StoreFull : BlockResult::More;
}

}  // namespace dl
