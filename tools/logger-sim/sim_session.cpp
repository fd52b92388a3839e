#include "tools/logger-sim/sim_session.h"

#include <algorithm>

namespace dl {

namespace {

using namespace std::chrono_literals;

// A command cut short is given up after this long without a further byte.
constexpr auto kPartialFrameTimeout = 200ms;
// Paced wire: 19200 baud at 10 bit times a byte.
constexpr uint64_t kBytesPerSecond = 1920;
// A paced wire that has been idle this long starts its schedule afresh; shorter
// gaps (the time to queue the next block) keep the schedule, so a stream takes
// exactly its wire time.
constexpr auto kWireIdle = 20ms;
// Bytes handed to the terminal at a time on a paced wire (about 2 ms of it).
constexpr uint64_t kPacedChunk = 4;

uint64_t nanosSince(SimSession::Clock::time_point from, SimSession::Clock::time_point to) {
  if (to <= from) return 0;
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count());
}

}  // namespace

SimSession::SimSession(const SimConfig& cfg)
    : cfg_(cfg), idField_(simIdField(cfg)), versionField_(simVersionField(cfg)) {}

void SimSession::receive(const uint8_t* data, std::size_t n, Clock::time_point now) {
  if (cfg_.silent || unplugged_ || n == 0) return;
  if (!in_.empty() && now - lastInput_ >= kPartialFrameTimeout) scan(now, true);
  in_.insert(in_.end(), data, data + n);
  lastInput_ = now;
  scan(now, false);
}

void SimSession::scan(Clock::time_point now, bool expire) {
  // A byte that begins no command, or begins one whose checksum fails, is skipped
  // alone, so that a valid command right behind it is still found.
  std::size_t pos = 0;
  while (pos < in_.size()) {
    const std::size_t len = commandFrameLength(in_[pos]);
    if (len == 0) {
      ++pos;
      continue;
    }
    if (in_.size() - pos < len) {
      if (expire) {
        ++pos;
        continue;
      }
      break;
    }
    if (simChecksum(in_.data() + pos, len) != 0) {
      ++pos;
      continue;
    }
    handleFrame(in_.data() + pos, len, now);
    pos += len;
  }
  in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(pos));
}

void SimSession::handleFrame(const uint8_t* frame, std::size_t len, Clock::time_point now) {
  switch (frame[0]) {
    case 'i': queueReply(textReply('i', idField_), now); break;
    case 's': queueReply(statusReply(cfg_), now); break;
    case 'v': queueReply(textReply('v', versionField_), now); break;
    case 'Q': queueReply(quitReply(), now); break;
    case 'C':
      clock_ = static_cast<uint32_t>(frame[1]) << 24 | static_cast<uint32_t>(frame[2]) << 16 |
               static_cast<uint32_t>(frame[3]) << 8 | static_cast<uint32_t>(frame[4]);
      queueReply(echoReply('C', frame + 1, 4), now);
      break;
    case 'I':
      // The logger keeps the whole field as sent; later info replies repeat it.
      idField_.assign(reinterpret_cast<const char*>(frame + 1), 10);
      queueReply(echoReply('I', frame + 1, 10), now);
      break;
    case 'd': {
      Job job;
      job.due = now + std::chrono::milliseconds(cfg_.replyDelayMs);
      job.stream = true;
      jobs_.push_back(std::move(job));
      break;
    }
    default: break;
  }
  (void)len;
}

void SimSession::queueReply(SimBytes reply, Clock::time_point now) {
  Job job;
  job.due = now + std::chrono::milliseconds(cfg_.replyDelayMs);
  job.bytes = std::move(reply);
  jobs_.push_back(std::move(job));
}

void SimSession::hangup() {
  in_.clear();
  jobs_.clear();
  out_.clear();
  outPos_ = 0;
  streaming_ = false;
}

