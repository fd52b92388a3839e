// The archive on both engines side by side, each beside the database's own bulk
// loader as its anchor: storing a full download (32000 records, half of them
// overlapping the last download) beside `sqlite3 .import` and `psql \copy` of the
// same rows; `datalogger-cli archive export` of a 1,000,000-record history beside
// awk over the file it wrote; and the peak memory of that export at 10,000,000
// records, to a file and to standard output. Targets: a store under 150 ms on
// SQLite and under twice SQLite's on PostgreSQL; the export under 2 s on either;
// its peak memory under 100 MB.
// PostgreSQL runs on a throwaway cluster of the server's default durability;
// without the server's programs only SQLite is measured.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "bench/support/pg_throwaway.h"
#include "bench/support/process_timing.h"
#include "model/recording.h"

namespace {

using dl::bench::median;
using dl::bench::PgThrowaway;
using dl::bench::runProcess;
using dl::bench::ScratchFolder;

constexpr int32_t kFirstClock = 760000000;

// `count` records of a model-99 logger every 60 s from `firstClock`.
dl::Recording download(const std::string& id, int32_t firstClock, int count) {
  dl::LoggerDescription d;
  d.model = 99;
  d.id = id;
  d.unit = 'C';
  d.sampleInterval = 60;
  d.startClock = firstClock;
  d.announcedCount = count;
  dl::RecordingBuilder b(d);
  for (int i = 0; i < count; ++i) {
    const int32_t clock = firstClock + 60 * i;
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

// A database of its own on the throwaway cluster, made afresh; empty when there is
// no cluster (the benchmark then measures SQLite only).
std::string pgDatabase(const std::string& name) {
  const std::string& url = PgThrowaway::shared().url();
  if (url.empty()) return {};
  if (runProcess({"psql", url, "-q", "-v", "ON_ERROR_STOP=1", "-c", "DROP DATABASE IF EXISTS " + name, "-c",
                  "CREATE DATABASE " + name}) < 0)
    return {};
  return url.substr(0, url.rfind('/') + 1) + name;
}

std::unique_ptr<dl::Archive> openArchive(const std::string& where, benchmark::State& state) {
  std::string why;
  auto archive = dl::Archive::open(*dl::ArchiveLocation::parse(where), &why);
  if (!archive) state.SkipWithError(why.c_str());
  return archive;
}

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The rows a store puts into the history, as CSV for the bulk loaders: logger,
// clock, the readings as the hex text of their 32 bytes, download.
bool writeRowsCsv(const std::string& path, const dl::Recording& recording) {
  std::string text;
  char line[128];
  for (int i = 0; i < recording.size(); ++i) {
    int n = std::snprintf(line, sizeof line, "1,%u,\\x", static_cast<uint32_t>(recording.clock(i)));
    for (int ch = 0; ch < dl::kChannelCount; ++ch)
      n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%08x",
                         static_cast<uint32_t>(recording.reading(ch, i)));
    text.append(line, static_cast<std::size_t>(n));
    text += ",2\n";
  }
  return dl::bench::writeText(path, text);
}

constexpr const char* kAnchorTable =
    "CREATE TABLE anchor_rows (logger INTEGER NOT NULL, clock BIGINT NOT NULL, readings %s NOT NULL, "
    "download BIGINT NOT NULL, PRIMARY KEY (logger, clock))";
std::string anchorTable(const char* blob) {
  char sql[256];
  std::snprintf(sql, sizeof sql, kAnchorTable, blob);
  return sql;
}

void BM_StoreFullDownload(benchmark::State& state) {
  ScratchFolder folder("dl-bench-archive-engines");
  auto sqlite = openArchive(folder.path("archive.sqlite"), state);
  if (!sqlite) return;
  const std::string pgUrl = pgDatabase("bench_store");
  std::unique_ptr<dl::Archive> pg = pgUrl.empty() ? nullptr : openArchive(pgUrl, state);
  const dl::DownloadFacts facts{1700000000, 3600, "COM3 /dev/ttyUSB0", true, false};
  std::string why;
  int32_t first = kFirstClock;
  const dl::Recording initial = download("BENCH-ST", first, dl::kMaxRecords);
  if (!sqlite->store(initial, facts, &why) || (pg && !pg->store(initial, facts, &why))) {
    state.SkipWithError(why.c_str());
    return;
  }
  const std::string rows = folder.path("rows.csv");
  const std::string anchorDb = folder.path("anchor.sqlite");
  writeRowsCsv(rows, initial);
  runProcess({"sqlite3", anchorDb, anchorTable("BLOB") + " WITHOUT ROWID"});
  if (pg) runProcess({"psql", pgUrl, "-q", "-c", anchorTable("BYTEA")});
  std::vector<double> sqliteMs, pgMs, importMs, copyMs;
  for (auto _ : state) {
    first += 60 * dl::kMaxRecords / 2;
    const dl::Recording next = download("BENCH-ST", first, dl::kMaxRecords);
    auto start = std::chrono::steady_clock::now();
    if (!sqlite->store(next, facts, &why)) state.SkipWithError(why.c_str());
    sqliteMs.push_back(msSince(start));
    if (pg) {
      start = std::chrono::steady_clock::now();
      if (!pg->store(next, facts, &why)) state.SkipWithError(why.c_str());
      pgMs.push_back(msSince(start));
    }
    importMs.push_back(1e3 * runProcess({"sqlite3", anchorDb, "DELETE FROM anchor_rows", ".mode csv",
                                         ".import " + rows + " anchor_rows"}));
    if (pg)
      copyMs.push_back(1e3 * runProcess({"psql", pgUrl, "-q", "-v", "ON_ERROR_STOP=1", "-c", "TRUNCATE anchor_rows",
                                         "-c", "\\copy anchor_rows FROM '" + rows + "' WITH (FORMAT csv)"}));
  }
  state.counters["sqlite_ms"] = median(sqliteMs);
  state.counters["sqlite3_import_ms"] = median(importMs);
  if (pg) {
    state.counters["postgres_ms"] = median(pgMs);
    state.counters["psql_copy_ms"] = median(copyMs);
    state.counters["postgres_per_sqlite"] = median(pgMs) / median(sqliteMs);
  } else {
    state.SetLabel(PgThrowaway::shared().why());
  }
}
BENCHMARK(BM_StoreFullDownload)->Unit(benchmark::kMillisecond)->Iterations(15);

// `total` records of one logger, stored as downloads of 31250 one after the other.
bool fillHistory(dl::Archive& archive, const std::string& id, int total, benchmark::State& state) {
  constexpr int kEach = 31250;
  std::string why;
  for (int n = 0; n * kEach < total; ++n)
    if (!archive.store(download(id, kFirstClock + 60 * kEach * n, kEach), dl::DownloadFacts{}, &why)) {
      state.SkipWithError(why.c_str());
      return false;
    }
  return true;
}

std::vector<std::string> exportCommand(const std::string& where, const std::string& out) {
  return {DATALOGGER_CLI_PATH, "--archive", where, "archive", "export", "--logger", "BENCH-EX", "-o", out};
}

void BM_ExportMillionRecordHistory(benchmark::State& state) {
  ScratchFolder folder("dl-bench-archive-export");
  const std::string sqlitePath = folder.path("archive.sqlite");
  const std::string pgUrl = pgDatabase("bench_export");
  {
    auto sqlite = openArchive(sqlitePath, state);
    if (!sqlite || !fillHistory(*sqlite, "BENCH-EX", 1000000, state)) return;
    if (!pgUrl.empty()) {
      auto pg = openArchive(pgUrl, state);
      if (!pg || !fillHistory(*pg, "BENCH-EX", 1000000, state)) return;
    }
  }
  const std::string out = folder.path("history.txt");
  std::vector<dl::bench::TimedCommand> commands = {
      {"sqlite_ms", exportCommand(sqlitePath, out), {}},
      {"awk_ms", {"awk", "{s+=$4} END {print s}", out}, {}},
  };
  if (!pgUrl.empty())
    commands.push_back({"postgres_ms", exportCommand(pgUrl, folder.path("history-pg.txt")), {}});
  else
    state.SetLabel(PgThrowaway::shared().why());
  dl::bench::timeCommands(state, commands);
}
BENCHMARK(BM_ExportMillionRecordHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peak resident memory of a child process, in MB; negative when it failed.
double peakMegabytes(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_ExportPeakMemoryAtTenMillionRecords(benchmark::State& state) {
  ScratchFolder folder("dl-bench-archive-memory");
  const std::string sqlitePath = folder.path("archive.sqlite");
  const std::string pgUrl = pgDatabase("bench_memory");
  {
    auto sqlite = openArchive(sqlitePath, state);
    if (!sqlite || !fillHistory(*sqlite, "BENCH-EX", 10000000, state)) return;
    if (!pgUrl.empty()) {
      auto pg = openArchive(pgUrl, state);
      if (!pg || !fillHistory(*pg, "BENCH-EX", 10000000, state)) return;
    }
  }
  const std::string out = folder.path("history.txt");
  std::vector<double> sqliteMb, pgMb, sqliteStdoutMb, pgStdoutMb;
  std::vector<double> sqliteSeconds;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    sqliteMb.push_back(peakMegabytes(exportCommand(sqlitePath, out)));
    sqliteSeconds.push_back(msSince(start) / 1e3);
    // To standard output (here /dev/null), as into a pipe.
    sqliteStdoutMb.push_back(peakMegabytes(exportCommand(sqlitePath, "-")));
    if (!pgUrl.empty()) {
      pgMb.push_back(peakMegabytes(exportCommand(pgUrl, out)));
      pgStdoutMb.push_back(peakMegabytes(exportCommand(pgUrl, "-")));
    }
  }
  state.counters["sqlite_peak_MB"] = median(sqliteMb);
  state.counters["sqlite_stdout_peak_MB"] = median(sqliteStdoutMb);
  state.counters["sqlite_export_s"] = median(sqliteSeconds);
  if (!pgUrl.empty()) {
    state.counters["postgres_peak_MB"] = median(pgMb);
    state.counters["postgres_stdout_peak_MB"] = median(pgStdoutMb);
  } else {
    state.SetLabel(PgThrowaway::shared().why());
  }
}
BENCHMARK(BM_ExportPeakMemoryAtTenMillionRecords)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
