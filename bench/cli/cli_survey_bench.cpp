// datalogger-cli survey of a building from data files: 20 places x 30 days at
// one-minute intervals (864,000 records; each place two files of 15 days, as two
// downloads), to JSON as a whole process from spawn to exit, against
// awk '{s+=$7} END{print s}' reading the same 40 files. Target: within 2 s (the
// archive's form of the survey is held to that); the counter survey_over_awk says
// how it compares on this machine. The same survey written as a PDF (the summary,
// a page with a heat map and a daily profile for each place, the method) is held
// to 5 s, survey_pdf_over_awk. Counters are medians of wall times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/support/process_timing.h"
#include "bench/support/survey_rooms.h"
#include "files/data_file.h"

namespace {

using dl::bench::median;
using dl::bench::writeText;

constexpr int kPlaces = 20;
constexpr int kDaysPerFile = 15;

void BM_SurveyOfDataFilesAgainstAwk(benchmark::State& state) {
  dl::bench::ScratchFolder scratch("dl-survey-bench");
  const std::string settings = scratch.path("local.ini");
  if (!scratch.ok() || !writeText(settings, "[General]\r\nDate Format = Y-M-D\r\n")) {
    state.SkipWithError("cannot write the settings file");
    return;
  }
  std::vector<std::string> files;
  for (int place = 0; place < kPlaces; ++place)
    for (int part = 0; part < 2; ++part) {
      const std::string name = "room-" + std::to_string(place) + "-" + std::to_string(part) + ".txt";
      std::string text;
      dl::writeDataFile(text, dl::bench::surveyRoomRecording(place, part, kDaysPerFile), dl::DateOrder::YearMonthDay,
                        "2024-04-03");
      files.push_back(scratch.path(name.c_str()));
      if (!writeText(files.back(), text)) {
        state.SkipWithError("cannot write the data files");
        return;
      }
    }
  const std::string cli = DL_CLI_PATH;
  std::vector<std::string> awk = {"awk", "{s+=$7} END{print s}"};
  std::vector<std::string> survey = {cli,          "--settings", settings,     "survey",    "--from",
                                     "2024-03-04", "--to",       "2024-04-02", "--heating", "2024-01-01..2024-03-31",
                                     "--json"};
  awk.insert(awk.end(), files.begin(), files.end());
  survey.insert(survey.end(), files.begin(), files.end());
  std::vector<std::string> pdf = survey;
  pdf.erase(std::find(pdf.begin(), pdf.end(), "--json"));
  pdf.insert(pdf.end(), {"-o", scratch.path("survey.pdf")});
  std::vector<dl::bench::TimedCommand> commands = {
      {"awk_ms", awk, {}}, {"survey_ms", survey, {}}, {"survey_pdf_ms", pdf, {}}};
  if (!dl::bench::timeCommands(state, commands)) return;
  state.counters["survey_over_awk"] = median(commands[1].seconds) / median(commands[0].seconds);
  state.counters["survey_pdf_over_awk"] = median(commands[2].seconds) / median(commands[0].seconds);
}
BENCHMARK(BM_SurveyOfDataFilesAgainstAwk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace
