// Archive > Survey in the window: 20 places x 30 days at one-minute intervals
// (864,000 records; each place a logger stored as two downloads of 15 days) in a
// scratch SQLite archive, surveyed from the dialog as a user does (Run), timed
// from the click to the table and the chart filled and the dialog drawn. Target:
// 2 s. Beside it in the same run, sqlite3 reading the same rows as a whole
// process, as the command line's survey benchmark has it (run_ms, sqlite3_ms,
// run_over_sqlite3).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/archive_controller.h"
#include "app/gui/datalogger_app.h"
#include "app/gui/survey_controller.h"
#include "archive/archive.h"
#include "archive/archive_location.h"
#include "bench/support/process_timing.h"
#include "bench/support/scratch_program.h"
#include "bench/support/survey_rooms.h"
#include "model/logger_clock.h"
#include "model/recording.h"
#include "ui/archive/survey_dialog.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPlaces = 20;
constexpr int kDaysPerDownload = 15;

dl::LoggerClock firstDay() {
  dl::LoggerClock start = 0;
  dl::parseClockText("2024-03-04", "00:00:00", dl::DateOrder::YearMonthDay, start);
  return start;
}

// The scratch archive with the 20 rooms, and the program over it with the survey
// dialog open on them.
struct Program {
  dl::bench::ScratchFolder scratch{"dl-bench-survey-window"};
  std::string archivePath = scratch.path("archive.sqlite");
  std::string settingsPath = scratch.path("local.ini");
  dl::QtDialogs dialogs;
  std::unique_ptr<dl::DataloggerApp> app;
  std::string failure;

  Program() {
    if (!dl::bench::writeScratchSettings(scratch, settingsPath)) {
      failure = "no scratch folder";
      return;
    }
    std::string why;
    std::unique_ptr<dl::Archive> archive = dl::bench::openScratchArchive(archivePath, &why);
    if (!archive) {
      failure = "cannot open the archive: " + why;
      return;
    }
    dl::DownloadFacts facts{1710000000, 0, "COM1", true, false};
    for (int place = 0; place < kPlaces; ++place) {
      for (int part = 0; part < 2; ++part) {
        if (!archive->store(dl::bench::surveyRoomRecording(place, part, kDaysPerDownload), facts, &why)) {
          failure = "cannot store: " + why;
          return;
        }
      }
      if (!archive->setPlace("ROOM-" + std::to_string(place), 98, static_cast<int32_t>(firstDay()),
                             "Room " + std::to_string(place + 1), &why)) {
        failure = "cannot set the place: " + why;
        return;
      }
    }
    archive.reset();
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, QString::fromStdString(scratch.path("preferences")));
    app = std::make_unique<dl::DataloggerApp>(settingsPath, dialogs);
    app->useArchive(dl::ArchiveChoice{false, QString::fromStdString(archivePath)});
    app->startUp();
    app->window().resize(1280, 800);
    app->show();
    app->survey().open();
    waitForArchive();
    if (app->survey().dialog()->placeList()->count() != kPlaces) failure = "the dialog does not list the places";
  }

  void waitForArchive() {
    while (app->archive().busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents();
  }

  // Run, as the button does; seconds to the table filled and the dialog drawn, or
  // a negative number when it was not filled with every place.
  double run() {
    dl::SurveyDialog& dialog = *app->survey().dialog();
    const auto start = Clock::now();
    dialog.runButton()->click();
    waitForArchive();
    dialog.repaint();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return dialog.table()->model()->rowCount() == kPlaces ? seconds : -1.0;
  }
};

void BM_SurveyTableFromArchive(benchmark::State& state) {
  static Program p;
  if (!p.failure.empty()) {
    state.SkipWithError(p.failure.c_str());
    return;
  }
  std::vector<double> runs, sqlite;
  const std::vector<std::string> reader = {"sqlite3", p.archivePath,
                                           "SELECT logger, clock, readings FROM history ORDER BY logger, clock"};
  for (auto _ : state) {
    const double seconds = p.run();
    if (seconds < 0) {
      state.SkipWithError("the table was not filled");
      return;
    }
    runs.push_back(seconds);
    state.SetIterationTime(seconds);
    const double read = dl::bench::runProcess(reader);
    if (read < 0) {
      state.SkipWithError("sqlite3 failed");
      return;
    }
    sqlite.push_back(read);
  }
  state.counters["run_ms"] = dl::bench::median(runs) * 1e3;
  state.counters["sqlite3_ms"] = dl::bench::median(sqlite) * 1e3;
  state.counters["run_over_sqlite3"] = dl::bench::median(runs) / dl::bench::median(sqlite);
}
BENCHMARK(BM_SurveyTableFromArchive)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