void SimSession::emit(const SimBytes& bytes, Clock::time_point now) {
  out_ = strayBytes(cfg_.strayBytes);
  out_.insert(out_.end(), bytes.begin(), bytes.end());
  outPos_ = 0;
  if (cfg_.pace) {
    const auto wireFree = wireStart_ + std::chrono::nanoseconds(wireBytes_ * 1000000000ull / kBytesPerSecond);
    if (wireBytes_ == 0 || now - wireFree > kWireIdle) {
      wireStart_ = now;
      wireBytes_ = 0;
    }
  }
}

void SimSession::nextBlock(Clock::time_point now) {
  const int total = simBlockCount(cfg_);
  while (streamBlock_ < total && streamBlock_ + 1 == cfg_.dropBlock) ++streamBlock_;
  const bool more = streamBlock_ < total;
  if (cfg_.unplugAfter >= 0 && blocksSent_ >= cfg_.unplugAfter) {
    // Gone dead, as if the cable were pulled: nothing is answered any more.
    unplugged_ = true;
    streaming_ = false;
    jobs_.clear();
    in_.clear();
    return;
  }
  // The stream ends with its last block, or after the block on the wire when a
  // command ("Q" or any other) has come in.
  if (!more || !jobs_.empty()) {
    streaming_ = false;
    return;
  }
  SimBytes block = downloadBlock(cfg_, streamBlock_);
  if (streamBlock_ + 1 == cfg_.badChecksumBlock) block.back() = static_cast<uint8_t>(block.back() + 0x5A);
  emit(block, now);
  ++streamBlock_;
  ++blocksSent_;
}

void SimSession::advance(Clock::time_point now) {
  if (!in_.empty() && now - lastInput_ >= kPartialFrameTimeout) scan(now, true);
  while (outputEmpty()) {
    if (streaming_) {
      nextBlock(now);
      continue;
    }
    if (unplugged_ || jobs_.empty() || jobs_.front().due > now) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    if (job.stream) {
      streaming_ = true;
      streamBlock_ = 0;
      blocksSent_ = 0;
    } else {
      emit(job.bytes, now);
    }
  }
}

std::size_t SimSession::sendable(Clock::time_point now) const {
  const std::size_t left = out_.size() - outPos_;
  if (left == 0 || !cfg_.pace) return left;
  const uint64_t due = nanosSince(wireStart_, now) * kBytesPerSecond / 1000000000ull;
  if (due <= wireBytes_) return 0;
  return static_cast<std::size_t>(std::min<uint64_t>(due - wireBytes_, left));
}

void SimSession::consumed(std::size_t n, Clock::time_point) {
  outPos_ += std::min(n, out_.size() - outPos_);
  wireBytes_ += n;
  if (outputEmpty()) {
    out_.clear();
    outPos_ = 0;
  }
}

std::optional<SimSession::Clock::time_point> SimSession::wakeAt(Clock::time_point now) const {
  std::optional<Clock::time_point> at;
  auto consider = [&](Clock::time_point t) {
    if (!at || t < *at) at = t;
  };
  if (!in_.empty()) consider(lastInput_ + kPartialFrameTimeout);
  if (!outputEmpty()) {
    if (cfg_.pace && sendable(now) == 0) {
      // Wake for a few bytes at a time, as a UART with a small FIFO hands them on;
      // the schedule itself stays exact.
      const uint64_t chunk = std::min<uint64_t>(kPacedChunk, out_.size() - outPos_);
      const uint64_t nextEnd = (wireBytes_ + chunk) * 1000000000ull;
      consider(wireStart_ + std::chrono::nanoseconds((nextEnd + kBytesPerSecond - 1) / kBytesPerSecond));
    } else {
      consider(now);
    }
  } else if (!streaming_ && !unplugged_ && !jobs_.empty()) {
    consider(jobs_.front().due);
  } else if (streaming_) {
    consider(now);
  }
  return at;
}

}  // namespace dl
