// datalogger-cli show and export of a full data file (32000 model-97 records, some
// error readings), each timed as a whole process from spawn to exit, against
// awk '{s+=$4} END{print s}' reading the same file. Target: show and both exports
// within 1.5 x awk; stats (JSON, two limits) and stats --daily (JSON, two limits)
// within 2 x awk. The counters are medians of wall times over the iterations
// (awk_ms, show_ms, export_stdout_ms, export_file_ms, stats_ms, stats_daily_ms) and
// their ratios to awk.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/process_timing.h"
#include "files/data_file.h"
#include "model/logger_clock.h"
#include "model/units.h"

namespace {

using dl::bench::median;
using dl::bench::writeText;

// A full model-97 recording at 30 s intervals (eleven days, so dates change),
// with an error reading in every channel now and then.
dl::Recording fullRecording() {
  dl::LoggerDescription d;
  d.model = 97;
  d.unit = 'C';
  d.id = "BENCH-CLI";
  d.sampleInterval = 30;
  d.announcedCount = dl::kMaxRecords;
  dl::LoggerClock start = 0;
  dl::parseClockText("2024-12-28", "21:00:00", dl::DateOrder::YearMonthDay, start);
  dl::RecordingBuilder builder(d);
  for (int i = 0; i < dl::kMaxRecords; ++i) {
    const int32_t tair = 650 + (i * 7) % 200;
    const int32_t rh = 300 + (i * 13) % 500;
    const dl::ComputedReadings c = dl::computeDewPointAndWetBulb(tair, rh);
    dl::ChannelReadings r{};
    r[dl::AirTemp] = i % 211 == 0 ? 32763 : tair;
    r[dl::Humidity] = rh;
    r[dl::DewPoint] = c.dp;
    r[dl::WetBulb] = c.wbt;
    r[dl::CarbonMonoxide] = i % 97 == 0 ? 32765 : i % 40;
    r[dl::CarbonDioxide] = i % 503 == 0 ? 32731 : 400 + i % 1200;
    builder.append(start + i * 30, r);
  }
  return builder.finish();
}

void BM_FileCommandsAgainstAwk(benchmark::State& state) {
  dl::bench::ScratchFolder scratch("dl-cli-bench");
  const std::string data = scratch.path("full.txt");
  const std::string settings = scratch.path("local.ini");
  const std::string csv = scratch.path("out.csv");
  std::string text;
  dl::writeDataFile(text, fullRecording(), dl::DateOrder::YearMonthDay, "2025-01-08");
  if (!scratch.ok() || !writeText(data, text) || !writeText(settings, "[General]\r\nDate Format = Y-M-D\r\n")) {
    state.SkipWithError("cannot write the data file");
    return;
  }
  const std::string cli = DL_CLI_PATH;
  std::vector<dl::bench::TimedCommand> commands = {
      {"awk_ms", {"awk", "{s+=$4} END{print s}", data}, {}},
      {"show_ms", {cli, "--settings", settings, "show", data}, {}},
      {"export_stdout_ms", {cli, "--settings", settings, "export", data, "-o", "-"}, {}},
      {"export_file_ms", {cli, "--settings", settings, "export", data, "-o", csv}, {}},
      {"stats_ms",
       {cli, "--settings", settings, "stats", data, "--json", "--limit", "CO2>1000", "--limit", "Tair<20"},
       {}},
      {"stats_daily_ms",
       {cli, "--settings", settings, "stats", data, "--daily", "--json", "--limit", "CO2>1000", "--limit", "Tair<20"},
       {}},
  };
  if (!dl::bench::timeCommands(state, commands)) return;
  const double awk = median(commands[0].seconds);
  state.counters["show_over_awk"] = median(commands[1].seconds) / awk;
  state.counters["export_stdout_over_awk"] = median(commands[2].seconds) / awk;
  state.counters["export_file_over_awk"] = median(commands[3].seconds) / awk;
  state.counters["stats_over_awk"] = median(commands[4].seconds) / awk;
  state.counters["stats_daily_over_awk"] = median(commands[5].seconds) / awk;
}
BENCHMARK(BM_FileCommandsAgainstAwk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
