// A full refresh of the main window with a 32000-record recording and every channel
// on: the ranges and maps, the chart (drawn at once), the table (its visible rows
// painted).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <cmath>
#include <memory>

#include "bench/support/bench_recordings.h"
#include "model/recording.h"
#include "views/widgets/chart_view.h"
#include "views/widgets/dialogs.h"
#include "views/widgets/main_window.h"

namespace {

// The main window shown at 1280 x 800 over a full recording.
struct Window {
  dl::Recording recording = dl::bench::chartRecording();
  dl::QtDialogs dialogs;
  dl::MainWindow w{dialogs};
  Window() {
    w.setRecording(recording);
    w.setDateOrder(2);
    w.startUpViews();
    w.showPanelFor(recording.model());
    w.showUnit(recording.description().unit);
    w.showSource(true, "");
    w.resize(1280, 800);
    w.show();
    w.computeChartScaling();
    w.redrawChart(true);
    w.refillTable(true);
    QApplication::processEvents();
  }
};

void BM_FullRefresh32000AllChannels(benchmark::State& state) {
  Window win;
  dl::MainWindow& w = win.w;
  for (auto _ : state) {
    w.computeChartScaling();
    w.redrawChart(true);
    w.refillTable(true);
    w.chart()->replot(QCustomPlot::rpImmediateRefresh);
    w.table()->viewport()->repaint();
  }
  int curves = 0;
  for (int ch = 0; ch < dl::kChannelCount; ++ch) curves += w.chart()->curve(ch) ? 1 : 0;
  state.counters["curves"] = curves;
  state.counters["records"] = win.recording.size();
}
BENCHMARK(BM_FullRefresh32000AllChannels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Its parts: the ranges and maps, building the curves (gas and velocity through
// the maps), drawing them, and the table.
void BM_RangesAndMaps(benchmark::State& state) {
  Window win;
  for (auto _ : state) win.w.computeChartScaling();
}
BENCHMARK(BM_RangesAndMaps)->Unit(benchmark::kMillisecond);

void BM_BuildCurves(benchmark::State& state) {
  Window win;
  for (auto _ : state) win.w.redrawChart(true);
}
BENCHMARK(BM_BuildCurves)->Unit(benchmark::kMillisecond);

void BM_DrawChart(benchmark::State& state) {
  Window win;
  for (auto _ : state) win.w.chart()->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_DrawChart)->Unit(benchmark::kMillisecond);

void BM_Table(benchmark::State& state) {
  Window win;
  for (auto _ : state) {
    win.w.refillTable(true);
    win.w.table()->viewport()->repaint();
  }
}
BENCHMARK(BM_Table)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
