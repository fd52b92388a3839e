// Decodes one accepted download block into the recording under way: the readings,
// the computed dew point and wet bulb, and each record's clock value.
#pragma once

#include <cstdint>

#include "link/link_state.h"
#include "model/recording.h"

namespace dl {

enum class BlockResult : uint8_t {
  More,           // the count is not reached; "d" stays pending
  CountReached,   // every announced record is held; the pending command is cleared
  RecordingFull,  // the recording holds kMaxRecords records and the logger announced more
};

// The readings of one record slot of the model's block (its recordWords words):
// the recorded channels in channel order, the computed ones derived from them and
// 0 for the channels the model lacks.
ChannelReadings decodeRecordSlot(const LoggerModel& model, const uint8_t* slot);

// `block` is the whole block ("d", the values, the checksum) of the model in the
// builder's description, which must be valid. Re-arms the time-out (phaseTicks 20,
// resendTicks 5); when the count is reached, clears the pending command and
// resendTicks.
BlockResult decodeDownloadBlock(RecordingBuilder& records, LinkState& state, const uint8_t* block);

}  // namespace dl
