// Screenshots for a person to look at: the program against the simulated logger
// after a download, with a cursor readout, and a 32000-record recording with a
// second run laid over it (aligned, the hover readout showing both), and the
// popups: Help's two tables, a warning with its reason, the Limits dialog, each
// menu; and Archive > Survey with its result over an archive of six rooms (left
// in the folder as survey-archive.sqlite). Not a test: `make screenshots`
// writes them into the folder given (build/screenshots), at the window size given
// (default 1300x850) and with the names prefixed by the prefix given; the screen
// scale comes from QT_SCALE_FACTOR.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstdio>

#include <QMessageBox>
#include <memory>

#include "ui/analysis/limits_dialog.h"
#include "app/gui/archive_controller.h"
#include "app/gui/datalogger_app.h"
#include "app/gui/survey_controller.h"
#include "archive/archive.h"
#include "archive/archive_location.h"
#include "model/units.h"
#include "ui/archive/survey_dialog.h"
#include "app/gui/overlay_commands.h"
#include "files/data_file.h"
#include "model/logger_clock.h"
#include "gui_test_support.h"
#include "link/link.h"
#include "session/session.h"
#include "ui/chart/chart_view.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"
#include "ui/window/progress_popup.h"

namespace {

// Six rooms over two weeks at five minutes, from 2024-03-04: CO2 rising through
// each working day to a peak of its own and decaying at night; Room 4's logger
// changed on the second Monday.
bool writeSurveyArchive(const QString& path) {
  QFile::remove(path);
  std::string why;
  const std::optional<dl::ArchiveLocation> location = dl::ArchiveLocation::parse(path.toStdString(), &why);
  std::unique_ptr<dl::Archive> archive = location ? dl::Archive::open(*location, &why) : nullptr;
  if (!archive) return false;
  dl::LoggerClock first = 0;
  dl::parseClockText("2024-03-04", "00:00:00", dl::DateOrder::YearMonthDay, first);
  const int peaks[] = {1900, 350, 1200, 700, 2600, 900};
  const auto room = [&](const std::string& id, int k, dl::LoggerClock from, int days) {
    dl::LoggerDescription d;
    d.model = 98;
    d.unit = 'C';
    d.id = id;
    d.sampleInterval = 300;
    d.announcedCount = days * 288;
    dl::RecordingBuilder b(d);
    for (int i = 0; i < days * 288; ++i) {
      const int minute = (i % 288) * 5;
      const bool occupied = minute >= 8 * 60 && minute < 18 * 60;
      // After hours the CO2 decays at an air change rate of the room's own.
      const double hoursOut = (minute < 480 ? minute + 360 : minute - 1080) / 60.0;
      const double excess = occupied ? 150.0 + peaks[k] * (minute - 480) / 600.0
                                     : 40.0 + (110.0 + peaks[k]) * std::exp(-(0.6 + 0.35 * k) * hoursOut);
      const int32_t tair = 195 + k * 8 + (minute / 60) % 6 * 4;
      const int32_t rh = 220 + k * 60 + (i * 7) % 90;
      const dl::ComputedReadings c = dl::computeDewPointAndWetBulb(tair, rh);
      dl::ChannelReadings r{};
      r[dl::AirTemp] = tair;
      r[dl::Humidity] = rh;
      r[dl::DewPoint] = c.dp;
      r[dl::WetBulb] = c.wbt;
      r[dl::CarbonDioxide] = static_cast<int32_t>(420 + excess);
      b.append(from + static_cast<dl::LoggerClock>(i * 300), r);
    }
    return b.finish();
  };
  for (int k = 0; k < 6; ++k) {
    const std::string id = "RM-" + std::to_string(k + 1), name = "Room " + std::to_string(k + 1);
    const int days = k == 3 ? 7 : 14;
    if (!archive->store(room(id, k, first, days), dl::DownloadFacts{}, &why) ||
        !archive->setPlace(id, 98, static_cast<int32_t>(first), name, &why))
      return false;
  }
  const dl::LoggerClock monday = first + 7 * 86400;
  return archive->store(room("RM-7", 3, monday, 7), dl::DownloadFacts{}, &why) &&
         archive->setPlace("RM-7", 98, static_cast<int32_t>(monday), "Room 4", &why);
}

// Archive > Survey over that archive, run with the heating season over the period.
bool shootSurvey(dl::DataloggerApp& app, const QString& out, const QString& prefix) {
  const QString archive = QDir(out).filePath("survey-archive.sqlite");
  if (!writeSurveyArchive(archive)) return false;
  app.useArchive(dl::ArchiveChoice{false, archive});
  const auto idle = [&] { return dl::test::waitFor([&] { return !app.archive().busy(); }, 20000); };
  QAction* survey = app.window().findChild<QAction*>(QStringLiteral("actionArchiveSurvey"));
  if (!survey) return false;
  survey->trigger();
  dl::SurveyDialog* dialog = app.survey().dialog();
  if (!dialog || !idle()) return false;
  dialog->heatingEdit()->setText(QStringLiteral("2023-10-01..2024-04-30"));
  dialog->skippedEdit()->setText(QStringLiteral("2024-03-08"));
  dialog->setSurveyName(QStringLiteral("School, March"));
  dialog->runButton()->click();
  if (!idle()) return false;
  (void)QTest::qWaitForWindowExposed(dialog);
  QTest::qWait(50);
  return dialog->grab().save(QDir(out).filePath(prefix + "survey_dialog.png"));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: gui-screenshots FOLDER [WIDTHxHEIGHT [PREFIX]]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QSize size(1300, 850);
  if (argc >= 3) {
    const QStringList wh = QString::fromLocal8Bit(argv[2]).split(QLatin1Char('x'));
    if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
  }
  const QString prefix = argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString();
  QDir().mkpath(out);
  dl::test::SimLogger sim({"--model", "97", "--records", "1440", "--interval", "60", "--errors"});
  if (sim.device().isEmpty()) {
    std::fprintf(stderr, "gui-screenshots: logger-sim did not start\n");
    return 1;
  }
  const QString ini = dl::test::writeSettings(QDir(out).filePath("local.ini"), 3, {{3, sim.device()}});
  dl::test::ScriptedDialogs dialogs;
  dl::DataloggerApp app(ini.toStdString(), dialogs);
  app.startUp();
  app.show();
  app.window().resize(size);
  (void)QTest::qWaitForWindowExposed(&app.window());
  app.searchPorts();
  const auto idle = [&] {
    return app.link().state().phase == dl::LinkPhase::Idle && !app.window().progressPopup()->isVisible();
  };
  if (!dl::test::waitFor([&] { return app.window().statusText() == "Datalogger Connected."; }, 8000)) return 1;
  app.session().downloadLogger();
  if (!dl::test::waitFor([&] { return app.window().statusText() == "Download OK!" && idle(); }, 15000)) return 1;

  dl::ChartView& chart = *app.window().chart();
  QTest::qWait(50);  // the statistics panel refreshes once the download's events are through
  chart.replot();
  bool ok = app.window().grab().save(QDir(out).filePath(prefix + "main_window_after_download.png"));

  // The popups, each over the window as it shows it.
  const auto shoot = [&](QWidget& popup, const char* name) {
    popup.show();
    (void)QTest::qWaitForWindowExposed(&popup);
    QTest::qWait(20);
    return popup.grab().save(QDir(out).filePath(prefix + name));
  };
  dl::test::actionNamed(app.window(), "actionShortcuts")->trigger();
  dl::test::actionNamed(app.window(), "actionAbout")->trigger();
  const char* helpNames[] = {"help_shortcuts.png", "help_about.png"};
  for (std::size_t i = 0; i < dialogs.informations.size() && i < 2; ++i) {
    const auto& info = dialogs.informations[i];
    ok = shoot(*dl::makeInformationBox(&app.window(), info.title, info.text, info.rows), helpNames[i]) && ok;
  }
  ok = shoot(*dl::makeMessageBox(&app.window(), "File Open Error! ", "/media/stick/day.txt",
                                 "cannot write /media/stick/day.txt: No space left on device"),
             "warning_with_reason.png") &&
       ok;
  {
    dl::LimitsDialog limits({}, {{"Storage room for the vaccines of the east wing, summer months", {}}}, true,
                            &app.window());
    limits.usePreset(0);
    limits.addRow(dl::CarbonDioxide, dl::LimitsDialog::kMeanAbove, 1000, 480);
    ok = shoot(limits, "limits_dialog.png") && ok;
  }

  const dl::Recording& rec = app.session().recording();
  chart.xAxis->setRange(rec.clock(95), rec.clock(105));
  chart.replot();
  QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, chart.pointPixel(dl::AirTemp, 100).toPoint());
  dl::test::waitFor([&] { return chart.readout() != nullptr; }, 2000);
  ok = app.window().grab().save(QDir(out).filePath(prefix + "cursor_readout.png")) && ok;

