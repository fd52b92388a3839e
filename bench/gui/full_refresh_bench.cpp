// A full refresh of the main window with a 32000-record recording and every channel
// on: the ranges and maps, the chart (drawn at once), the table (its visible rows
// painted); and the same with a second 32000-record recording drawn over it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <cmath>
#include <memory>

#include "bench/support/bench_recordings.h"
#include "model/recording.h"
#include "views/chart_overlays.h"
#include "ui/chart/chart_view.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"

namespace {

// The chart's recording a day later, its readings a little apart: another run to
// compare with.
dl::Recording secondRun() {
  const dl::Recording first = dl::bench::chartRecording();
  dl::RecordingBuilder b(first.description());
  for (int i = 0; i < first.size(); ++i) {
    dl::ChannelReadings r{};
    for (int ch = 0; ch < dl::kChannelCount; ++ch) {
      const int32_t v = first.reading(ch, (i + 500) % first.size());
      r[static_cast<std::size_t>(ch)] = dl::isErrorReading(v) ? v : v + 12;
    }
    b.append(first.clock(i) + 86400, r);
  }
  return b.finish();
}

// The main window shown at 1280 x 800 over a full recording, with `overlays`
// recordings drawn over it.
struct Window {
  dl::Recording recording = dl::bench::chartRecording();
  dl::ChartOverlays overlays;
  dl::QtDialogs dialogs;
  dl::MainWindow w{dialogs};
  explicit Window(int overlayCount = 0) {
    for (int k = 0; k < overlayCount; ++k) overlays.add(secondRun(), "second.txt");
    w.setOverlays(overlays);
    w.setRecording(recording);
    w.setDateOrder(dl::DateOrder::YearMonthDay);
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

// The same with a second 32000-record run drawn over the first, dashed.
void BM_FullRefresh32000WithOverlay(benchmark::State& state) {
  Window win(1);
  dl::MainWindow& w = win.w;
  for (auto _ : state) {
    w.computeChartScaling();
    w.redrawChart(true);
    w.refillTable(true);
    w.chart()->replot(QCustomPlot::rpImmediateRefresh);
    w.table()->viewport()->repaint();
  }
  int curves = 0;
  for (int ch = 0; ch < dl::kChannelCount; ++ch) curves += w.chart()->overlayCurve(0, ch) ? 1 : 0;
  state.counters["overlay_curves"] = curves;
}
BENCHMARK(BM_FullRefresh32000WithOverlay)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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

// The overlay's share: its curves built, and drawn.
void BM_BuildCurvesWithOverlay(benchmark::State& state) {
  Window win(1);
  for (auto _ : state) win.w.redrawChart(true);
}
BENCHMARK(BM_BuildCurvesWithOverlay)->Unit(benchmark::kMillisecond);

void BM_DrawChartWithOverlay(benchmark::State& state) {
  Window win(1);
  for (auto _ : state) win.w.chart()->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_DrawChartWithOverlay)->Unit(benchmark::kMillisecond);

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
