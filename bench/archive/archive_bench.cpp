// The archive on SQLite: storing a full download into an archive that already
// holds the logger's earlier downloads (half of it overlaps the last one), exporting
// a history of 1,000,000 records as a data file, and listing an archive of 100
// full downloads. Targets: a store under 150 ms, the export under 2 s, the listing
// (opening the archive included) under 100 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/history_export.h"
#include "bench/support/process_timing.h"
#include "files/atomic_file.h"
#include "files/data_file.h"
#include "model/logger_clock.h"
#include "model/recording.h"

namespace {

using dl::bench::ScratchFolder;

// `count` records of a model-99 logger every 60 s from `firstClock`.
dl::Recording download(const std::string& id, dl::LoggerClock firstClock, int count) {
  dl::LoggerDescription d;
  d.model = 99;
  d.id = id;
  d.unit = 'C';
  d.sampleInterval = 60;
  d.startClock = firstClock;
  d.announcedCount = count;
  dl::RecordingBuilder b(d);
  for (int i = 0; i < count; ++i) {
    const dl::LoggerClock clock = firstClock + 60 * i;
    dl::ChannelReadings r{};
    r[dl::AirTemp] = 650 + clock / 60 % 200;
    r[dl::Humidity] = 300 + clock / 60 % 500;
    r[dl::DewPoint] = 500 + clock / 60 % 90;
    r[dl::WetBulb] = 550 + clock / 60 % 70;
    r[dl::CarbonMonoxide] = clock / 60 % 9;
    r[dl::CarbonDioxide] = 400 + clock / 60 % 900;
    b.append(clock, r);
  }
  return b.finish();
}

std::unique_ptr<dl::Archive> openArchive(const std::string& path, benchmark::State& state) {
  std::string why;
  auto archive = dl::Archive::open(*dl::ArchiveLocation::parse(path), &why);
  if (!archive) state.SkipWithError(why.c_str());
  return archive;
}

constexpr dl::LoggerClock kFirstClock = 760000000;

void BM_StoreFullDownload(benchmark::State& state) {
  ScratchFolder folder("dl-bench-archive-store");
  auto archive = openArchive(folder.path("archive.sqlite"), state);
  if (!archive) return;
  const dl::DownloadFacts facts{1700000000, 3600, "COM3 /dev/ttyUSB0", true, false};
  std::string why;
  int32_t first = kFirstClock;
  archive->store(download("BENCH-ST", first, dl::kMaxRecords), facts, &why);
  for (auto _ : state) {
    state.PauseTiming();
    first += 60 * dl::kMaxRecords / 2;
    const dl::Recording next = download("BENCH-ST", first, dl::kMaxRecords);
    state.ResumeTiming();
    if (!archive->store(next, facts, &why)) state.SkipWithError(why.c_str());
  }
}
BENCHMARK(BM_StoreFullDownload)->Unit(benchmark::kMillisecond)->Iterations(20);

// 1,000,000 records of one logger, stored as 32 downloads one after the other.
void BM_ExportMillionRecordHistory(benchmark::State& state) {
  ScratchFolder folder("dl-bench-archive-export");
  auto archive = openArchive(folder.path("archive.sqlite"), state);
  if (!archive) return;
  constexpr int kDownloads = 32, kEach = 31250;
  std::string why;
  for (int n = 0; n < kDownloads; ++n)
    if (!archive->store(download("BENCH-EX", kFirstClock + 60 * kEach * n, kEach), dl::DownloadFacts{}, &why)) {
      state.SkipWithError(why.c_str());
      return;
    }
  dl::HistoryExport what;
  what.id = "BENCH-EX";
  what.model = 99;
  what.dateOrder = dl::DateOrder::YearMonthDay;
  what.today = dl::todayDateText(dl::DateOrder::YearMonthDay);
  const std::string out = folder.path("history.txt");
  int64_t records = 0;
  for (auto _ : state) {
    if (!dl::saveHistory(*archive, what, out, &records, &why)) state.SkipWithError(why.c_str());
  }
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_ExportMillionRecordHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100 full downloads: four loggers, each download overlapping the logger's last by half.
void buildListFixture(dl::Archive& archive, benchmark::State& state) {
  std::string why;
  for (int n = 0; n < 100; ++n) {
    const std::string id = "BENCH-L" + std::to_string(n % 4);
    const int32_t first = kFirstClock + 60 * (dl::kMaxRecords / 2) * (n / 4);
    if (!archive.store(download(id, first, dl::kMaxRecords), dl::DownloadFacts{1700000000 + n, 0, "COM1", true, false},
                       &why)) {
      state.SkipWithError(why.c_str());
      return;
    }
  }
}

// What archive list and archive list --downloads do: open the archive and read the
// summaries.
void BM_ListArchive(benchmark::State& state) {
  ScratchFolder folder("dl-bench-archive-list");
  const std::string path = folder.path("archive.sqlite");
  {
    auto archive = openArchive(path, state);
    if (!archive) return;
    buildListFixture(*archive, state);
  }
  std::string why;
  std::size_t lines = 0;
  for (auto _ : state) {
    auto archive = openArchive(path, state);
    const auto loggers = archive ? archive->loggers(&why) : std::nullopt;
    const auto downloads = archive ? archive->downloads(nullptr, &why) : std::nullopt;
    if (!loggers || !downloads) state.SkipWithError(why.c_str());
    lines = loggers->size() + downloads->size();
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ListArchive)->Unit(benchmark::kMillisecond);

#ifdef DATALOGGER_CLI_PATH
// datalogger-cli --archive FILE archive list, as a whole process from spawn to exit.
void BM_ArchiveListCommand(benchmark::State& state) {
  ScratchFolder folder("dl-bench-archive-cli");
  const std::string path = folder.path("archive.sqlite");
  {
    auto archive = openArchive(path, state);
    if (!archive) return;
    buildListFixture(*archive, state);
  }
  const std::vector<std::string> command = {DATALOGGER_CLI_PATH, "--archive", path, "archive", "list"};
  for (auto _ : state) {
    if (dl::bench::runProcess(command) < 0) {
      state.SkipWithError("archive list failed");
      break;
    }
  }
}
BENCHMARK(BM_ArchiveListCommand)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