  // A full logger's worth, 32000 records (the day downloaded, repeated), opened as
  // the current recording; and another run to compare: the same logger a day
  // later, a degree warmer and a little more humid, laid over the first with the
  // starts aligned.
  dl::RecordingBuilder full(rec.description());
  dl::RecordingBuilder second(rec.description());
  second.description().id = "RUN-2";
  full.description().announcedCount = second.description().announcedCount = dl::kMaxRecords;
  const uint32_t start = rec.clock(0);
  for (int i = 0; i < dl::kMaxRecords; ++i) {
    dl::ChannelReadings r{}, warmer{};
    for (int ch = 0; ch < dl::kChannelCount; ++ch) {
      r[static_cast<std::size_t>(ch)] = rec.reading(ch, i % rec.size());
      const int32_t v = rec.reading(ch, (i + 40) % rec.size());
      warmer[static_cast<std::size_t>(ch)] = dl::isErrorReading(v) || v == 0 ? v : v + 18;
    }
    const uint32_t clock = start + 60u * static_cast<uint32_t>(i);
    full.append(static_cast<int32_t>(clock), r);
    second.append(static_cast<int32_t>(clock + 86400u), warmer);
  }
  std::string error;
  const QString longFile = QDir(out).filePath("long.txt");
  bool saved = dl::saveDataFile(longFile.toStdString(), full.finish(), dl::DateOrder::YearMonthDay, &error);
  ok = saved && ok;
  if (saved) app.openFile(longFile);
  const QString runFile = QDir(out).filePath("run2.txt");
  ok = dl::saveDataFile(runFile.toStdString(), second.finish(), dl::DateOrder::YearMonthDay, &error) && ok;
  ok = app.overlays().addFile(runFile) && ok;
  if (QAction* align = dl::test::actionNamed(app.window(), "actionAlignStarts")) align->trigger();
  chart.fullView();
  chart.replot();
  const QPointF over(chart.axisRect()->rect().center().x() * 0.8, chart.axisRect()->rect().center().y());
  QMouseEvent move(QEvent::MouseMove, over, chart.mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&chart, &move);
  QTest::qWait(50);
  ok = app.window().grab().save(QDir(out).filePath(prefix + "with_overlay.png")) && ok;

