// The main window over a store filled by hand: the edge cases of the chart and the
// table that a simulated download does not reach, and the port permission hint.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

#include "app/gui/datalogger_app.h"
#include "app/gui/port_permission_hint.h"
#include "link/link.h"
#include "gui_test_support.h"
#include "model/logger_clock.h"
#include "views/clear_chart_table.h"
#include "views/widgets/chart_view.h"
#include "views/widgets/main_window.h"
#include "views/widgets/record_table_model.h"

namespace dl {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    settings.sLocal.dateFormat = kYearMonthDay;
    w.startUpViews();
    clear_chart_table(*store, w);
    w.resize(1200, 800);
    w.show();
  }

  // Records as a file load or a download leaves them, then the full refresh.
  void fill(int32_t model, char unit, const std::vector<std::vector<int32_t>>& records) {
    store->clearFile_InfoData();
    store->allMinMax_Init();
    store->currProductId = model;
    store->eUnit = unit;
    store->eSampleRate = 60;
    const int n = static_cast<int>(records.size());
    store->loggedRecNo = store->eLengthNum = n;
    for (int i = 0; i < n; ++i) {
      for (size_t ch = 0; ch < records[i].size(); ++ch) store->at(static_cast<int>(ch), i) = records[i][ch];
      store->arrcRtc[i] = 764150400 + 60 * i;
      store->GetAllMaxMinVal(i);
    }
    store->fileOpened = true;
    w.updatPannel();
    w.updatUnit();
    w.setFile_description();
    refresh();
  }
  void refresh() {
    w.chartMinMax_Map_process();
    w.update_chart(true);
    w.update_table(true);
  }
  QVariant cell(int row, int column, int role = Qt::DisplayRole) {
    return w.tableModel()->data(w.tableModel()->index(row, column - 1), role);
  }
  bool red(int row, int column) {
    const QVariant v = cell(row, column, Qt::BackgroundRole);
    return v.isValid() && v.value<QBrush>().color() == QColor(0xFF, 0, 0);
  }

  std::unique_ptr<RecordStore> store = std::make_unique<RecordStore>();
  Settings settings;
  test::ScriptedDialogs dialogs;
  MainWindow w{*store, settings, dialogs};
  ChartView& chart = *w.chart();
};

