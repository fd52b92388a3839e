// Fuzz target: arbitrary byte streams reach the reply receiver and the download
// decoder while each command is pending, for each model, with gaps and ticks in
// between. Input: model, pending command, chunk size, announced count (2 bytes),
// interval (2 bytes), records already held, then the stream.
//
// What must hold whatever arrives: a recording never holds more records than it
// can nor more than were announced, and record n's clock value is the start plus
// n intervals.
#include <cstddef>
#include <cstdint>

#include "link/link_core.h"
#include "tests/link/link_test_support.h"

namespace {

constexpr uint8_t kPending[] = {'i', 's', 'v', 'd', 'Q', 'C', 'I', 0};
constexpr int32_t kStart = static_cast<int32_t>(0xFFFF0000u);  // lets large intervals wrap

dl::LoggerClock expectedClock(const dl::LoggerDescription& d, int n) {
  return d.startClock + static_cast<uint32_t>(d.sampleInterval) * static_cast<uint32_t>(n);
}

// Checks a recording's size always, and the clock values from record `from` on.
void check(const dl::Recording& r, int from) {
  const int32_t announced = r.description().announcedCount;
  const int limit = announced > 0 ? (announced < dl::kMaxRecords ? announced : dl::kMaxRecords) : 0;
  if (r.size() > limit) __builtin_trap();
  for (int n = from; n < r.size(); ++n)
    if (r.clock(n) != expectedClock(r.description(), n)) __builtin_trap();
}

struct Checker : dl::LinkObserver {
  int firstDecoded = 0;
  void recordsReceived(const dl::Recording& r) override { check(r, firstDecoded); }
};

// Records already held when the stream begins: up to 127 short of a full recording,
// so that the full case is reached without a download of 32000 records per input.
const dl::RecordingBuilder& nearlyFull() {
  static const dl::RecordingBuilder b = [] {
    dl::LoggerDescription d;
    d.announcedCount = dl::kMaxRecords;
    dl::RecordingBuilder r(d);
    while (r.size() < dl::kMaxRecords - 127) r.append(0, dl::ChannelReadings{});
    return r;
  }();
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  static dl::test::FakeSerialPort& port = *new dl::test::FakeSerialPort;
  static Checker& checker = *new Checker;
  port.present[3] = true;
  port.written.clear();
  port.calls.clear();
  port.inQ[3].clear();

  dl::LinkCore core(port, checker, 3);
  port.onBytesWaiting = [&core] { core.receiveBytes(); };
  core.openPort(3);

  dl::LoggerDescription& logger = core.logger;
  logger.model = 96 + (data[0] & 3);
  logger.announcedCount = static_cast<int16_t>((data[3] << 8) | data[4]);
  logger.sampleInterval = static_cast<int16_t>((data[5] << 8) | data[6]);
  logger.startClock = kStart;

  dl::LinkState& st = core.st;
  st.pendingCommand = kPending[data[1] % sizeof kPending];
  st.phase = st.pendingCommand == 'd' || st.pendingCommand == 'Q'   ? dl::LinkPhase::Download
             : st.pendingCommand == 'C' || st.pendingCommand == 'I' ? dl::LinkPhase::SettingBusy
                                                                    : dl::LinkPhase::ConnectId;
  st.resendTicks = 5;
  st.phaseTicks = 20;
  if (data[7] & 0x80) {
    core.records = nearlyFull();
    const int shortBy = data[7] & 0x7F;
    while (core.records.size() < dl::kMaxRecords - shortBy) core.records.append(0, dl::ChannelReadings{});
    // Those records were announced too.
    if (logger.announcedCount < core.records.size()) logger.announcedCount = core.records.size();
    core.records.description() = logger;
  } else {
    core.records = dl::RecordingBuilder(logger);
  }
  checker.firstDecoded = core.records.size();

  const std::size_t chunk = 1 + (data[2] & 0x3F);
  for (std::size_t at = 8; at < size; at += chunk) {
    const std::size_t n = size - at < chunk ? size - at : chunk;
    port.arrive(3, dl::test::Bytes(data + at, data + at + n));
    if (data[at] & 0x01) core.receiveGap();
    if (data[at] & 0x02) core.tick();
    // The records held (or handed over) never exceed the limits.
    const dl::Recording& held = core.recordsSoFar();
    const int32_t announced = held.description().announcedCount;
    if (held.size() > dl::kMaxRecords || (held.size() > 0 && held.size() > announced)) __builtin_trap();
  }
  check(core.recordsSoFar(), checker.firstDecoded);
  port.onBytesWaiting = nullptr;
  return 0;
}
