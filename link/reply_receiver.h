// Frames the logger's replies from the bytes as they arrive, without ever waiting
// for more: a byte that begins no reply is skipped, a reply's length follows from
// its first byte, and a reply left incomplete when the line falls silent for 0.1 s
// is dropped (gap()).
#pragma once

#include <array>
#include <cstdint>

#include "link/frames.h"

namespace dl {

class ReplyFramer {
 public:
  enum class Event : uint8_t {
    None,         // byte taken; no reply complete
    Reply,        // a whole reply with a good checksum is in data()
    BadChecksum,  // a whole reply arrived but its checksum failed; letter() tells which
  };

  // Takes one byte. `model` decides how long a download block is.
  Event push(uint8_t byte, int32_t model);
  // The line has been silent for 0.1 s: a reply cut short is dropped. Returns its
  // letter, or 0 when no reply was under way.
  uint8_t gap();
  // Forgets a reply under way (the input queue was emptied).
  void reset();

  bool inReply() const { return expected_ > 0; }
  uint8_t letter() const { return bytes_[0]; }
  const uint8_t* data() const { return bytes_.data(); }
  int length() const { return length_; }

 private:
  std::array<uint8_t, kReplyBufferSize> bytes_{};
  int expected_ = 0;  // length of the reply under way; 0 when none
  int have_ = 0;      // bytes of it received
  int length_ = 0;    // length of the last completed reply
};

}  // namespace dl
