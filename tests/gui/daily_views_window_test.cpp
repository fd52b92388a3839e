// Analysis > Daily summary and Daily pattern in the window: each opens from the
// menu over a recording of several days, the table shows each day's figures (a
// day with error readings, a day without records), and the exports write the
// daily CSV and a heat map picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "analysis/colour_scale.h"
#include "analysis/day_hour_grid.h"
#include "app/gui/analysis_controller.h"
#include "report/heat_map_drawing.h"
#include "app/gui/daily_views_controller.h"
#include "gui_test_support.h"
#include "tests/analysis/day_fixtures.h"
#include "ui/analysis/daily_pattern_dialog.h"
#include "ui/analysis/daily_summary_dialog.h"
#include "ui/analysis/painted_view.h"
#include "ui/window/main_window.h"

namespace dl {
namespace {

// Puts a main window and its two analysis controllers over one shared recording, then drives the
// daily views as a user would, through menu actions and dialog buttons. What the views show is
// read from their table and chooser; what they export is read back from files in a scratch folder.
// Save paths come from scripted dialogs, taken in the order queued, and failures are collected
// there as messages. The setup order matters: settings paths first, then the window, the
// controllers built on it, the recording and last the limit.
class DailyViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QCoreApplication::setOrganizationName(QStringLiteral("datalogger-daily-test"));
    QCoreApplication::setApplicationName(QStringLiteral("datalogger-daily-test"));
    // Both formats are redirected before the window exists, so preferences read or written through
    // QSettings stay in the scratch folder and not in the user's own.
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, dir.path());
    window = std::make_unique<MainWindow>(dialogs);
    window->setDateOrder(DateOrder::YearMonthDay);
    analysis = std::make_unique<AnalysisController>(*window, window->analysisMenuItems());
    daily = std::make_unique<DailyViewsController>(*window, window->analysisMenuItems().daily, dialogs, *analysis);
    recording = test::monthBoundaryRecording();
    window->setRecording(recording);
    window->showPanelFor(recording.model());
    window->refillTable(true);
    // This limit gives the summary its "Beyond CO2" column and is repeated in the heat map test's
    // expected scale; change both together.
    analysis->setLimits({{Limit{CarbonDioxide, LimitDirection::Above, 1000}}, {}, false});
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // Last built goes first: daily was constructed on the window and analysis, and analysis on the
    // window.
    daily.reset();
    analysis.reset();
    window.reset();
  }
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // A missing item reads as empty text, so an expected "" matches both an empty cell and one never
  // filled.
  static QString cell(const QTableWidget* t, int row, int column) {
    const QTableWidgetItem* item = t->item(row, column);
    return item ? item->text() : QString();
  }
  void grab(QWidget* w, const char* name) {
    // For a person to look at: DAILY_SCREENSHOTS=folder.
    const QByteArray to = qgetenv("DAILY_SCREENSHOTS");
    if (!to.isEmpty()) w->grab().save(QString::fromLocal8Bit(to) + QLatin1Char('/') + QLatin1String(name));
  }

  // The folder and dialogs are declared ahead of the window and controllers that use them, so they
  // are destroyed after them.
  QTemporaryDir dir;
  test::ScriptedDialogs dialogs;
  Recording recording;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<AnalysisController> analysis;
  std::unique_ptr<DailyViewsController> daily;
};

