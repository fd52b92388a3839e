// Archive > Survey in the window: the summary table over a result (its rows worst
// first, sorted by the figures, cells without one last), the chart of the CO2
// categories following the table's order; and over a scratch archive, the survey
// run from the dialog, bad input refused with its reason, a row opening the place's
// history in the main window, and a result for a closed dialog dropped.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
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

#include "analysis/occupancy_schedule.h"
#include "analysis/survey.h"
#include "app/gui/archive_controller.h"
#include "app/gui/datalogger_app.h"
#include "app/gui/survey_controller.h"
#include "archive/archive.h"
#include "archive/archive_location.h"
#include "archive/survey_definition.h"
#include "gui_test_support.h"
#include "model/channels.h"
#include "model/logger_clock.h"
#include "session/session.h"
#include "tests/support/recordings.h"
#include "ui/archive/archive_texts.h"
#include "ui/archive/survey_chart.h"
#include "ui/archive/survey_dialog.h"
#include "ui/archive/survey_table_model.h"
#include "ui/window/main_window.h"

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

// ---- the survey over an archive ----

// Midnight of a day of March 2024 as a clock value; the 11th is a Monday.
LoggerClock march(int day) { return (dayNumber(2024, 3, day) - 1) * 86400u; }
constexpr int kCo2 = CarbonDioxide;

// A logger of model 97 recording the CO2 given, `step` seconds apart, from `from`
// up to (not including) `to`.
Recording loggerRecords(const std::string& id, LoggerClock from, LoggerClock to, int32_t step, int32_t ppm) {
  LoggerDescription d = test::describe(97, 'C', step);
  d.id = id;
  test::Rows rows;
  for (LoggerClock c = from; c < to; c += static_cast<LoggerClock>(step)) {
    std::vector<int32_t> row = {215, 450, 0, 0, 0, 0, 0};
    row[kCo2] = ppm;
    rows.push_back(row);
  }
  return test::recordingOf(d, rows, from, step);
}

