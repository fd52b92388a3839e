// Fuzz target: arbitrary byte streams reach the reply receiver and the download
// decoder while each command is pending, for each model, with gaps and ticks in
// between. Input: model, pending command, chunk size, announced count (2 bytes),
// interval (2 bytes), store fill, then the stream.
#include <cstddef>
#include <cstdint>

#include "link_test_support.h"

namespace {
constexpr uint8_t kPending[] = {'i', 's', 'v', 'd', 'Q', 'C', 'I', 0};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  // One harness for every run (the store is large); each run starts from a fresh
  // link state, an empty framer and the store's scalars reset.
  static dl::test::LinkHarness& h = *new dl::test::LinkHarness;
  h.logger.silent = true;
  h.port.written.clear();
  h.port.calls.clear();
  h.link->openCMPort(3);
  dl::RecordStore& store = *h.store;
  dl::LinkState& st = h.st();
  st = dl::LinkState{};
  store.loggedRecNo = 0;
  store.currProductId = 96 + (data[0] & 3);
  if (data[0] & 0x80) store.currProductId = data[0];  // also models with no block layout
  st.sendCmdChar = kPending[data[1] % sizeof kPending];
  st.wState = st.sendCmdChar == 'd' || st.sendCmdChar == 'Q' ? dl::LINK_DOWNLOAD
              : st.sendCmdChar == 'C' || st.sendCmdChar == 'I' ? dl::LINK_SETTING_BUSY
                                                                 : dl::LINK_CONNECT_ID;
  st.sendCmdTimer = 5;
  st.genTimer = 20;
  const std::size_t chunk = 1 + (data[2] & 0x3F);
  store.eLengthNum = static_cast<int16_t>((data[3] << 8) | data[4]);
  store.eSampleRate = static_cast<int16_t>((data[5] << 8) | data[6]);
  if (data[7] & 0x80) store.loggedRecNo = dl::kStoreCapacity - (data[7] & 0x7F);

  for (std::size_t at = 8; at < size; at += chunk) {
    const std::size_t n = size - at < chunk ? size - at : chunk;
    h.port.arrive(3, dl::test::Bytes(data + at, data + at + n));
    if (data[at] & 0x01) h.link->receiveGap();
    if (data[at] & 0x02) h.link->timeTickCallBack();
    if (store.loggedRecNo < 0 || store.loggedRecNo > dl::kStoreCapacity) __builtin_trap();
  }
  return 0;
}
