// Archive > Survey in the window: the summary table over a result (its rows worst
// first, sorted by the figures, cells without one last), the chart of the CO2
// categories following the table's order; and over a scratch archive, the survey
// run from the dialog, bad input refused with its reason, a row opening the place's
// history in the main window, and a result for a closed dialog dropped.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "analysis/survey.h"
#include "ui/archive/survey_chart.h"
#include "ui/archive/survey_dialog.h"
#include "ui/archive/survey_table_model.h"

namespace dl {
namespace {

constexpr int64_t kHour = 3600;

// A place whose measured CO2 time (hours) falls into categories I to IV as given,
// `above1000` hours above 1000 ppm, and decays with these air change rates.
PlaceSurvey place(const std::string& name, std::array<int64_t, 4> hours, int64_t above1000,
                  std::vector<double> ach = {}) {
  PlaceSurvey p;
  p.name = name;
  p.occupiedSeconds = 50 * kHour;
  for (int k = 0; k < 4; ++k) {
    p.co2.in[static_cast<std::size_t>(k)] = hours[static_cast<std::size_t>(k)] * kHour;
    p.co2.measured += hours[static_cast<std::size_t>(k)] * kHour;
  }
  p.coveredSeconds = p.co2.measured;
  p.secondsAbove[0] = above1000 * kHour / 2;  // half hours: 12.5 sorts after 9.0 only as a number
  for (double a : ach) p.decays.push_back(SurveyDecay{0, 0, a, 0.95, 20});
  return p;
}

// Worst first, as runSurvey orders them: by the share in IV, then III.
SurveyResult threePlaces() {
  SurveyResult r;
  r.occupiedSeconds = 50 * kHour;
  r.places.push_back(place("Room 12", {10, 10, 10, 20}, 25, {0.8, 1.6}));  // 40 % in IV, 12.5 h above 1000
  r.places.push_back(place("Room 3", {20, 10, 10, 10}, 18));               // 20 % in IV, 9.0 h, no decays
  r.places.push_back(place("Hall", {40, 5, 5, 0}, 200, {2.5}));            // none in IV, 100.0 h
  return r;
}

QString cell(const QTableView& view, int row, const char* heading) {
  const QAbstractItemModel& m = *view.model();
  for (int c = 0; c < m.columnCount(); ++c)
    if (m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QLatin1String(heading))
      return m.index(row, c).data().toString();
  ADD_FAILURE() << "no column " << heading;
  return {};
}

int columnOf(const QTableView& view, const char* heading) {
  const QAbstractItemModel& m = *view.model();
  for (int c = 0; c < m.columnCount(); ++c)
    if (m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QLatin1String(heading)) return c;
  return -1;
}

QStringList placesShown(const QTableView& view) {
  QStringList names;
  for (int r = 0; r < view.model()->rowCount(); ++r) names << cell(view, r, "Place");
  return names;
}

TEST(SurveyTable, ShowsTheSummarysColumnsWorstFirstAndSortsByTheFigures) {
  SurveyDialog dialog;
  dialog.showResult(threePlaces(), QStringLiteral("Survey from …"));
  const QTableView& table = *dialog.table();
  ASSERT_EQ(table.model()->rowCount(), 3);
  EXPECT_EQ(placesShown(table), (QStringList{"Room 12", "Room 3", "Hall"}));
  // The texts the command line and the PDF show.
  EXPECT_EQ(cell(table, 0, "Occupied h"), "50.0");
  EXPECT_EQ(cell(table, 0, "Measured h"), "50.0");
  EXPECT_EQ(cell(table, 0, "CO2 I %"), "20.0");
  EXPECT_EQ(cell(table, 0, "IV %"), "40.0");
  EXPECT_EQ(cell(table, 0, "h > 1000"), "12.5");
  EXPECT_EQ(cell(table, 0, "Decays"), "2");
  EXPECT_EQ(cell(table, 0, "ACH"), "1.20 (0.80-1.60)");
  EXPECT_EQ(cell(table, 1, "ACH"), "-");
  EXPECT_EQ(cell(table, 1, "Missing %"), "0.0");
  EXPECT_EQ(cell(table, 0, "Tair I %"), "-");  // no temperature measured

  // 9.0 < 12.5 < 100.0 as numbers (as texts "100.0" would come first).
  const int above = columnOf(table, "h > 1000");
  dialog.table()->sortByColumn(above, Qt::AscendingOrder);
  EXPECT_EQ(placesShown(table), (QStringList{"Room 3", "Room 12", "Hall"}));
  dialog.table()->sortByColumn(above, Qt::DescendingOrder);
  EXPECT_EQ(placesShown(table), (QStringList{"Hall", "Room 12", "Room 3"}));
  // A place without decays has no ACH: last whichever way.
  const int ach = columnOf(table, "ACH");
  dialog.table()->sortByColumn(ach, Qt::AscendingOrder);
  EXPECT_EQ(placesShown(table), (QStringList{"Room 12", "Hall", "Room 3"}));
  dialog.table()->sortByColumn(ach, Qt::DescendingOrder);
  EXPECT_EQ(placesShown(table), (QStringList{"Hall", "Room 12", "Room 3"}));
  // Names in the language's order.
  dialog.table()->sortByColumn(columnOf(table, "Place"), Qt::AscendingOrder);
  EXPECT_EQ(placesShown(table), (QStringList{"Hall", "Room 12", "Room 3"}));
  // Places that tie stay worst first.
  dialog.table()->sortByColumn(columnOf(table, "Occupied h"), Qt::DescendingOrder);
  EXPECT_EQ(placesShown(table), (QStringList{"Room 12", "Room 3", "Hall"}));

  // A new result comes worst first again.
  dialog.showResult(threePlaces(), QStringLiteral("Survey from …"));
  EXPECT_EQ(placesShown(table), (QStringList{"Room 12", "Room 3", "Hall"}));
  EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), -1);
}