// A week of four places, Monday 11 to Friday 15 March 2024: Room A (2000 ppm, at
// 5 minutes), Room C (1500 ppm, at one minute), Room B whose logger changed on
// Wednesday (B-1 at 600 ppm, then B-2 at 1000 ppm) and the store room B-1 went
// to (3000 ppm there).
class SurveyInWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, dir.filePath("preferences"));
    archivePath = dir.filePath("archive.sqlite");
    std::string why;
    const std::optional<ArchiveLocation> location = ArchiveLocation::parse(archivePath.toStdString(), &why);
    ASSERT_TRUE(location) << why;
    std::unique_ptr<Archive> a = Archive::open(*location, &why);
    ASSERT_NE(a, nullptr) << why;
    const LoggerClock monday = march(11), wednesday = march(13), saturday = march(16);
    // B-1 records the whole week, in Room B and then in the store room.
    test::Rows b1;
    LoggerDescription d = test::describe(97, 'C', 300);
    d.id = "B-1";
    for (LoggerClock c = monday; c < saturday; c += 300)
      b1.push_back({215, 450, 0, 0, 0, 0, c < wednesday ? 600 : 3000});
    const Recording stored[] = {loggerRecords("A-1", monday, saturday, 300, 2000),
                                loggerRecords("C-1", monday, saturday, 60, 1500), test::recordingOf(d, b1, monday, 300),
                                loggerRecords("B-2", wednesday, saturday, 300, 1000)};
    for (const Recording& r : stored) ASSERT_TRUE(a->store(r, DownloadFacts{}, &why)) << why;
    ASSERT_TRUE(a->setPlace("A-1", 97, 0, "Room A", &why)) << why;  // from before its first record
    ASSERT_TRUE(a->setPlace("C-1", 97, static_cast<int32_t>(monday), "Room C", &why)) << why;
    ASSERT_TRUE(a->setPlace("B-1", 97, static_cast<int32_t>(monday), "Room B", &why)) << why;
    ASSERT_TRUE(a->setPlace("B-1", 97, static_cast<int32_t>(wednesday), "Store room", &why)) << why;
    ASSERT_TRUE(a->setPlace("B-2", 97, static_cast<int32_t>(wednesday), "Room B", &why)) << why;
    a.reset();

    const QString ini = test::writeSettings(dir.filePath("local.ini"), 3, {}, "Y-M-D", dir.path());
    ASSERT_FALSE(ini.isEmpty());
    app = std::make_unique<DataloggerApp>(ini.toStdString(), dialogs);
    app->useArchive(ArchiveChoice{false, archivePath});
    app->startUp();
    app->show();
  }

  SurveyController& survey() { return app->survey(); }
  SurveyDialog& dialog() { return *survey().dialog(); }
  const QTableView& table() { return *dialog().table(); }
  bool waitArchive() {
    return test::waitFor([&] { return !app->archive().busy(); }, 20000);
  }
  // Archive > Survey, its places listed.
  void openSurvey() {
    auto* item = app->window().findChild<QAction*>(QStringLiteral("actionArchiveSurvey"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_NE(survey().dialog(), nullptr);
    ASSERT_TRUE(waitArchive());
  }
  void run() {
    ASSERT_TRUE(dialog().runButton()->isEnabled());
    QTest::mouseClick(dialog().runButton(), Qt::LeftButton);
    ASSERT_TRUE(waitArchive());
  }
  QStringList placesTicked() {
    QStringList names;
    for (int r = 0; r < dialog().placeList()->count(); ++r)
      if (dialog().placeList()->item(r)->checkState() == Qt::Checked) names << dialog().placeList()->item(r)->text();
    return names;
  }
  int rowOf(const QString& place) {
    for (int r = 0; r < table().model()->rowCount(); ++r)
      if (cell(table(), r, "Place") == place) return r;
    ADD_FAILURE() << "no row " << place.toStdString();
    return 0;
  }

  QTemporaryDir dir;
  QString archivePath;
  test::ScriptedDialogs dialogs;
  std::unique_ptr<DataloggerApp> app;
};

TEST_F(SurveyInWindowTest, SurveysTheTickedPlacesOverThePeriodWorstFirst) {
  openSurvey();
  EXPECT_TRUE(dialog().isVisible());
  EXPECT_FALSE(dialog().isModal());
  // Every place ticked; the period offered runs over the places' records in whole days.
  EXPECT_EQ(placesTicked(), (QStringList{"Room A", "Room B", "Room C", "Store room"}));
  EXPECT_EQ(dateTimeClock(dialog().fromEdit()->dateTime()), march(11));
  EXPECT_EQ(dateTimeClock(dialog().toEdit()->dateTime()), march(16));
  EXPECT_EQ(dialog().scheduleEdit()->text(), "Mon-Fri 08:00-18:00");
  EXPECT_EQ(dialog().outdoorEdit()->text(), "420");
  run();
  EXPECT_FALSE(dialog().problemLine()->isVisible()) << dialog().problemLine()->text().toStdString();
  EXPECT_EQ(dialog().headline()->text().section('\n', 0, 0),
            "Survey from 2024-03-11T00:00:00 to 2024-03-16T00:00:00, occupied Mon-Fri 08:00-18:00: 50.0 occupied "
            "hours; outdoor CO2 420 ppm");

  // Worst first: all in IV (by name), then all in III, then Room B.
  EXPECT_EQ(placesShown(table()), (QStringList{"Room A", "Store room", "Room C", "Room B"}));
  // Room B: Monday and Tuesday from B-1 (category I), the rest from B-2 (II); none of
  // B-1's store-room readings.
  const int b = rowOf("Room B");
  EXPECT_EQ(cell(table(), b, "CO2 I %"), "40.0");
  EXPECT_EQ(cell(table(), b, "II %"), "60.0");
  EXPECT_EQ(cell(table(), b, "Measured h"), "50.0");
  EXPECT_EQ(cell(table(), b, "Max 1 h ppm"), "1000");
  EXPECT_EQ(cell(table(), rowOf("Store room"), "Measured h"), "30.0");
  // Each logger's own interval: 600 records at 5 minutes, 3000 at one.
  EXPECT_EQ(cell(table(), rowOf("Room A"), "Records"), "600");
  EXPECT_EQ(cell(table(), rowOf("Room C"), "Records"), "3000");
  EXPECT_EQ(cell(table(), rowOf("Room C"), "Measured h"), "50.0");

  // Records sorted as numbers: 360 < 600 < 3000.
  dialog().table()->sortByColumn(columnOf(table(), "Records"), Qt::AscendingOrder);
  EXPECT_EQ(placesShown(table()), (QStringList{"Store room", "Room A", "Room B", "Room C"}));
  EXPECT_EQ(dialog().chart()->placeLabels(), placesShown(table()));

  // Places left unticked are left out.
  dialog().placeList()->item(3)->setCheckState(Qt::Unchecked);
  run();
  EXPECT_EQ(placesShown(table()), (QStringList{"Room A", "Room C", "Room B"}));
}

TEST_F(SurveyInWindowTest, BadInputIsRefusedWithItsReasonAndRunsNothing) {
  openSurvey();
  run();
  ASSERT_EQ(table().model()->rowCount(), 4);
  std::string scheduleReason;
  ASSERT_FALSE(parseOccupancySchedule("Mon-Fri 18:00-08:00", &scheduleReason));
  struct Case {
    const char* what;
    std::function<void(SurveyDialog&)> set;
    std::string reason;
  };
  const Case cases[] = {
      {"schedule", [](SurveyDialog& d) { d.scheduleEdit()->setText("Mon-Fri 18:00-08:00"); },
       "the schedule \"Mon-Fri 18:00-08:00\" does not read: " + scheduleReason},
      {"heating seasons",
       [](SurveyDialog& d) { d.heatingEdit()->setText("2024-01-01..2024-03-12, 2024-03-10..2024-04-30"); },
       "the heating seasons overlap: 2024-01-01..2024-03-12 and 2024-03-10..2024-04-30"},
      {"skipped date", [](SurveyDialog& d) { d.skippedEdit()->setText("2024-03-12, 2024-13-01"); },
       "dates left out need YYYY-MM-DD or FROM..TO, not \"2024-13-01\""},
      {"outdoor level", [](SurveyDialog& d) { d.outdoorEdit()->setText("4 20"); },
       "the outdoor CO2 level needs 0 to 1000000 ppm, not \"4 20\""},
      {"empty period", [](SurveyDialog& d) { d.toEdit()->setDateTime(d.fromEdit()->dateTime()); },
       "the period is empty: its start 2024-03-11T00:00:00 is not before its end 2024-03-11T00:00:00"},
      {"no occupied time", [](SurveyDialog& d) { d.scheduleEdit()->setText("Sat-Sun 08:00-18:00"); },
       "the period holds no occupied time under \"Sat-Sun 08:00-18:00\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Closed and opened afresh: the defaults, with this one thing wrong.
    dialog().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openSurvey();
    run();
    ASSERT_EQ(table().model()->rowCount(), 4);
    c.set(dialog());
    QTest::mouseClick(dialog().runButton(), Qt::LeftButton);
    EXPECT_FALSE(app->archive().busy());  // nothing handed to the archive
    EXPECT_TRUE(dialog().problemLine()->isVisible());
    EXPECT_EQ(dialog().problemLine()->text().toStdString(), c.reason);
    EXPECT_EQ(table().model()->rowCount(), 4);  // the last result stays
  }

  // A place the archive does not hold: the archive says so.
  dialog().close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  openSurvey();
  SurveyChoice choice = dialog().choice();
  choice.places = {"Room A", "Room Z"};
  dialog().setChoice(choice);
  run();
  EXPECT_EQ(dialog().problemLine()->text(), "the archive holds no place Room Z");
  EXPECT_EQ(table().model()->rowCount(), 0);
}

TEST_F(SurveyInWindowTest, ARowOpensThePlacesHistoryOverThePeriodInTheMainWindow) {
  openSurvey();
  run();
  // Double-click on Room B: both its loggers' records, B-1's until Wednesday.
  QTableView& view = *dialog().table();
  const QRect b = view.visualRect(view.model()->index(rowOf("Room B"), 0));
  // A double-click as the window system gives it: a click, then the second press.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, b.center());
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, b.center());
  ASSERT_TRUE(waitArchive());
  const Recording& rec = app->session().recording();
  ASSERT_EQ(rec.size(), 5 * 288);
  EXPECT_EQ(rec.clock(0), march(11));
  EXPECT_EQ(rec.clock(rec.size() - 1), march(16) - 300);
  EXPECT_EQ(rec.reading(kCo2, 288 + 144), 600);       // Tuesday noon, B-1
  EXPECT_EQ(rec.reading(kCo2, 3 * 288 + 144), 1000);  // Thursday noon, B-2
  EXPECT_EQ(app->session().source(), RecordingSource::Archive);
  EXPECT_EQ(app->window().fileNameText(), "Archive: place Room B, 2024-03-11 00:00:00 to 2024-03-15 23:59:59");
  EXPECT_EQ(app->window().statusText(), "Opened from the archive: 1440 records of place Room B.");

  // Enter on another row opens that one, and runs no survey again (which would
  // undo the sort).
  view.sortByColumn(columnOf(view, "Place"), Qt::AscendingOrder);
  view.setFocus();
  view.setCurrentIndex(view.model()->index(rowOf("Room C"), 3));
  QTest::keyClick(&view, Qt::Key_Return);
  ASSERT_TRUE(waitArchive());
  EXPECT_EQ(app->session().recording().size(), 5 * 1440);
  EXPECT_EQ(app->window().fileNameText(), "Archive: place Room C, 2024-03-11 00:00:00 to 2024-03-15 23:59:59");
  EXPECT_EQ(view.horizontalHeader()->sortIndicatorSection(), columnOf(view, "Place"));
  // Enter in the schedule runs it.
  dialog().scheduleEdit()->setFocus();
  QTest::keyClick(dialog().scheduleEdit(), Qt::Key_Return);
  ASSERT_TRUE(waitArchive());
  EXPECT_EQ(view.horizontalHeader()->sortIndicatorSection(), -1);
}

TEST_F(SurveyInWindowTest, ASurveyKeptByNameOpensAgainAndRuns) {
  openSurvey();
  // Without a name nothing is kept.
  QTest::mouseClick(dialog().findChild<QPushButton*>("saveSurveyButton"), Qt::LeftButton);
  ASSERT_TRUE(waitArchive());
  EXPECT_EQ(dialog().problemLine()->text(), "The survey is not kept: a survey needs a name");

  dialog().placeList()->item(3)->setCheckState(Qt::Unchecked);  // the store room
  dialog().scheduleEdit()->setText("Mon-Fri 09:00-17:00");
  dialog().skippedEdit()->setText("2024-03-12");
  dialog().outdoorEdit()->setText("400");
  dialog().setSurveyName("Week 11");
  QTest::mouseClick(dialog().findChild<QPushButton*>("saveSurveyButton"), Qt::LeftButton);
  ASSERT_TRUE(waitArchive());
  EXPECT_FALSE(dialog().problemLine()->isVisible()) << dialog().problemLine()->text().toStdString();
  EXPECT_EQ(app->window().statusText(), "Survey Week 11 kept in the archive.");
  ASSERT_EQ(dialog().nameBox()->count(), 1);
  EXPECT_EQ(dialog().nameBox()->itemText(0), "Week 11");
  {
    std::string why;
    std::unique_ptr<Archive> a = Archive::open(*ArchiveLocation::parse(archivePath.toStdString(), &why), &why);
    ASSERT_NE(a, nullptr) << why;
    const std::optional<std::vector<SavedSurvey>> kept = a->surveys(&why);
    ASSERT_TRUE(kept && kept->size() == 1u) << why;
    const SavedSurvey& s = kept->front();
    EXPECT_EQ(s.places, (std::vector<std::string>{"Room A", "Room B", "Room C"}));
    EXPECT_EQ(s.from, "2024-03-11T00:00:00");
    EXPECT_EQ(s.to, "2024-03-16T00:00:00");
    EXPECT_EQ(s.schedule, "Mon-Fri 09:00-17:00");
    EXPECT_EQ(s.skipped, (std::vector<std::string>{"2024-03-12"}));
    EXPECT_EQ(s.outdoorPpm, 400);
  }

  // A fresh dialog offers every place again; the survey kept brings its own back and runs.
  dialog().close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  openSurvey();
  EXPECT_EQ(placesTicked().size(), 4);
  dialog().nameBox()->setCurrentIndex(0);
  QTest::mouseClick(dialog().findChild<QPushButton*>("openSurveyButton"), Qt::LeftButton);
  ASSERT_TRUE(waitArchive());
  EXPECT_EQ(placesTicked(), (QStringList{"Room A", "Room B", "Room C"}));
  EXPECT_EQ(dialog().scheduleEdit()->text(), "Mon-Fri 09:00-17:00");
  EXPECT_EQ(dialog().skippedEdit()->text(), "2024-03-12");
  EXPECT_EQ(dialog().outdoorEdit()->text(), "400");
  EXPECT_EQ(placesShown(table()), (QStringList{"Room A", "Room C", "Room B"}));
  EXPECT_EQ(dialog().headline()->text().toStdString(),
            "Survey from 2024-03-11T00:00:00 to 2024-03-16T00:00:00, occupied Mon-Fri 09:00-17:00: 32.0 occupied "
            "hours; outdoor CO2 400 ppm\nLeft out: 2024-03-12\nHeating season: none (all cooling season)");
}

TEST_F(SurveyInWindowTest, AResultForADialogClosedMeanwhileIsDropped) {
  openSurvey();
  QTest::mouseClick(dialog().runButton(), Qt::LeftButton);
  ASSERT_TRUE(app->archive().busy());
  EXPECT_FALSE(dialog().runButton()->isEnabled());
  dialog().close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(survey().dialog(), nullptr);
  ASSERT_TRUE(waitArchive());
  QCoreApplication::processEvents();
  // Opened again: a dialog of its own, without the result it did not ask for.
  openSurvey();
  EXPECT_EQ(table().model()->rowCount(), 0);
  EXPECT_TRUE(dialog().runButton()->isEnabled());
  run();
  EXPECT_EQ(table().model()->rowCount(), 4);
}

}  // namespace
}  // namespace dl
