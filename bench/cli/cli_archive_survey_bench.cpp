// datalogger-cli survey of a building from the archive: 20 places x 30 days at
// one-minute intervals (864,000 records; each place's logger downloaded twice, 15
// days each) in an SQLite archive, to JSON as a whole process from spawn to exit,
// and to PDF. Beside it in the same run, sqlite3 reading the same rows of the
// history (clock and packed readings of every record). Targets: JSON within 2 s,
// PDF within 5 s; survey_over_sqlite3 and survey_pdf_over_sqlite3 say how they
// compare on this machine. Counters are medians of wall times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "bench/support/process_timing.h"
#include "bench/support/survey_rooms.h"

namespace {

using dl::bench::median;
using dl::bench::writeText;

constexpr int kPlaces = 20;
constexpr int kDaysPerDownload = 15;

// The archive, made once for all the runs.
bool makeArchive(const std::string& path, std::string* why) {
  dl::ArchiveLocation where;
  where.path = path;
  auto archive = dl::Archive::open(where, why);
  if (!archive) return false;
  for (int place = 0; place < kPlaces; ++place) {
    for (int part = 0; part < 2; ++part)
      if (!archive->store(dl::bench::surveyRoomRecording(place, part, kDaysPerDownload), {}, why)) return false;
    if (!archive->setPlace("ROOM-" + std::to_string(place), 98, 0, "Room " + std::to_string(place), why)) return false;
  }
  return true;
}

void BM_SurveyOfTheArchiveAgainstSqlite3(benchmark::State& state) {
  dl::bench::ScratchFolder scratch("dl-archive-survey-bench");
  const std::string settings = scratch.path("local.ini");
  const std::string archive = scratch.path("archive.sqlite");
  std::string why;
  if (!scratch.ok() || !writeText(settings, "[General]\r\nDate Format = Y-M-D\r\n")) {
    state.SkipWithError("cannot write the settings file");
    return;
  }
  if (!makeArchive(archive, &why)) {
    state.SkipWithError(("cannot make the archive: " + why).c_str());
    return;
  }
  const std::string cli = DL_CLI_PATH;
  const std::vector<std::string> sqlite3 = {"sqlite3", archive, "SELECT clock, hex(readings) FROM history"};
  std::vector<std::string> survey = {cli,     "--settings", settings,    "--archive",
                                     archive, "survey",     "--from",    "2024-03-04",
                                     "--to",  "2024-04-02", "--heating", "2024-01-01..2024-03-31",
                                     "--json"};
  for (int place = 0; place < kPlaces; ++place)
    survey.insert(survey.end(), {"--place", "Room " + std::to_string(place)});
  std::vector<std::string> pdf = survey;
  pdf.erase(std::find(pdf.begin(), pdf.end(), "--json"));
  pdf.insert(pdf.end(), {"-o", scratch.path("survey.pdf")});
  std::vector<dl::bench::TimedCommand> commands = {
      {"sqlite3_ms", sqlite3, {}}, {"survey_ms", survey, {}}, {"survey_pdf_ms", pdf, {}}};
  if (!dl::bench::timeCommands(state, commands)) return;
  state.counters["survey_over_sqlite3"] = median(commands[1].seconds) / median(commands[0].seconds);
  state.counters["survey_pdf_over_sqlite3"] = median(commands[2].seconds) / median(commands[0].seconds);
}
BENCHMARK(BM_SurveyOfTheArchiveAgainstSqlite3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace
