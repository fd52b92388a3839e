/*
 * Packs readings and whole records into fixed-size little-endian bytes and reads them back by
 * offset, the same on every machine. A record is its clock followed by its readings, and the
 * readings part has the same layout as readings packed alone. The `readings` view unpacks that
 * layout in SQL, so a change here must be made there too.
 */
#include "archive/record_blob.h"

namespace dl {

namespace {

void put32(char* out, uint32_t v) {
  // Lowest byte first: 300 becomes 2C 01 00 00.
  out[0] = static_cast<char>(v & 0xff);
  out[1] = static_cast<char>((v >> 8) & 0xff);
  out[2] = static_cast<char>((v >> 16) & 0xff);
  out[3] = static_cast<char>((v >> 24) & 0xff);
}

uint32_t get32(const char* in) {
  const auto* b = reinterpret_cast<const unsigned char*>(in);
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

void putReadings(char* out, const ChannelReadings& r) {
  for (int ch = 0; ch < kChannelCount; ++ch)
    put32(out + 4 * ch, static_cast<uint32_t>(r[static_cast<std::size_t>(ch)]));
}

ChannelReadings getReadings(const char* in) {
  ChannelReadings r{};
  for (int ch = 0; ch < kChannelCount; ++ch) r[static_cast<std::size_t>(ch)] = static_cast<int32_t>(get32(in + 4 * ch));
  return r;
}

}  // namespace

QByteArray packReadings(const ChannelReadings& readings) {
  // The array starts uninitialized, so the channels' 4 bytes each must fill it completely.
  QByteArray out(kPackedReadingsBytes, Qt::Uninitialized);
  putReadings(out.data(), readings);
  return out;
}

bool unpackReadings(const QByteArray& packed, ChannelReadings& readings) {
  // The size is checked before any byte is read; on a mismatch `readings` stays as it was.
  if (packed.size() != kPackedReadingsBytes) return false;
  readings = getReadings(packed.constData());
  return true;
}

QByteArray packReadingsOf(const Recording& recording, int n) {
  QByteArray out(kPackedReadingsBytes, Qt::Uninitialized);
  for (int ch = 0; ch < kChannelCount; ++ch)
    put32(out.data() + 4 * ch, static_cast<uint32_t>(recording.reading(ch, n)));
  return out;
}

QByteArray packRecords(const Recording& recording) {
  // Widened before multiplying, so that the product is not computed in int.
  QByteArray out(static_cast<qsizetype>(recording.size()) * kPackedRecordBytes, Qt::Uninitialized);
  char* p = out.data();
  for (int i = 0; i < recording.size(); ++i, p += kPackedRecordBytes) {
    put32(p, recording.clock(i));
    // Channel 2, for example, lies at byte 4 + 8 = 12 of its record.
    for (int ch = 0; ch < kChannelCount; ++ch) put32(p + 4 + 4 * ch, static_cast<uint32_t>(recording.reading(ch, i)));
  }
  return out;
}

// The index is not checked here; the caller keeps it from 0 to size() - 1.
uint32_t PackedRecords::clock(int n) const {
  return get32(packed_.constData() + static_cast<qsizetype>(n) * kPackedRecordBytes);
}

ChannelReadings PackedRecords::readings(int n) const {
  return getReadings(packed_.constData() + static_cast<qsizetype>(n) * kPackedRecordBytes + 4);
}

}  // namespace dl
