// archive_store_child ARCHIVE ID COUNT FIRST: stores COUNT downloads of a full
// logger (32000 records a minute apart), the n-th starting n * 16000 minutes after
// clock value FIRST, so that each overlaps the one before by half. Prints
// "stored N" after each store; exits 1 with the reason when one fails.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "archive/archive.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: archive_store_child ARCHIVE ID COUNT FIRST\n");
    return 2;
  }
  std::string why;
  const auto location = dl::ArchiveLocation::parse(argv[1], &why);
  auto archive = location ? dl::Archive::open(*location, &why) : nullptr;
  if (!archive) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  const int count = std::atoi(argv[3]);
  const int32_t first = std::atoi(argv[4]);
  for (int n = 0; n < count; ++n) {
    dl::LoggerDescription d;
    d.model = 99;
    d.id = argv[2];
    d.sampleInterval = 60;
    d.announcedCount = dl::kMaxRecords;
    d.startClock = first + n * 16000 * 60;
    dl::RecordingBuilder b(d);
    for (int i = 0; i < dl::kMaxRecords; ++i) {
      dl::ChannelReadings r{};
      r[dl::AirTemp] = 600 + i % 100;
      r[dl::CarbonDioxide] = 400 + n;
      b.append(d.startClock + 60 * i, r);
    }
    if (!archive->store(b.finish(), dl::DownloadFacts{1700000000 + n, 0, "COM1", true, false}, &why)) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return 1;
    }
    std::printf("stored %d\n", n + 1);
    std::fflush(stdout);
  }
  return 0;
}
