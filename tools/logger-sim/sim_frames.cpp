/*
 * Builds the byte frames the simulated logger sends, and tells the session how long a command is
 * from its first byte. A reply is its letter, then its payload, then the checksum, which has to be
 * appended last because it covers whatever the buffer already holds. Numbers wider than a byte go
 * out high byte first.
 */
#include "tools/logger-sim/sim_frames.h"

namespace dl {

namespace {

void putWord(SimBytes& out, uint16_t w) {
  out.push_back(static_cast<uint8_t>(w >> 8));
  out.push_back(static_cast<uint8_t>(w & 0xFF));
}

}  // namespace

uint8_t simChecksum(const uint8_t* data, std::size_t n) {
  uint8_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum = static_cast<uint8_t>(sum + data[i]);
  // The single byte 0x51 ('Q') gives 0xAF, and 0x51 + 0xAF = 0x100, which is 0 in eight bits. Run
  // over a complete frame, the function therefore returns 0, which is the session's test for a
  // valid command.
  return static_cast<uint8_t>(0u - sum);
}

void appendChecksum(SimBytes& frame) { frame.push_back(simChecksum(frame.data(), frame.size())); }

// The session reads payloads at fixed offsets, relying on these lengths: 'C' is a letter, 4 clock
// bytes and a checksum, 'I' a letter, 10 text bytes and a checksum.
std::size_t commandFrameLength(uint8_t letter) {
  switch (letter) {
    case 'i':
    case 's':
    case 'v':
    case 'd':
    case 'Q': return 2;
    case 'C': return 6;
    case 'I': return 12;
    default: return 0;
  }
}

SimBytes textReply(char letter, const std::string& field) {
  SimBytes out;
  out.reserve(12);
  out.push_back(static_cast<uint8_t>(letter));
  for (std::size_t i = 0; i < 10; ++i) out.push_back(i < field.size() ? static_cast<uint8_t>(field[i]) : 0);
  appendChecksum(out);
  return out;
}

SimBytes statusReply(const SimConfig& cfg) {
  SimBytes out;
  out.reserve(11);
  out.push_back('s');
  const uint32_t start = simStartClock(cfg);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(start >> shift));
  putWord(out, static_cast<uint16_t>(static_cast<int16_t>(cfg.interval)));
  putWord(out, static_cast<uint16_t>(static_cast<int16_t>(cfg.records)));
  out.push_back(static_cast<uint8_t>(cfg.unit));
  appendChecksum(out);
  return out;
}

SimBytes echoReply(char letter, const uint8_t* payload, std::size_t n) {
  SimBytes out;
  out.reserve(n + 2);
  out.push_back(static_cast<uint8_t>(letter));
  out.insert(out.end(), payload, payload + n);
  appendChecksum(out);
  return out;
}

SimBytes quitReply() {
  SimBytes out{'Q'};
  appendChecksum(out);
  return out;
}

SimBytes downloadBlock(const SimConfig& cfg, int block) {
  const int perBlock = simRecordsPerBlock(cfg.model);
  const int words = simWordsPerRecord(cfg.model);
  const int served = simServedRecords(cfg);
  SimBytes out;
  out.reserve(static_cast<std::size_t>(perBlock * words * 2 + 2));
  out.push_back('d');
  for (int r = 0; r < perBlock; ++r) {
    const int index = block * perBlock + r;
    if (index < served) {
      for (int16_t w : simRecordWords(cfg, index)) putWord(out, static_cast<uint16_t>(w));
    } else {
      // Padding keeps the last block as long as the others, 2 * perBlock * words + 2 bytes.
      for (int w = 0; w < words; ++w) putWord(out, 0);
    }
  }
  appendChecksum(out);
  return out;
}

SimBytes strayBytes(int n) {
  // None of these is a reply letter, so a receiver skips each one.
  static constexpr uint8_t kStray[] = {0x00, 0xFF, 0x7E, 0x80, 0x01, 0xAA};
  SimBytes out;
  for (int i = 0; i < n; ++i) out.push_back(kStray[i % static_cast<int>(sizeof(kStray))]);
  return out;
}

}  // namespace dl
