// How the downloads of one logger make up its history, one record per clock value:
// which reading a download brings for each clock value, what it does to the record
// the history holds there, and what a deleted download's records fall back to. The
// archive's SQL only fetches what these rules look at and stores what they decide.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/record_blob.h"
#include "model/recording.h"

namespace dl {

// Indices of the recording's records, one per clock value, in clock order: where
// records share a clock value, the last of them is the one the download brings.
std::vector<int> distinctByClock(const Recording& recording);
// The readings of record n.
ChannelReadings readingsOf(const Recording& recording, int n);

// What a download's reading does to the history at its clock value: New where the
// history holds nothing there.
enum class HistoryChange : uint8_t { New, Replaced, Unchanged };

// The download a reading comes from, as far as the rules care.
struct ReadingSource {
  bool imported = false;  // from a data file rather than the logger
  int32_t model = 0;
  char unit = 'C';
};

// A reading that the history holds too is unchanged. An imported data file brings
// what the file could hold of the readings: one that matches what the held readings
// become when filed and read back is unchanged as well.
HistoryChange changeOf(const ChannelReadings& held, const ChannelReadings& brought, const ReadingSource& source);

// A logger's history summary, as its row keeps it.
struct HistorySpan {
  int64_t records = 0;
  LoggerClock firstClock = 0, lastClock = 0;
};
// The summary after a download with `newRecords` records the history lacked, its
// distinct clock values running from `first` to `last` (nothing changes for a
// download without records).
HistorySpan spanAfterStore(const HistorySpan& before, bool hasRecords, LoggerClock first, LoggerClock last,
                           int newRecords);

// What the history records a deleted download had supplied fall back to: each takes
// the readings of the latest other download holding its clock value; within one
// download, of its last record at that clock value. Those no other download holds
// leave the history.
class RestoredReadings {
 public:
  struct Source {
    int64_t download = 0;  // 0: no other download holds it
    ChannelReadings readings{};
  };

  // The clock values whose records lose their source, ascending.
  explicit RestoredReadings(std::vector<int64_t> orphans);

  // Takes in one other download's records; downloads may come in any order.
  void offer(int64_t download, const PackedRecords& records);
  // Whether every clock value has found a download. Offered latest first, none
  // offered after that can change the outcome.
  bool allFound() const { return unfound_ == 0; }

  const std::vector<int64_t>& clocks() const { return orphans_; }
  const std::vector<Source>& sources() const { return sources_; }

 private:
  std::vector<int64_t> orphans_;
  std::vector<Source> sources_;
  std::size_t unfound_;
};

}  // namespace dl
