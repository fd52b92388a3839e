// How the archive packs readings and records into its BLOB columns: every number
// as a 32-bit little-endian integer, whatever the machine. A record's readings are
// the eight channels' raw readings in channel order (32 bytes); a download's
// records are, record after record, the clock value (unsigned) and the readings
// (36 bytes each). Packed, a download goes into the archive as one value and a
// history record as four, which keeps a store of 32000 records quick through Qt SQL.
#pragma once

#include <QByteArray>
#include <cstdint>

#include "model/recording.h"

namespace dl {

constexpr int kPackedReadingsBytes = 4 * kChannelCount;
constexpr int kPackedRecordBytes = 4 + kPackedReadingsBytes;

QByteArray packReadings(const ChannelReadings& readings);
// The readings of a packed value; false for a value of another length.
bool unpackReadings(const QByteArray& packed, ChannelReadings& readings);
// The readings of record n of a recording, packed.
QByteArray packReadingsOf(const Recording& recording, int n);

QByteArray packRecords(const Recording& recording);
// The records of a packed download, one by one.
class PackedRecords {
 public:
  explicit PackedRecords(const QByteArray& packed) : packed_(packed) {}
  // Whether the value holds whole records only.
  bool wellFormed() const { return packed_.size() % kPackedRecordBytes == 0; }
  int size() const { return static_cast<int>(packed_.size() / kPackedRecordBytes); }
  uint32_t clock(int n) const;
  ChannelReadings readings(int n) const;

 private:
  QByteArray packed_;
};

}  // namespace dl
