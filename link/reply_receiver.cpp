/*
 * Collects one reply at a time in a fixed buffer; while expected_ is 0, the next byte must begin a
 * reply.
 */
#include "link/reply_receiver.h"

namespace dl {

ReplyFramer::Event ReplyFramer::push(uint8_t byte, int32_t model) {
  if (expected_ == 0) {
    const int len = replyLength(byte, model);
    // This bound keeps the later writes at have_ inside bytes_.
    if (len <= 0 || len > kReplyBufferSize) return Event::None;  // begins no reply: skipped
    bytes_[0] = byte;
    expected_ = len;
    have_ = 1;
  } else {
    bytes_[static_cast<std::size_t>(have_++)] = byte;
  }
  if (have_ < expected_) return Event::None;
  // Clearing the counters before the checksum is judged leaves the framer ready for the next reply
  // even after a bad one.
  length_ = expected_;
  expected_ = 0;
  have_ = 0;
  return frameSum(bytes_.data(), length_) == 0 ? Event::Reply : Event::BadChecksum;
}

uint8_t ReplyFramer::gap() {
  if (expected_ == 0) return 0;
  reset();
  // reset() clears only the counters, so the letter is still in place.
  return bytes_[0];
}

void ReplyFramer::reset() {
  expected_ = 0;
  have_ = 0;
}

}  // namespace dl
