// A year of one logger's history in the window: 525,600 records at one minute,
// stored as downloads of a logger's 32000 records in a scratch SQLite archive,
// opened from Archive > Browse as a user does (the Open button of the range, which
// the window offers as the whole history), timed to the window drawn (chart,
// table, description, statistics panel). Then, with that year shown, a full
// replot of the chart and a hover move over it. Targets: open 1.5 s, replot 30 ms,
// hover move 2 ms. Beside each, the same with a full logger's 32000 records in
// the same run; and beside the open, sqlite3 reading the year's rows in clock
// order as a whole process (open_ms, sqlite3_ms, open_over_sqlite3).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSettings>
#include <QTableWidget>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/archive_controller.h"
#include "app/gui/datalogger_app.h"
#include "archive/archive.h"
#include "archive/archive_location.h"
#include "bench/support/bench_recordings.h"
#include "bench/support/process_timing.h"
#include "bench/support/scratch_program.h"
#include "bench/support/sqlite_anchor.h"
#include "model/recording.h"
#include "session/session.h"
#include "ui/archive/archive_window.h"
#include "ui/chart/chart_view.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// The scratch archive, with logger YEAR-1 (a year) and FULL-1 (one full download),
// and the program over it with its window shown at 1280 x 800.
struct Program {
  dl::bench::ScratchFolder scratch{"dl-bench-long-history"};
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
    const dl::Recording year = dl::bench::chartRecording(dl::bench::kYearAtOneMinute);
    dl::DownloadFacts facts{1700000000, 0, "COM1", true, false};
    for (int from = 0; from < year.size(); from += dl::kMaxRecords) {
      const int count = std::min(dl::kMaxRecords, year.size() - from);
      if (!archive->store(dl::bench::downloadOf(year, "YEAR-1", from, count), facts, &why)) {
        failure = "cannot store: " + why;
        return;
      }
      facts.pcTimeUtc += 60 * count;
    }
    if (!archive->store(dl::bench::downloadOf(year, "FULL-1", 0, dl::kMaxRecords), facts, &why)) {
      failure = "cannot store: " + why;
      return;
    }
    archive.reset();
    // The program's preferences stay in the scratch folder.
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, QString::fromStdString(scratch.path("preferences")));
    app = std::make_unique<dl::DataloggerApp>(settingsPath, dialogs);
    app->useArchive(dl::ArchiveChoice{false, QString::fromStdString(archivePath)});
    app->startUp();
    app->window().resize(1280, 800);
    app->show();
    QApplication::processEvents();
  }

  // Opens logger `id`'s whole history as Archive > Browse does; seconds from the
  // button to the window drawn, or a negative number when it did not open whole.
  double open(const std::string& id, int records) {
    dl::ArchiveController& archive = app->archive();
    archive.browse();
    QTableWidget* loggers = archive.archiveWindow()->loggerTable();
    for (int r = 0; r < loggers->rowCount(); ++r)
      if (loggers->item(r, 0) && loggers->item(r, 0)->text() == QString::fromStdString(id)) loggers->selectRow(r);
    const auto start = Clock::now();
    archive.openRange();
    while (archive.busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents();
    app->window().repaint();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return app->session().recording().size() == records ? seconds : -1.0;
  }

  // A move to the next of a sweep of places across the chart, each on another record.
  void moveOn(int& step) {
    dl::ChartView& chart = *app->window().chart();
    const QRect area = chart.axisRect()->rect();
    const QPointF p(area.left() + 1 + (step * 7) % (area.width() - 2),
                    area.top() + 1 + (step * 3) % (area.height() - 2));
    ++step;
    QMouseEvent event(QEvent::MouseMove, p, chart.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &event);
  }
};

// Made on first use and dropped before the application: the archive's thread
// ends through the event loop, which goes with the application.
std::unique_ptr<Program> shared;

Program& program() {
  if (!shared) shared = std::make_unique<Program>();
  return *shared;
}

const char* loggerOf(int records) { return records == dl::kMaxRecords ? "FULL-1" : "YEAR-1"; }

void BM_OpenHistoryFromArchive(benchmark::State& state) {
  Program& p = program();
  if (!p.failure.empty()) {
    state.SkipWithError(p.failure.c_str());
    return;
  }
  const int records = static_cast<int>(state.range(0));
  std::vector<double> open, sqlite;
  const std::vector<std::string> reader = dl::bench::sqliteHistoryReader(p.archivePath, loggerOf(records));
  for (auto _ : state) {
    const double seconds = p.open(loggerOf(records), records);
    if (seconds < 0) {
      state.SkipWithError("the history did not open whole");
      return;
    }
    open.push_back(seconds);
    state.SetIterationTime(seconds);
    const double read = dl::bench::runProcess(reader);
    if (read < 0) {
      state.SkipWithError("sqlite3 failed");
      return;
    }
    sqlite.push_back(read);
  }
  state.counters["open_ms"] = dl::bench::median(open) * 1e3;
  state.counters["sqlite3_ms"] = dl::bench::median(sqlite) * 1e3;
  state.counters["open_over_sqlite3"] = dl::bench::median(open) / dl::bench::median(sqlite);
}
BENCHMARK(BM_OpenHistoryFromArchive)
    ->Arg(dl::kMaxRecords)
    ->Arg(dl::bench::kYearAtOneMinute)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_FullReplot(benchmark::State& state) {
  Program& p = program();
  const int records = static_cast<int>(state.range(0));
  if (!p.failure.empty() || p.open(loggerOf(records), records) < 0) {
    state.SkipWithError("the history did not open whole");
    return;
  }
  for (auto _ : state) p.app->window().chart()->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_FullReplot)->Arg(dl::kMaxRecords)->Arg(dl::bench::kYearAtOneMinute)->Unit(benchmark::kMillisecond);

void BM_HoverMove(benchmark::State& state) {
  Program& p = program();
  const int records = static_cast<int>(state.range(0));
  if (!p.failure.empty() || p.open(loggerOf(records), records) < 0) {
    state.SkipWithError("the history did not open whole");
    return;
  }
  int step = 0;
  for (auto _ : state) p.moveOn(step);
}
BENCHMARK(BM_HoverMove)->Arg(dl::kMaxRecords)->Arg(dl::bench::kYearAtOneMinute)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  shared.reset();
  return 0;
}
