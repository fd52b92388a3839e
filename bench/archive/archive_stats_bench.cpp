// datalogger-cli archive stats over a year of one logger's history (525,600
// records at one minute, stored as downloads of a logger's 32000 records in an
// SQLite archive), as a whole process from spawn to exit: the summary and its
// JSON. Target: 0.5 s. Beside it in the same run, sqlite3 reading the same rows in
// clock order as a whole process (sqlite3_ms, stats_ms, stats_json_ms,
// stats_over_sqlite3). And archive report of 30 days of that history (43200
// records, with its daily table and heat maps; target 1 s and 1 MB):
// month_report_ms, month_report_kb.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_location.h"
#include "bench/support/bench_recordings.h"
#include "bench/support/process_timing.h"
#include "bench/support/sqlite_anchor.h"
#include "model/recording.h"

namespace {

// The year in a fresh archive at `path`; empty, else why not.
std::string storeYear(const std::string& path, const std::string& id) {
  std::string why;
  const std::optional<dl::ArchiveLocation> location = dl::ArchiveLocation::parse(path, &why);
  std::unique_ptr<dl::Archive> archive = location ? dl::Archive::open(*location, &why) : nullptr;
  if (!archive) return "cannot open the archive: " + why;
  const dl::Recording year = dl::bench::chartRecording(dl::bench::kYearAtOneMinute);
  dl::DownloadFacts facts{1700000000, 0, "COM1", true, false};
  for (int from = 0; from < year.size(); from += dl::kMaxRecords) {
    const int count = std::min(dl::kMaxRecords, year.size() - from);
    if (!archive->store(dl::bench::downloadOf(year, id, from, count), facts, &why)) return "cannot store: " + why;
    facts.pcTimeUtc += 60 * count;
  }
  return {};
}

void BM_ArchiveStatsOfAYear(benchmark::State& state) {
  dl::bench::ScratchFolder scratch("dl-bench-archive-stats");
  const std::string archive = scratch.path("archive.sqlite");
  const std::string settings = scratch.path("local.ini");
  const std::string report = scratch.path("month.pdf");
  if (!scratch.ok() || !dl::bench::writeText(settings, "[General]\r\nDate Format = Y-M-D\r\n")) {
    state.SkipWithError("no scratch folder");
    return;
  }
  if (const std::string failure = storeYear(archive, "YEAR-1"); !failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const std::vector<std::string> stats = {DATALOGGER_CLI_PATH, "--settings", settings,   "--archive", archive,
                                          "archive",           "stats",      "--logger", "YEAR-1"};
  std::vector<std::string> json = stats;
  json.push_back("--json");
  std::vector<dl::bench::TimedCommand> commands = {
      {"sqlite3_ms", dl::bench::sqliteHistoryReader(archive, "YEAR-1"), {}},
      {"stats_ms", stats, {}},
      {"stats_json_ms", json, {}},
  };
#ifdef DL_CLI_WRITES_REPORTS
  commands.push_back({"month_report_ms",
                      {DATALOGGER_CLI_PATH, "--settings", settings, "--archive", archive, "archive", "report",
                       "--logger", "YEAR-1", "--from", "2024-04-01", "--to", "2024-04-30", "-o", report},
                      {}});
#endif
  if (!dl::bench::timeCommands(state, commands)) return;
  state.counters["stats_over_sqlite3"] =
      dl::bench::median(commands[1].seconds) / dl::bench::median(commands[0].seconds);
#ifdef DL_CLI_WRITES_REPORTS
  std::error_code ignored;
  state.counters["month_report_kb"] = static_cast<double>(std::filesystem::file_size(report, ignored)) / 1024;
#endif
}
BENCHMARK(BM_ArchiveStatsOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

}  // namespace