  // A third run laid over them: the hover box then holds three recordings.
  dl::RecordingBuilder third(rec.description());
  third.description().id = "RUN-3";
  for (int i = 0; i < rec.size(); ++i) {
    dl::ChannelReadings r{};
    for (int ch = 0; ch < dl::kChannelCount; ++ch) {
      const int32_t v = rec.reading(ch, i);
      r[static_cast<std::size_t>(ch)] = dl::isErrorReading(v) || v == 0 ? v : v - 25;
    }
    third.append(static_cast<int32_t>(start + 2 * 86400u + 60u * static_cast<uint32_t>(i)), r);
  }
  const QString thirdFile = QDir(out).filePath("run3.txt");
  ok = dl::saveDataFile(thirdFile.toStdString(), third.finish(), dl::DateOrder::YearMonthDay, &error) && ok;
  ok = app.overlays().addFile(thirdFile) && ok;
  chart.replot();
  QApplication::sendEvent(&chart, &move);
  QTest::qWait(50);
  ok = app.window().grab().save(QDir(out).filePath(prefix + "three_recordings.png")) && ok;
  app.overlays().removeAll();

  // Eleven days at ten-minute intervals, one reading in twenty an error.
  dl::LoggerDescription elevenDays = rec.description();
  elevenDays.sampleInterval = 600;
  elevenDays.announcedCount = 11 * 144;
  dl::RecordingBuilder eleven(elevenDays);
  for (int i = 0; i < 11 * 144; ++i) {
    dl::ChannelReadings r{};
    for (int ch = 0; ch < dl::kChannelCount; ++ch) {
      const int32_t v = rec.reading(ch, (i * 7) % rec.size());
      r[static_cast<std::size_t>(ch)] = i % 20 == 3 && !dl::isErrorReading(v) && v != 0 ? 32763 : v;
    }
    eleven.append(static_cast<int32_t>(start + 600u * static_cast<uint32_t>(i)), r);
  }
  const QString elevenFile = QDir(out).filePath("eleven_days.txt");
  ok = dl::saveDataFile(elevenFile.toStdString(), eleven.finish(), dl::DateOrder::YearMonthDay, &error) && ok;
  app.openFile(elevenFile);
  chart.replot();
  QTest::qWait(50);
  ok = app.window().grab().save(QDir(out).filePath(prefix + "eleven_days_errors.png")) && ok;
  // Each menu of the menu bar as it drops down.
  for (QAction* m : app.window().menuBar()->actions()) {
    QMenu* menu = m->menu();
    if (!menu) continue;
    menu->popup(app.window().mapToGlobal(app.window().menuBar()->actionGeometry(m).bottomLeft()));
    (void)QTest::qWaitForWindowExposed(menu);
    QTest::qWait(20);
    ok = menu->grab().save(QDir(out).filePath(prefix + menu->objectName() + ".png")) && ok;
    menu->hide();
  }
  ok = shootSurvey(app, out, prefix) && ok;
  std::printf("screenshots in %s\n", qPrintable(out));
  return ok ? 0 : 1;
}