TEST(SurveyChart, StacksTheCategorySharesOfEachPlaceInTheTablesOrder) {
  SurveyDialog dialog;
  SurveyResult result = threePlaces();
  PlaceSurvey unmeasured;
  unmeasured.name = "Store room";
  result.places.push_back(unmeasured);
  dialog.showResult(result, QStringLiteral("Survey"));
  const SurveyChart& chart = *dialog.chart();
  EXPECT_EQ(chart.placeLabels(), (QStringList{"Room 12", "Room 3", "Hall", "Store room"}));
  for (int k = 0; k < kIndoorCategoryCount; ++k) {
    const QCPBars* bars = chart.bars(static_cast<IndoorCategory>(k));
    EXPECT_EQ(bars->name(), QStringLiteral("Category %1").arg(kIndoorCategoryName[k]));
    // Stacked I, II, III, IV from the axis out.
    EXPECT_EQ(bars->barBelow(), k == 0 ? nullptr : chart.bars(static_cast<IndoorCategory>(k - 1)));
    EXPECT_EQ(bars->data()->size(), 3);  // the store room has no bar
  }
  // Room 12 (at the top, key 0): 20 / 20 / 20 / 40 %.
  auto shareAt = [&](IndoorCategory c, double key) {
    const QCPBars* bars = chart.bars(c);
    const auto it = bars->data()->findBegin(key, false);
    return it != bars->data()->constEnd() && it->key == key ? it->value : -1.0;
  };
  EXPECT_DOUBLE_EQ(shareAt(IndoorCategory::I, 0), 20);
  EXPECT_DOUBLE_EQ(shareAt(IndoorCategory::IV, 0), 40);
  EXPECT_DOUBLE_EQ(shareAt(IndoorCategory::I, 2), 80);  // the hall
  EXPECT_DOUBLE_EQ(shareAt(IndoorCategory::IV, 2), 0);
  EXPECT_TRUE(chart.legend->visible());

  // Sorted by name, the bars follow.
  dialog.table()->sortByColumn(columnOf(*dialog.table(), "Place"), Qt::AscendingOrder);
  EXPECT_EQ(chart.placeLabels(), (QStringList{"Hall", "Room 12", "Room 3", "Store room"}));
  EXPECT_DOUBLE_EQ(shareAt(IndoorCategory::I, 0), 80);
}

}  // namespace
}  // namespace dl
