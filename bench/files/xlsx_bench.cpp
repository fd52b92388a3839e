// Exporting a full recording for spreadsheets: 32000 records of a model-99 logger
// (six value columns, a few error readings), Celsius. Target on these machines:
// the workbook well under a second (about 250 ms now), the CSV under 40 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/support/bench_recordings.h"
#include "files/csv_export.h"
#include "files/xlsx_export.h"
#include "model/logger_clock.h"
#include "model/units.h"

namespace {

std::string scratchPath(const char* name, const char* extension) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + extension))
      .string();
}

void BM_SaveXlsx(benchmark::State& state) {
  const dl::Recording recording = dl::bench::fileRecording(99);
  const std::string path = scratchPath("dl-bench-xlsx", ".xlsx");
  std::string error;
  for (auto _ : state) {
    if (!dl::saveXlsx(path, recording, dl::DateOrder::YearMonthDay, &error)) state.SkipWithError(error.c_str());
  }
  std::error_code ec;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveXlsx)->Unit(benchmark::kMillisecond);

void BM_SaveCsv(benchmark::State& state) {
  const dl::Recording recording = dl::bench::fileRecording(99);
  const std::string path = scratchPath("dl-bench-csv", ".csv");
  const dl::CsvOptions options{';', true};
  std::string error;
  for (auto _ : state) {
    if (!dl::saveCsv(path, recording, dl::DateOrder::YearMonthDay, options, &error)) state.SkipWithError(error.c_str());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveCsv)->Unit(benchmark::kMillisecond);

}  // namespace
