// datalogger-cli show and export of a full data file (32000 model-97 records, some
// error readings), each timed as a whole process from spawn to exit, against
// awk '{s+=$4} END{print s}' reading the same file. Target: show and both exports
// within 1.5 x awk; stats (JSON, two limits) within 2 x awk. The counters are medians of wall times over the iterations
// (awk_ms, show_ms, export_stdout_ms, export_file_ms) and their ratios to awk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "model/logger_clock.h"
#include "model/units.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A full model-97 recording at 30 s intervals (eleven days, so dates change),
// with an error reading in every channel now and then.
dl::Recording fullRecording() {
  dl::LoggerDescription d;
  d.model = 97;
  d.unit = 'C';
  d.id = "BENCH-CLI";
  d.sampleInterval = 30;
  d.announcedCount = dl::kMaxRecords;
  int32_t start = 0;
  dl::parseClockText("2024-12-28", "21:00:00", dl::kYearMonthDay, start);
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

// A temporary folder with the data file and the settings, removed at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "dl-cli-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  bool ok() const { return !dir_.empty(); }
  std::string path(const char* name) const { return (dir_ / name).string(); }

 private:
  fs::path dir_;
};

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

// Runs argv[0] (searched on PATH) with stdin, stdout and stderr on /dev/null and
// waits for it. Wall seconds, or a negative number when it did not exit with 0.
double runProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  int status = 0;
  const bool exited = spawned == 0 && ::waitpid(pid, &status, 0) == pid;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return exited && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_FileCommandsAgainstAwk(benchmark::State& state) {
  Scratch scratch;
  const std::string data = scratch.path("full.txt");
  const std::string settings = scratch.path("local.ini");
  const std::string csv = scratch.path("out.csv");
  std::string text;
  dl::writeDataFile(text, fullRecording(), dl::kYearMonthDay, "2025-01-08");
  if (!scratch.ok() || !writeText(data, text) || !writeText(settings, "[General]\r\nDate Format = Y-M-D\r\n")) {
    state.SkipWithError("cannot write the data file");
    return;
  }
  const std::string cli = DL_CLI_PATH;
  struct Command {
    const char* name;
    std::vector<std::string> args;
    std::vector<double> seconds;
  };
  std::vector<Command> commands = {
      {"awk_ms", {"awk", "{s+=$4} END{print s}", data}, {}},
      {"show_ms", {cli, "--settings", settings, "show", data}, {}},
      {"export_stdout_ms", {cli, "--settings", settings, "export", data, "-o", "-"}, {}},
      {"export_file_ms", {cli, "--settings", settings, "export", data, "-o", csv}, {}},
      {"stats_ms", {cli, "--settings", settings, "stats", data, "--json", "--limit", "CO2>1000", "--limit", "Tair<20"},
       {}},
  };
  // Interleaved, so that a slow spell of the machine falls on every command alike.
  for (auto _ : state) {
    for (Command& c : commands) {
      const double s = runProcess(c.args);
      if (s < 0) {
        state.SkipWithError((std::string(c.name) + ": the process failed").c_str());
        return;
      }
      c.seconds.push_back(s);
    }
  }
  const double awk = median(commands[0].seconds);
  for (const Command& c : commands) state.counters[c.name] = median(c.seconds) * 1e3;
  state.counters["show_over_awk"] = median(commands[1].seconds) / awk;
  state.counters["export_stdout_over_awk"] = median(commands[2].seconds) / awk;
  state.counters["export_file_over_awk"] = median(commands[3].seconds) / awk;
  state.counters["stats_over_awk"] = median(commands[4].seconds) / awk;
}
BENCHMARK(BM_FileCommandsAgainstAwk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
