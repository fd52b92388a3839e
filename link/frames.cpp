/*
 * Turns a command letter and its payload into bytes ready to send, and tells how long a reply is
 * and what text it carries. The builders write the checksum last, because it covers every byte
 * before it. Nothing is kept between calls.
 */
#include "link/frames.h"

#include <cstring>

#include "model/logger_models.h"

namespace dl {

uint8_t frameSum(const uint8_t* data, int length) {
  uint8_t sum = 0;
  for (int i = 0; i < length; ++i) sum = static_cast<uint8_t>(sum + data[i]);
  return sum;
}

// For the bare "i" frame the sum is 0x69, so this gives 0x97; together they make 0x100, which
// wraps to 0.
uint8_t frameChecksum(const uint8_t* data, int count) { return static_cast<uint8_t>(0u - frameSum(data, count)); }

// Testing the count first keeps a negative one from becoming a huge size in memcmp.
bool bytesEqual(const void* a, const void* b, int count) {
  return count <= 0 || std::memcmp(a, b, static_cast<std::size_t>(count)) == 0;
}

int buildBareFrame(uint8_t letter, uint8_t* out) {
  out[0] = letter;
  out[1] = frameChecksum(out, 1);
  return 2;
}

int buildClockFrame(uint32_t clockValue, uint8_t* out) {
  out[0] = kCmdClock;
  out[1] = static_cast<uint8_t>(clockValue >> 24);
  out[2] = static_cast<uint8_t>(clockValue >> 16);
  out[3] = static_cast<uint8_t>(clockValue >> 8);
  out[4] = static_cast<uint8_t>(clockValue);
  out[5] = frameChecksum(out, 5);
  return 6;
}

int buildIdFrame(const char* id, uint8_t* out) {
  out[0] = kCmdSetId;
  // The field behind a short ID is always zero, whatever an earlier ID left.
  std::memset(out + 1, 0, kIdFieldLength);
  for (int i = 0; i < kIdFieldLength && id[i] != '\0'; ++i) out[1 + i] = static_cast<uint8_t>(id[i]);
  out[1 + kIdFieldLength] = frameChecksum(out, 1 + kIdFieldLength);
  return kIdFieldLength + 2;
}

int replyLength(uint8_t letter, int32_t model) {
  switch (letter) {
    case 'i':
    case 'I':
    case 'v': return 12;
    case 's': return 11;
    case 'C':
    case 'c': return 6;
    case 'S': return 4;
    case 'L': return 3;
    case 'Q': return 2;
    case 'd': return downloadBlockLength(model);
    default: return 0;
  }
}

void replyText(const uint8_t* payload, char (&out)[kTextReplyLength + 1]) {
  int n = 0;
  // The length is tested before the byte, so text without a NUL stops after ten and out[10] still
  // takes the terminator.
  while (n < kTextReplyLength && payload[n] != 0) {
    out[n] = static_cast<char>(payload[n]);
    ++n;
  }
  out[n] = '\0';
}

}  // namespace dl