TEST_F(WindowTest, TableTextsAndErrorCells) {
  //          Tair   RH   DP     WBT  Tduct CO  CO2
  fill(97, 'F', {{215, 456, 32763, 500, 0, 5, 850},
                 {32667, 400, 400, 400, 0, 32731, 900},
                 {32666, 400, 400, 400, 0, 3, 950}});
  EXPECT_EQ(w.tableModel()->rowCount(), RecordTableModel::kBlankRows);  // 3 records, at least 5 rows
  EXPECT_EQ(cell(0, 1).toString(), "1  ");
  EXPECT_EQ(cell(0, 4).toString(), "21.5  ");
  EXPECT_EQ(cell(0, 5).toString(), "45.6  ");
  EXPECT_EQ(cell(0, 9).toString(), "850  ");
  EXPECT_EQ(cell(0, 6).toString(), "E04  ");
  EXPECT_TRUE(red(0, 6));
  EXPECT_FALSE(red(0, 4));
  EXPECT_EQ(cell(1, 4).toString(), "E100  ");
  EXPECT_TRUE(red(1, 4));
  EXPECT_EQ(cell(1, 8).toString(), "E36  ");
  EXPECT_TRUE(red(1, 8));
  EXPECT_EQ(cell(2, 4).toString(), "3266.6  ");
  EXPECT_FALSE(red(2, 4));
  EXPECT_FALSE(cell(3, 1).isValid());  // rows 4 and 5 blank
  EXPECT_FALSE(red(3, 4));
  // The same readings in Celsius.
  store->eUnit = 'C';
  w.updatUnit();
  refresh();
  EXPECT_EQ(cell(0, 4).toString(), "-5.8  ");
  EXPECT_EQ(w.tableModel()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Tair (C)");
  // A refill drops the red of the previous content.
  fill(97, 'F', {{700, 456, 400, 500, 0, 5, 850}, {700, 456, 400, 500, 0, 5, 850}});
  EXPECT_FALSE(red(0, 6));
  // Emptying shows five blank rows again.
  w.update_table(false);
  EXPECT_EQ(w.tableModel()->rowCount(), RecordTableModel::kBlankRows);
  EXPECT_FALSE(cell(0, 1).isValid());
}

TEST_F(WindowTest, ModelWithoutHumidityLeavesItsColumnsBlank) {
  fill(96, 'F', {{700, 0, 0, 0, 0, 5, 850}, {710, 0, 0, 0, 0, 6, 860}});
  EXPECT_EQ(cell(0, 5).toString(), "");
  EXPECT_EQ(cell(0, 6).toString(), "");
  EXPECT_EQ(cell(0, 8).toString(), "5  ");
  EXPECT_TRUE(w.table()->isColumnHidden(4));
  EXPECT_EQ(chart.yAxis2->label(), " ");
  EXPECT_FALSE(chart.yAxis2->tickLabels());
  // Its humidity range is fixed whatever the data.
  EXPECT_DOUBLE_EQ(chart.yAxis2->range().lower, 0.0);
  EXPECT_DOUBLE_EQ(chart.yAxis2->range().upper, 100.0);
}

TEST_F(WindowTest, SwitchingFrom97To96DropsTheHumidityCurvesAtTheNextRedraw) {
  fill(97, 'F', {{700, 456, 400, 500, 0, 5, 850}, {710, 460, 410, 510, 0, 6, 860}});
  for (int ch : {RH, DP, WBT}) EXPECT_NE(chart.curve(ch), nullptr) << ch;
  store->currProductId = 96;
  w.updatPannel();
  for (int ch : {RH, DP, WBT}) {
    EXPECT_FALSE(w.channelSwitch(ch)->isChecked()) << ch;
    EXPECT_FALSE(w.channelSwitch(ch)->isEnabled()) << ch;
    EXPECT_NE(chart.curve(ch), nullptr) << ch;  // setting the switches draws nothing
  }
  w.cRedrawCallBack();
  for (int ch : {RH, DP, WBT}) EXPECT_EQ(chart.curve(ch), nullptr) << ch;
  EXPECT_NE(chart.curve(Tair), nullptr);
}

TEST_F(WindowTest, SingleRecordLeavesTheChartAsItWas) {
  fill(97, 'F', {{700, 456, 400, 500, 0, 5, 850}, {710, 460, 410, 510, 0, 6, 860}});
  const QCPRange x = chart.xAxis->range();
  QCPGraph* before = chart.curve(Tair);
  ASSERT_NE(before, nullptr);
  store->loggedRecNo = 1;
  w.update_chart(true);
  EXPECT_EQ(chart.curve(Tair), before);
  EXPECT_EQ(chart.xAxis->range(), x);
  // Two records in record mode: 1 to 2.
  store->loggedRecNo = 2;
  QTest::mouseClick(w.xAxisSwitch(), Qt::LeftButton);
  w.update_chart(true);
  EXPECT_DOUBLE_EQ(chart.xAxis->range().lower, 1);
  EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 2);
}

TEST_F(WindowTest, EmptyStoreDrawsNoCurvesOverTheDefaultRanges) {
  for (int ch : kSwitchedChannels) EXPECT_EQ(chart.curve(ch), nullptr);
  EXPECT_DOUBLE_EQ(chart.xAxis->range().lower, 1);
  EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 1000);
  EXPECT_NEAR(chart.yAxis->range().lower, 0.0, 1e-9);  // 32..122 F shown in Celsius
  EXPECT_NEAR(chart.yAxis->range().upper, 50.0, 1e-9);
  EXPECT_NEAR(chart.gasAxis()->range().upper, 1000.0, 1e-9);
  EXPECT_NEAR(chart.velocityAxis()->range().upper, 10.0, 1e-9);
  EXPECT_EQ(chart.yAxis->label(), "Temp.(C)");
  EXPECT_FALSE(w.control("descriptionBox")->isEnabled());
  EXPECT_EQ(chart.axisDateLabel(), "[2000-01-01]");
}