TEST_F(DailyViewsTest, DailySummaryOpensFromTheMenuWithEachDaysFigures) {
  EXPECT_TRUE(analysis->menu()->actions().contains(daily->summaryAction()));
  daily->summaryAction()->trigger();
  DailySummaryDialog* d = daily->summaryDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(d->isModal());
  const QTableWidget* t = d->table();
  QStringList header;
  for (int c = 0; c < t->columnCount(); ++c) header << t->horizontalHeaderItem(c)->text();
  ASSERT_EQ(header,
            (QStringList{"Date", "Channel", "Min", "Mean", "Max", "Measurements", "Errors", "Beyond CO2 > 1000 ppm"}));
  // Four days of three channels; the day without records says so.
  ASSERT_EQ(t->rowCount(), 10);
  // Three days with records take three rows each and the empty day takes one: 3 * 3 + 1 = 10, with
  // the empty day at row 6. The date stands only in a day's first row. For CO2 in row 2 the mean
  // is (900 + 1200) / 2 = 1050. The last column is blank for channels without a limit, but 0:00:00
  // for CO2 with no valid reading.
  const struct {
    int row;
    QStringList cells;
  } rows[] = {
      {0, {"2024-01-31", "Tair (\u00B0F)", "70.0", "70.00", "70.0", "1", "1", ""}},  // the error left out
      {2, {"", "CO2 (ppm)", "900", "1050.0", "1200", "2", "0", "0:30:00"}},
      {4, {"", "CO (ppm)", "9", "9.0", "9", "1", "1", ""}},
      {6, {"2024-02-02", "no records", "", "", "", "", "", ""}},
      {9, {"", "CO2 (ppm)", "-", "-", "-", "0", "1", "0:00:00"}},  // error readings only
  };
  for (const auto& r : rows) {
    QStringList cells;
    for (int c = 0; c < t->columnCount(); ++c) cells << cell(t, r.row, c);
    EXPECT_EQ(cells, r.cells) << r.row;
  }
  d->resize(1000, 700);
  grab(d, "daily-summary.png");
}

TEST_F(DailyViewsTest, DailySummaryExportsTheDailyCsvAndTheChart) {
  daily->openDailySummary();
  // The CSV button takes the first path and the two image clicks take the others, so the same
  // button must write a picture for .png and a document for .pdf.
  dialogs.savePaths = {path("days.csv"), path("days.png"), path("days.pdf")};
  daily->summaryDialog()->csvButton()->click();
  daily->summaryDialog()->imageButton()->click();
  daily->summaryDialog()->imageButton()->click();
  EXPECT_TRUE(dialogs.messages.empty());
  QFile csv(path("days.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = csv.readAll().split('\n');
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], "Date,Channel,Unit,Measurements,Errors,Min,Mean,Max,Beyond CO2>1000 (s)\r");
  EXPECT_EQ(lines[1], "2024-01-31,Tair,F,1,1,70,70,70,\r");
  EXPECT_EQ(lines[3], "2024-01-31,CO2,ppm,2,0,900,1050,1200,1800\r");
  EXPECT_FALSE(QImage(path("days.png")).isNull());
  QFile pdf(path("days.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(DailyViewsTest, DailyPatternOpensFromTheMenuAndExportsTheHeatMap) {
  EXPECT_TRUE(analysis->menu()->actions().contains(daily->patternAction()));
  daily->patternAction()->trigger();
  DailyPatternDialog* d = daily->patternDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible());
  ASSERT_EQ(d->chooser()->count(), 3);
  // Chosen by channel and not by position, so the order of the chooser does not matter.
  d->chooser()->setCurrentIndex(d->chooser()->findData(CarbonDioxide));
  d->resize(1000, 600);
  grab(d, "daily-pattern.png");

  // The second path is the scratch folder itself, which cannot be written as a picture; the second
  // click uses it.
  dialogs.savePaths = {path("co2.png"), dir.path()};
  d->exportButton()->click();
  const QImage image(path("co2.png"));
  ASSERT_FALSE(image.isNull());
  // The expected size is worked out from the same recording, channel and limit as the dialog's.
  // The lowest and highest values are dereferenced unchecked, which relies on the recording having
  // valid CO2 readings.
  const DayHourGrid grid = dayHourGrid(recording, wholeRecording(recording), CarbonDioxide);
  const QSizeF natural = heatMapSize(grid, heatMapScale(CarbonDioxide, *grid.lowest, *grid.highest,
                                                        {Limit{CarbonDioxide, LimitDirection::Above, 1000}}));
  // Drawn twice as fine as the natural size, for screens and print.
  EXPECT_EQ(image.size(), natural.toSize() * 2);
  // A folder in the way is refused and said so.
  EXPECT_TRUE(dialogs.messages.empty());
  d->exportButton()->click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Export heat map");
}

}  // namespace
}  // namespace dl
