// A recording: what one download or one data file gives, as a value. The logger's
// description and, per record, its clock value and the raw reading of each channel,
// with the extremes of each channel. Several recordings can exist at once.
//
// Every source builds one the same way: RecordingBuilder begins with the
// description, takes the records one by one and finishes with the recording. A
// download holds at most what the logger's memory does; a data file or an
// archive's history may hold any number.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "model/logger_clock.h"
#include "model/logger_models.h"

namespace dl {

// Most records a logger holds, and so most a download gives.
constexpr int kMaxRecords = 32000;
// A builder's capacity when nothing but a record's index limits it.
constexpr int kAnyLength = INT_MAX;
// Longest ID text held.
constexpr std::size_t kIdMaxLength = 11;
// Highest and lowest of a channel without a measurement: every reading is an error
// reading, or there are no records.
constexpr int32_t kNoHighest = -32768;
constexpr int32_t kNoLowest = kErrorReadingFrom;

struct LoggerDescription {
  int32_t model = kClearedStateModel;  // a code of kLoggerModels
  std::string id = "---------";        // the logger's ID text
  std::string version;                 // version text of the logger (a download only)
  char unit = 'C';                     // temperature unit letter the logger shows
  int32_t sampleInterval = 1;          // seconds between records
  LoggerClock startClock = 0;          // clock value of the first record, as announced
  int32_t announcedCount = 0;          // records announced by the logger or the file header

  bool isCelsius() const { return unit == 'C' || unit == 'c'; }
  bool operator==(const LoggerDescription&) const = default;
};

// The raw readings of one record, by channel; channels the model lacks are 0.
using ChannelReadings = std::array<int32_t, kChannelCount>;

class Recording {
 public:
  // The empty recording: the default description (model 99, no records).
  Recording() = default;

  const LoggerDescription& description() const { return description_; }
  int32_t model() const { return description_.model; }
  bool isCelsius() const { return description_.isCelsius(); }

  int size() const { return static_cast<int>(clocks_.size()); }
  bool empty() const { return clocks_.empty(); }

  // Clock value of record n (0 <= n < size()).
  LoggerClock clock(int n) const { return clocks_[static_cast<std::size_t>(n)]; }
  // Raw reading of a channel in record n.
  int32_t reading(int channel, int n) const {
    return readings_[static_cast<std::size_t>(channel)][static_cast<std::size_t>(n)];
  }
  // One channel's readings, record after record (size() of them).
  const int32_t* channel(int ch) const { return readings_[static_cast<std::size_t>(ch)].data(); }
  const LoggerClock* clocks() const { return clocks_.data(); }
  // Clock value the records start at: the first record's, or the announced start
  // while there is none.
  LoggerClock startClock() const { return empty() ? description_.startClock : clocks_.front(); }

  // Extremes of a channel's measurements (error readings left out); kNoHighest and
  // kNoLowest when it has none.
  int32_t highest(int ch) const { return highest_[static_cast<std::size_t>(ch)]; }
  int32_t lowest(int ch) const { return lowest_[static_cast<std::size_t>(ch)]; }

 private:
  friend class RecordingBuilder;

  LoggerDescription description_;
  std::vector<LoggerClock> clocks_;
  std::array<std::vector<int32_t>, kChannelCount> readings_;
  std::array<int32_t, kChannelCount> highest_ = filled(kNoHighest);
  std::array<int32_t, kChannelCount> lowest_ = filled(kNoLowest);

  static constexpr std::array<int32_t, kChannelCount> filled(int32_t v) {
    std::array<int32_t, kChannelCount> a{};
    a.fill(v);
    return a;
  }
};

// The one way a recording is made: begin with the description (and the most
// records the source may give), append the records in order, finish.
class RecordingBuilder {
 public:
  // Makes room for the announced records at once, up to the capacity and at most
  // kMaxRecords: a count from a file header is no promise (see reserve()).
  explicit RecordingBuilder(LoggerDescription description = {}, int capacity = kAnyLength);

  const LoggerDescription& description() const { return r_.description_; }
  // Lets a source correct what it learnt after it began (a file header's later lines).
  LoggerDescription& description() { return r_.description_; }
  int size() const { return r_.size(); }
  int capacity() const { return capacity_; }
  bool full() const { return size() >= capacity_; }
  // Makes room for `records` in all (up to the capacity), for a source that knows
  // how many will come (a history's count, what a file's bytes can hold).
  void reserve(int records);
  // The recording so far, for a source that shows progress.
  const Recording& partial() const { return r_; }

  // Appends one record and takes it into the extremes. False (and nothing added)
  // when the recording already holds as many records as the capacity.
  bool append(LoggerClock clock, const ChannelReadings& readings);
  // The recording; the builder is left empty, with the same description and capacity.
  Recording finish();

 private:
  Recording r_;
  int capacity_;
};

}  // namespace dl
