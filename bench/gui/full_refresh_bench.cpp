// A full refresh of the main window with a 32000-record recording and every channel
// on: the ranges and maps, the chart (drawn at once), the table (its visible rows
// painted).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <cmath>
#include <memory>

#include "model/recording.h"
#include "views/widgets/chart_view.h"
#include "views/widgets/dialogs.h"
#include "views/widgets/main_window.h"

namespace {

// 32000 records of slowly varying readings with an error reading now and then.
dl::Recording fullRecording() {
  dl::LoggerDescription d;
  d.model = 99;
  d.unit = 'C';
  d.sampleInterval = 60;
  d.announcedCount = dl::kMaxRecords;
  dl::RecordingBuilder b(d);
  for (int i = 0; i < dl::kMaxRecords; ++i) {
    const double t = i / 300.0;
    dl::ChannelReadings r{};
    r[dl::AirTemp] = static_cast<int32_t>(700 + 60 * std::sin(t));
    r[dl::Humidity] = static_cast<int32_t>(450 + 150 * std::sin(t * 0.7));
    r[dl::DewPoint] = static_cast<int32_t>(550 + 50 * std::sin(t * 1.1));
    r[dl::WetBulb] = static_cast<int32_t>(620 + 40 * std::sin(t * 0.9));
    r[dl::CarbonMonoxide] = static_cast<int32_t>(7 + 6 * std::sin(t * 2.0));
    r[dl::CarbonDioxide] = static_cast<int32_t>(900 + 400 * std::sin(t * 0.5));
    r[dl::AirVelocity] = static_cast<int32_t>(25 + 20 * std::sin(t * 1.7));
    if (i % 997 == 13) r[dl::AirTemp] = 32763;
    b.append(764150400 + 60 * i, r);
  }
  return b.finish();
}

// The main window shown at 1280 x 800 over a full recording.
struct Window {
  dl::Recording recording = fullRecording();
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
