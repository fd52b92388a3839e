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
#include <cmath>
#include <string>
#include <vector>

#include "bench/support/process_timing.h"
#include "files/data_file.h"
#include "model/logger_clock.h"
#include "model/units.h"

namespace {

using dl::bench::median;
using dl::bench::writeText;

constexpr int kPlaces = 20;
constexpr int kDaysPerFile = 15;
constexpr int kRecordsPerFile = kDaysPerFile * 1440;

// A model-98 room: CO2 rising through each working day and falling at night,
// temperature and humidity wandering, an error reading now and then.
dl::Recording roomRecording(int place, int part) {
  dl::LoggerDescription d;
  d.model = 98;
  d.unit = 'C';
  d.id = "ROOM-" + std::to_string(place);
  d.sampleInterval = 60;
  d.announcedCount = kRecordsPerFile;
  dl::LoggerClock start = 0;
  dl::parseClockText("2024-03-04", "00:00:00", dl::DateOrder::YearMonthDay, start);
  start += part * kDaysPerFile * 86400;
  dl::RecordingBuilder builder(d);
  for (int i = 0; i < kRecordsPerFile; ++i) {
    const int minute = i % 1440;
    const bool occupied = minute >= 8 * 60 && minute < 18 * 60;
    const double excess = occupied ? 200.0 + (place + 1) * 60.0 * (minute - 480) / 600.0
                                   : 50.0 + 900.0 * std::exp(-(minute < 480 ? minute + 360 : minute - 1080) / 60.0);
    const int32_t tair = 680 + (i * 7 + place * 13) % 120;
    const int32_t rh = 250 + (i * 11 + place * 17) % 400;
    const dl::ComputedReadings c = dl::computeDewPointAndWetBulb(tair, rh);
    dl::ChannelReadings r{};
    r[dl::AirTemp] = tair;
    r[dl::Humidity] = rh;
    r[dl::DewPoint] = c.dp;
    r[dl::WetBulb] = c.wbt;
    r[dl::CarbonDioxide] = i % 4999 == 17 ? 32731 : static_cast<int32_t>(420 + excess);
    builder.append(start + i * 60, r);
  }
  return builder.finish();
}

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
      dl::writeDataFile(text, roomRecording(place, part), dl::DateOrder::YearMonthDay, "2024-04-03");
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
