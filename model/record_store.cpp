/*
 * Resets the store and keeps running extremes per channel. The constructor does both resets, but
 * clearFile_InfoData leaves the extremes alone, so starting afresh also needs allMinMax_Init.
 */
#include "model/record_store.h"

#include <algorithm>

namespace dl {

RecordStore::RecordStore() {
  clearFile_InfoData();
  allMinMax_Init();
}

void RecordStore::clearFile_InfoData() {
  currProductId = 99;
  eId = "---------";
  eSampleRate = 1;
  eLengthNum = 0;
  eUnit = 'C';
  loggedRecNo = 0;
  arrcRtc.fill(0);
  // Only the channel rows are zeroed; the mapped rows after them keep their contents.
  std::fill(arrData.begin(), arrData.begin() + static_cast<std::ptrdiff_t>(kChannelCount) * kStoreCapacity, 0);
  for (int n = 0; n < kStoreCapacity; ++n) xArrIdx[n] = n + 1;
}

void RecordStore::allMinMax_Init() {
  // The first measurement, say 215, replaces both starting values.
  logMaxVal.fill(-32768);
  logMinVal.fill(kErrorReadingFrom);
}

void RecordStore::GetAllMaxMinVal(int n) {
  if (n < 0 || n >= kStoreCapacity) return;
  for (int ch = 0; ch < kChannelCount; ++ch) {
    const int32_t v = at(ch, n);
    if (v < kErrorReadingFrom) {
      if (v > logMaxVal[ch]) logMaxVal[ch] = v;
      if (v < logMinVal[ch]) logMinVal[ch] = v;
    }
  }
}

}  // namespace dl