TEST_F(WindowTest, XAxisSwitchWithoutSampleIntervalChangesNothing) {
  fill(97, 'F', {{700, 456, 400, 500, 0, 5, 850}, {710, 460, 410, 510, 0, 6, 860}});
  store->eSampleRate = 0;
  const QCPRange x = chart.xAxis->range();
  QTest::mouseClick(w.xAxisSwitch(), Qt::LeftButton);
  EXPECT_EQ(chart.xAxis->range(), x);
  EXPECT_TRUE(chart.timeMode());  // curves still drawn against clock values
}

TEST_F(WindowTest, AllErrorChannelIsDrawnFlatAtItsRangeMinimumWithMarkers) {
  std::vector<std::vector<int32_t>> recs(25, {32763, 456, 400, 500, 0, 5, 850});
  recs.push_back({32763, 460, 410, 510, 0, 6, 860});
  fill(97, 'F', recs);
  // Only Tair on: its range is the default 32..122, the curve lies at 32 / 10.
  for (int ch : {RH, DP, WBT, CO, CO2}) w.channelSwitch(ch)->setChecked(false);
  w.cRedrawCallBack();
  ASSERT_NE(chart.curve(Tair), nullptr);
  EXPECT_DOUBLE_EQ(chart.yAxis->range().lower, 32.0);
  EXPECT_EQ(chart.curve(Tair)->dataCount(), 26);
  for (auto it = chart.curve(Tair)->data()->constBegin(); it != chart.curve(Tair)->data()->constEnd(); ++it) {
    EXPECT_DOUBLE_EQ(it->value, 3.2);
  }
  ASSERT_NE(chart.markers(Tair), nullptr);
  EXPECT_EQ(chart.markers(Tair)->dataCount(), 4);  // 1st, 11th, 21st and the last
  EXPECT_EQ(chart.curveLabel(Tair)->text(), "Air Temp.");
}

TEST(StartUp, PortNumberOutsideOneToSixteenBecomesThree) {
  for (int configured : {0, 17, -1, 16, 1}) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = test::writeSettings(dir.filePath("local.ini"), configured, {});
    ASSERT_FALSE(ini.isEmpty());
    test::ScriptedDialogs dialogs;
    DataloggerApp app(ini.toStdString(), dialogs);
    app.startUp_Init();
    const int expected = configured >= 1 && configured <= 16 ? configured : 3;
    EXPECT_EQ(app.settings().portNo, expected) << configured;
    // Start-up leaves the cleared state behind it.
    EXPECT_EQ(app.store().currProductId, 99) << configured;
    EXPECT_EQ(app.link().state().wState, LINK_IDLE) << configured;
  }
}

class FakePort : public SerialPort {
 public:
  std::array<OpenFailure, 17> failure{};
  int OpenComConfig(int) override { return -1; }
  void CloseCom(int) override {}
  void FlushInQ(int) override {}
  void FlushOutQ(int) override {}
  int GetComStat(int) override { return -1; }
  int ComWrt(int, const uint8_t*, int) override { return -1; }
  int GetInQLen(int) override { return 0; }
  int ComRd(int, uint8_t*, int) override { return 0; }
  std::string deviceName(int port) const override { return "/dev/ttyS" + std::to_string(port - 1); }
  OpenFailure lastOpenFailure(int port) const override { return failure[port]; }
  std::string lastOpenError(int) const override { return {}; }
};

TEST(PortPermissionHint, NamesTheFirstRefusedPortAndTheRemedy) {
  FakePort port;
  EXPECT_EQ(portPermissionHint(port), "");
  port.failure[2] = OpenFailure::NoSuchDevice;
  port.failure[4] = OpenFailure::Busy;
  EXPECT_EQ(portPermissionHint(port), "");
  port.failure[5] = OpenFailure::Permission;
  port.failure[9] = OpenFailure::Permission;
  const std::string hint = portPermissionHint(port);
  EXPECT_EQ(hint.rfind("COM5 (/dev/ttyS4): ", 0), 0u) << hint;
  EXPECT_NE(hint.find("dialout"), std::string::npos);
}

}  // namespace
}  // namespace dl
