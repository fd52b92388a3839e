// Decodes one accepted download block into the record store: the readings, the
// computed dew point and wet bulb, each record's clock value and the extremes.
#pragma once

#include <cstdint>

#include "link/link_state.h"
#include "model/record_store.h"

namespace dl {

enum class BlockResult : uint8_t {
  More,          // the count is not reached; "d" stays pending
  CountReached,  // every announced record is held; the pending command is cleared
  StoreFull,     // the store holds its 32000 records and the logger announced more
};

// Records a block of the store's model carries in each of its slots, and the words
// each record takes on the wire.
int blockRecords(int32_t model);
int recordWords(int32_t model);

// `block` is the whole block ("d", the values, the checksum) of the store's model,
// which must be valid. Re-arms the time-out (genTimer 20, sendCmdTimer 5); when the
// count is reached, clears sendCmdChar and sendCmdTimer.
BlockResult decodeDownloadBlock(RecordStore& store, LinkState& state, const uint8_t* block);

}  // namespace dl
