// Command frames, reply lengths and the checksum every frame carries: a letter,
// a payload and one byte that makes the 8-bit sum of the whole frame 0.
#pragma once

#include <cstdint>

namespace dl {

// Command letters.
constexpr uint8_t kCmdInfo = 'i';
constexpr uint8_t kCmdStatus = 's';
constexpr uint8_t kCmdVersion = 'v';
constexpr uint8_t kCmdDownload = 'd';
constexpr uint8_t kCmdQuit = 'Q';
constexpr uint8_t kCmdClock = 'C';
constexpr uint8_t kCmdSetId = 'I';

constexpr int kIdFieldLength = 10;      // ID bytes in the set-ID frame
constexpr int kTextReplyLength = 10;    // text bytes of the info and version replies
constexpr int kCommandBufferSize = 16;  // longest command frame is 12 bytes
constexpr int kReplyBufferSize = 256;   // longest reply is a 212-byte download block

// The checksum byte of `count` bytes: 0 minus their 8-bit sum.
uint8_t frameChecksum(const uint8_t* data, int count);
// The 8-bit sum of the first `length` bytes; a whole frame passes when it is 0.
uint8_t frameSum(const uint8_t* data, int length);
// Whether the first `count` bytes are equal (true for a count of 0 or less).
bool bytesEqual(const void* a, const void* b, int count);

// Frame builders: each writes the whole frame, checksum included, into `out`
// (at least kCommandBufferSize bytes) and returns its length.
int buildBareFrame(uint8_t letter, uint8_t* out);        // i s v d Q: 2 bytes
int buildClockFrame(uint32_t clockValue, uint8_t* out);  // C + 4 bytes MSB first: 6 bytes
// I + the first 10 characters of `id` (up to its NUL), zero-filled: 12 bytes.
int buildIdFrame(const char* id, uint8_t* out);

// Total length of a reply that begins with `letter`, or 0 when no reply begins with
// it. A download block's length depends on the model; with no valid model the
// letter "d" begins no reply.
int replyLength(uint8_t letter, int32_t model);

// Text of an info or version reply: up to its first NUL, at most 10 characters.
// `payload` points at the byte after the letter.
void replyText(const uint8_t* payload, char (&out)[kTextReplyLength + 1]);

// Big-endian fields of the replies.
inline uint32_t readU32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
inline int16_t readS16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>((p[0] << 8) | p[1])); }

}  // namespace dl
