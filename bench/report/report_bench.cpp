// datalogger-cli report of a full data file (32000 model-97 records), timed as a
// whole process from spawn to exit: without the record table (target 0.5 s) and
// with it (target 5 s), both with two limits drawn and tabled, beside
// awk '{s+=$4}' over the same file in the same run. The counters are medians of
// wall times over the iterations (awk_ms, summary_ms, table_ms).
//
// And the report of 30 days at one-minute intervals (43200 records, a data file
// longer than a logger's memory, as an archive's history is exported): with its
// daily chart, daily table and three heat maps, without the record table (target
// 1 s and 1 MB) and with it, beside awk over the same file in the same run
// (awk_ms, month_ms, month_table_ms, month_over_awk, month_kb).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_recordings.h"
#include "bench/support/process_timing.h"
#include "files/data_file.h"
#include "model/logger_clock.h"
#include "model/recording.h"
#include "model/units.h"

namespace {

using dl::bench::writeText;

void BM_ReportOfAFullFile(benchmark::State& state) {
  dl::bench::ScratchFolder scratch("dl-report-bench");
  const std::string data = scratch.path("full.txt");
  const std::string settings = scratch.path("local.ini");
  std::string text;
  dl::writeDataFile(text, dl::bench::fileRecording(), dl::DateOrder::YearMonthDay, "2024-03-26");
  if (!scratch.ok() || !writeText(data, text) || !writeText(settings, "[General]\r\nDate Format = Y-M-D\r\n")) {
    state.SkipWithError("cannot write the data file");
    return;
  }
  // Without a platform asked for, as a user on a server runs it.
  ::unsetenv("QT_QPA_PLATFORM");
  const std::string cli = DL_CLI_PATH;
  const std::vector<std::string> common = {cli,       "--settings", settings,  "report", data,
                                           "--limit", "CO2>1000",   "--limit", "RH<35"};
  std::vector<dl::bench::TimedCommand> commands = {
      {"awk_ms", {"awk", "{s+=$4} END{print s}", data}, {}}, {"summary_ms", common, {}}, {"table_ms", common, {}}};
  commands[1].args.insert(commands[1].args.end(), {"-o", scratch.path("summary.pdf")});
  commands[2].args.insert(commands[2].args.end(), {"-o", scratch.path("table.pdf"), "--table"});
  dl::bench::timeCommands(state, commands);
}
BENCHMARK(BM_ReportOfAFullFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

constexpr int kMonthRecords = 30 * 1440;

// A day's rhythm over 30 days a minute apart: CO2 up in office hours, the air
// warmer by day, an error reading now and then.
dl::Recording monthRecording() {
  dl::LoggerDescription d;
  d.model = 97;
  d.unit = 'C';
  d.id = "MONTH-01";
  d.sampleInterval = 60;
  d.announcedCount = kMonthRecords;
  dl::LoggerClock start = 0;
  dl::parseClockText("2024-03-01", "00:00:00", dl::DateOrder::YearMonthDay, start);
  dl::RecordingBuilder builder(d);
  builder.reserve(kMonthRecords);
  for (int i = 0; i < kMonthRecords; ++i) {
    const double hour = std::fmod(i / 60.0, 24.0);
    const double day = std::sin((hour - 8) / 24.0 * 2 * M_PI);
    const int32_t tair = static_cast<int32_t>(680 + 50 * day + (i * 7) % 11);  // °F tenths
    const int32_t rh = static_cast<int32_t>(450 - 100 * day + (i * 13) % 17);
    const dl::ComputedReadings c = dl::computeDewPointAndWetBulb(tair, rh);
    dl::ChannelReadings r{};
    r[dl::AirTemp] = i % 1009 == 5 ? 32763 : tair;
    r[dl::Humidity] = rh;
    r[dl::DewPoint] = c.dp;
    r[dl::WetBulb] = c.wbt;
    r[dl::CarbonMonoxide] = i % 997 == 3 ? 32765 : 2 + (i / 37) % 5;
    r[dl::CarbonDioxide] = static_cast<int32_t>(
        450 + (hour > 8 && hour < 18 ? 900 * std::sin((hour - 8) / 10 * M_PI) : 0) + (i * 31) % 40);
    builder.append(start + i * 60, r);
  }
  return builder.finish();
}

void BM_ReportOfAMonthBesideAwk(benchmark::State& state) {
  dl::bench::ScratchFolder scratch("dl-report-month-bench");
  const std::string data = scratch.path("month.txt");
  const std::string settings = scratch.path("local.ini");
  std::string text;
  dl::writeDataFile(text, monthRecording(), dl::DateOrder::YearMonthDay, "2024-03-31");
  if (!scratch.ok() || !writeText(data, text) || !writeText(settings, "[General]\r\nDate Format = Y-M-D\r\n")) {
    state.SkipWithError("cannot write the data file");
    return;
  }
  ::unsetenv("QT_QPA_PLATFORM");
  const std::string cli = DL_CLI_PATH;
  const std::vector<std::string> common = {cli,       "--settings", settings,  "report",   data,
                                           "--limit", "CO2>1000",   "--limit", "CO2>1400", "--limit",
                                           "Tair<20", "--site",     "Office 3"};
  std::vector<dl::bench::TimedCommand> commands = {
      {"awk_ms", {"awk", "{s+=$4} END{print s}", data}, {}}, {"month_ms", common, {}}, {"month_table_ms", common, {}}};
  commands[1].args.insert(commands[1].args.end(), {"-o", scratch.path("month.pdf")});
  commands[2].args.insert(commands[2].args.end(), {"-o", scratch.path("month-table.pdf"), "--table"});
  if (!dl::bench::timeCommands(state, commands)) return;
  state.counters["month_over_awk"] = dl::bench::median(commands[1].seconds) / dl::bench::median(commands[0].seconds);
  std::error_code ignored;
  state.counters["month_kb"] =
      static_cast<double>(std::filesystem::file_size(scratch.path("month.pdf"), ignored)) / 1024;
}
BENCHMARK(BM_ReportOfAMonthBesideAwk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace
