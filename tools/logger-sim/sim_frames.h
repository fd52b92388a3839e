// The simulated logger's side of the wire: command frames it recognises and the
// replies and download blocks it builds. Every frame ends with the byte that makes
// the 8-bit sum of the whole frame 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/logger-sim/sim_data.h"

namespace dl {

using SimBytes = std::vector<uint8_t>;

// Checksum byte for the bytes given: 0 minus their 8-bit sum.
uint8_t simChecksum(const uint8_t* data, std::size_t n);
// Appends the checksum of everything in `frame` to it.
void appendChecksum(SimBytes& frame);

// Length of the command frame that begins with `letter`, checksum included; 0 when
// no command begins with it.
std::size_t commandFrameLength(uint8_t letter);

// Replies. `field` texts are sent as 10 bytes (NUL-padded or cut).
SimBytes textReply(char letter, const std::string& field);
SimBytes statusReply(const SimConfig& cfg);
// "C" or "I" echoing the payload of the command.
SimBytes echoReply(char letter, const uint8_t* payload, std::size_t n);
SimBytes quitReply();

// Download block `block` (0-based) of the stream: records block*N .. block*N+N-1,
// records past the served count sent as zero words.
SimBytes downloadBlock(const SimConfig& cfg, int block);

// `n` bytes that begin no reply the program knows.
SimBytes strayBytes(int n);

}  // namespace dl
