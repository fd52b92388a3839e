// Exporting a full recording for spreadsheets: 32000 records of a model-99 logger
// (six value columns, a few error readings), Celsius. Target on these machines:
// the workbook well under a second (about 250 ms now), the CSV under 40 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "files/csv_export.h"
#include "files/xlsx_export.h"
#include "model/logger_clock.h"
#include "model/units.h"

namespace {

dl::Recording fullRecording() {
  dl::LoggerDescription d;
  d.model = 99;
  d.unit = 'C';
  d.id = "BENCH-01";
  d.sampleInterval = 30;
  d.announcedCount = dl::kMaxRecords;
  int32_t start = 0;
  dl::parseClockText("2024-03-14", "09:00:00", dl::kYearMonthDay, start);
  dl::RecordingBuilder builder(d);
  for (int i = 0; i < dl::kMaxRecords; ++i) {
    const int32_t tair = 650 + (i * 7) % 200;  // 65.0 .. 84.9 °F
    const int32_t rh = 300 + (i * 13) % 500;   // 30.0 .. 79.9 %
    const dl::ComputedReadings c = dl::computeDewPointAndWetBulb(tair, rh);
    dl::ChannelReadings r{};
    r[dl::AirTemp] = tair;
    r[dl::Humidity] = rh;
    r[dl::DewPoint] = c.dp;
    r[dl::WetBulb] = c.wbt;
    r[dl::CarbonMonoxide] = i % 97 == 0 ? 32765 : i % 40;
    r[dl::CarbonDioxide] = 400 + i % 1200;
    builder.append(start + i * 30, r);
  }
  return builder.finish();
}

std::string scratchPath(const char* name, const char* extension) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + extension))
      .string();
}

void BM_SaveXlsx(benchmark::State& state) {
  const dl::Recording recording = fullRecording();
  const std::string path = scratchPath("dl-bench-xlsx", ".xlsx");
  std::string error;
  for (auto _ : state) {
    if (!dl::saveXlsx(path, recording, dl::kYearMonthDay, &error)) state.SkipWithError(error.c_str());
  }
  std::error_code ec;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveXlsx)->Unit(benchmark::kMillisecond);

void BM_SaveCsv(benchmark::State& state) {
  const dl::Recording recording = fullRecording();
  const std::string path = scratchPath("dl-bench-csv", ".csv");
  const dl::CsvOptions options{';', true};
  std::string error;
  for (auto _ : state) {
    if (!dl::saveCsv(path, recording, dl::kYearMonthDay, options, &error)) state.SkipWithError(error.c_str());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveCsv)->Unit(benchmark::kMillisecond);

}  // namespace
