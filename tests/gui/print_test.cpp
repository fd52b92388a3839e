// The chart on paper and in images: the title line for what the chart shows, the
// printed page read back from its PDF (its texts, that the chart is vectors, the
// orientation), the print preview, and the exported images with their title.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "report/print_page.h"
#include "ui/print/print_preview.h"
#include "gui_test_support.h"
#include "model/logger_clock.h"
#include "tests/support/recordings.h"
#include "ui/chart/chart_view.h"
#include "ui/window/main_window.h"

namespace dl {
namespace {

using test::describe;
using test::recordingOf;
using test::Rows;

// Checks the chart's paper and image output by writing real files and reading them back. A
// synthetic recording goes into a main window through show(), which must run first because the
// page text and the chart are both taken from that window and recording. The page is then printed
// to a PDF in a temporary folder, and poppler's command line tools return its text, page size and
// image list for comparison. The title line is also checked by itself, and the preview runs once
// with scripted answers and once as the real dialog.
constexpr LoggerClock kFirstClock = 764150400;  // 2024-03-19 08:00:00

// Readings are stored as integers, temperatures in tenths (215 is 21.5) and CO2 in whole ppm. The
// waves differ in length, so the curves do not run in parallel.
Recording loggerRecording(int records, int32_t model = 97) {
  Rows rows;
  for (int i = 0; i < records; ++i) {
    const auto wave = [&](double amplitude, double period) {
      // The angle is i / period in radians, so a full wave takes 2π times period records, about
      // 1885 for 300. The period is a double, which keeps the division from truncating.
      return static_cast<int32_t>(std::lround(amplitude * std::sin(i / period)));
    };
    rows.push_back({215 + wave(40, 300), 456 + wave(80, 500), 120 + wave(30, 350), 170 + wave(30, 420), 0,
                    5 + wave(4, 90), 850 + wave(200, 700)});
  }
  LoggerDescription d = describe(model, 'C', 60);
  d.id = "GREENHOUSE";
  return recordingOf(d, rows, kFirstClock, 60);
}

// Text of a PDF as pdftotext reads it, lines kept in place and every run of spaces
// made one (how many it puts between words depends on their positions).
QString pdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  // A tool that is missing, hangs for 20 seconds or exits with an error gives a marker text
  // instead. The caller's contains() check then fails and shows the marker in its message.
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
  QString text = QString::fromUtf8(p.readAllStandardOutput());
  // Only spaces are collapsed. Line breaks stay, so expected texts can end in \n to prove that
  // nothing follows on the line.
  text.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
  return text;
}

// Runs any tool that takes its options first and the file last, and returns its raw output, or a
// marker naming the tool on failure.
QString pdfInfo(const QString& path, const QString& tool = QStringLiteral("pdfinfo"), const QStringList& options = {}) {
  QProcess p;
  p.start(tool, options + QStringList{path});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return QStringLiteral("<%1 failed>").arg(tool);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ChartTitleLine, NamesLoggerModelAndTheSpanInView) {
  const Recording r = loggerRecording(120);  // 08:00:00 .. 09:59:00
  // The time axis counts the logger clock in seconds from 2000-01-01: 8844 days and 8 hours make
  // 764150400.
  const double t0 = static_cast<uint32_t>(kFirstClock);
  struct Case {
    const char* what;
    bool timeMode;
    AxisRange visible;
    const char* span;  // after the logger and model
  };
  // The span names the first and last record inside the range, not the ends of the axis. Record n
  // lies (n - 1) minutes after the start, so 10.5 to 31 covers records 11 to 31, 08:10 to 08:30.
  // Between 10.2 and 10.8 there is no whole number, so the span is left out.
  const Case cases[] = {
      {"the full view", true, {t0, t0 + 119 * 60}, "   2024-03-19 08:00:00 to 2024-03-19 09:59:00"},
      {"zoomed in", true, {t0 + 600, t0 + 1800.4}, "   2024-03-19 08:10:00 to 2024-03-19 08:30:00"},
      {"zoomed out past the records", true, {t0 - 86400, t0 + 86400}, "   2024-03-19 08:00:00 to 2024-03-19 09:59:00"},
      {"no record in view", true, {t0 + 86400, t0 + 90000}, ""},
      {"record numbers", false, {10.5, 31}, "   2024-03-19 08:10:00 to 2024-03-19 08:30:00"},
      {"record numbers past the ends", false, {-50, 500}, "   2024-03-19 08:00:00 to 2024-03-19 09:59:00"},
      {"between two records", false, {10.2, 10.8}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chartTitleLine(r, c.timeMode, c.visible, DateOrder::YearMonthDay),
              QStringLiteral("ID: GREENHOUSE   Model: 40362 (97)") + QLatin1String(c.span))
        << c.what;
  }
  // The settings' date order, and a recording without records or a model.
  EXPECT_EQ(chartTitleLine(r, true, {t0, t0 + 60}, DateOrder::DayMonthYear),
            "ID: GREENHOUSE   Model: 40362 (97)   19-03-2024 08:00:00 to 19-03-2024 08:01:00");
  EXPECT_EQ(chartTitleLine(Recording(), true, {0, 1e9}, DateOrder::YearMonthDay), "ID: ---------   Model: 40364 (99)");
  // A model code without a known name is still shown by its number.
  EXPECT_EQ(chartTitleLine(recordingOf(describe(0), {}), true, {0, 1e9}, DateOrder::YearMonthDay),
            "ID: ---------   Model: unknown (code 0)");
}

// The window over a recording, as after a download, at a size a person uses.
class PrintTest : public ::testing::Test {
 protected:
  void show(const Recording& r) {
    // The fixture keeps its own copy because callers pass temporaries, and text() reads the
    // recording again at each print.
    recording = r;
    w.setRecording(recording);
    w.setDateOrder(DateOrder::YearMonthDay);
    w.startUpViews();
    w.showPanelFor(recording.model());
    w.showUnit(recording.description().unit);
    w.showSource(true, "");
    w.showDescription();
    w.computeChartScaling();
    w.redrawChart(true);
    w.resize(1400, 900);
    w.show();
    // Lets the resize and show events be handled, so that the chart has its laid out size before a
    // test measures or prints it.
    QCoreApplication::processEvents();
  }
  ChartView& chart() { return *w.chart(); }
  // Built anew on each call, so the page follows the x range the chart has at that moment.
  PrintPageText text() { return printPageText(recording, chart(), DateOrder::YearMonthDay); }
  QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

  // Prints the page into a PDF file.
  bool printTo(const QString& file, QPageLayout::Orientation orientation) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageOrientation(orientation);
    return printChartPage(printer, text(), chart());
  }

  QTemporaryDir dir;
  Recording recording;
  test::ScriptedDialogs dialogs;
  // Declared last so that it is built after the dialogs it is given and destroyed before them and
  // the recording.
  MainWindow w{dialogs};
};

TEST_F(PrintTest, PrintedPageCarriesTitleAndDescriptionAndTheChartAsVectors) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      << "pdftotext (poppler-utils) is needed: scripts/install-deps";
  // The last of 32000 records lies 31999 minutes after the first, which is 22 days, 5 hours and 19
  // minutes: 2024-04-10 13:19.
  show(loggerRecording(kMaxRecords));
  const QString file = path("page.pdf");
  ASSERT_TRUE(printTo(file, QPageLayout::Landscape));

  const QString pdf = pdfText(file);
  EXPECT_TRUE(pdf.contains("ID: GREENHOUSE Model: 40362 (97) 2024-03-19 08:00:00 to 2024-04-10 13:19:00\n"))
      << pdf.toStdString();
  // The description box's lines, and the chart's own axis label drawn as text.
  for (const char* expected : {"ID: GREENHOUSE Records: 32000\n", "StartTime: 2024-03-19 08:00:00\n",
                               "EndTime: 2024-04-10 13:19:00\n", "SampleRate: 00:01:00\n"})
    EXPECT_TRUE(pdf.contains(QLatin1String(expected))) << expected << "\n" << pdf.toStdString();
  // Vectors, not a picture of the window: no image in the file, and small.
  EXPECT_EQ(pdfInfo(file, QStringLiteral("pdfimages"), {QStringLiteral("-list")}).count(QLatin1Char('\n')), 2)
      << "only the header lines of an empty list";
  // The limit is checked with the longest recording, where the curves have the most points to
  // write.
  EXPECT_LT(QFileInfo(file).size(), 1024 * 1024);
  EXPECT_TRUE(pdfInfo(file).contains(QRegularExpression(QStringLiteral("Pages: +1\n"))));
}

TEST_F(PrintTest, PageFollowsTheOrientationChosen) {
  show(loggerRecording(200));
  for (const auto orientation : {QPageLayout::Landscape, QPageLayout::Portrait}) {
    const QString file = path(orientation == QPageLayout::Landscape ? "landscape.pdf" : "portrait.pdf");
    ASSERT_TRUE(printTo(file, orientation));
    const QString info = pdfInfo(file);
    const QRegularExpressionMatch m = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(info);
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    const double width = m.captured(1).toDouble(), height = m.captured(2).toDouble();
    // Only the proportion is compared, so the test does not depend on the default paper size.
    EXPECT_EQ(width > height, orientation == QPageLayout::Landscape) << info.toStdString();
    // The texts are on the page either way.
    EXPECT_TRUE(pdfText(file).contains("ID: GREENHOUSE Model: 40362 (97)")) << orientation;
  }
}

TEST_F(PrintTest, PrinterThatCannotBeWrittenIsReported) {
  show(loggerRecording(10));
  EXPECT_FALSE(printTo(path("no-such-folder/page.pdf"), QPageLayout::Landscape));
}

TEST_F(PrintTest, PageShowsTheStatisticsOfTheRecordsInView) {
  Rows rows;
  // Tair rises by a tenth and CO2 by 1 ppm per record, so the minimum, maximum and mean of any
  // stretch can be worked out by hand.
  for (int i = 0; i < 100; ++i) rows.push_back({700 + i, 450, 500, 550, 0, 1, 800 + i});
  LoggerDescription d = describe(97, 'F', 60);
  d.id = "GREENHOUSE";
  show(recordingOf(d, rows, kFirstClock, 60));
  // Records 21..40 in view.
  const double t0 = static_cast<uint32_t>(kFirstClock);
  // Must follow show(), whose redraw sets the ranges. The 10 seconds added at each end keep
  // records 21 and 40 clearly inside and their neighbours, a minute away, outside.
  chart().xAxis->setRange(t0 + 20 * 60 - 10, t0 + 39 * 60 + 10);
  for (const auto orientation : {QPageLayout::Landscape, QPageLayout::Portrait}) {
    const QString file = path("statistics.pdf");
    ASSERT_TRUE(printTo(file, orientation));
    const QString pdf = pdfText(file);
    // Records 21 to 40 hold 720 to 739 tenths: 20 records, lowest 72.0, highest 73.9, mean 72.95.
    EXPECT_TRUE(pdf.contains(
        QRegularExpression(QStringLiteral("Tair °F 20 0 72.0 2024-03-19 08:20:00 73.9 2024-03-19 08:39:00 72.95 "))))
        << orientation << "\n"
        << pdf.toStdString();
    // The two \S+ stand for the date and time between the lowest and highest value.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("CO2 ppm 20 0 820 \\S+ \\S+ 839 "))))
        << orientation << "\n"
        << pdf.toStdString();
    EXPECT_TRUE(pdfInfo(file).contains(QRegularExpression(QStringLiteral("Pages: +1\n"))));
  }
}

TEST_F(PrintTest, ThePreviewIsAskedOfTheDialogsAndCancelPrintsNothing) {
  show(loggerRecording(10));
  int painted = 0;
  const PagePainter paint = [&](QPrinter& p) {
    ++painted;
    return printChartPage(p, text(), chart());
  };
  QPrinter printer;
  // No print target has been scripted yet, which counts as cancelling: the preview is asked for
  // but the painter is not called.
  EXPECT_EQ(previewAndPrint(dialogs, &w, printer, paint), PrintOutcome::Cancelled);
  EXPECT_EQ(dialogs.previews, 1);
  EXPECT_EQ(painted, 0);
  dialogs.printTo = path("scripted.pdf");
  EXPECT_EQ(previewAndPrint(dialogs, &w, printer, paint), PrintOutcome::Printed);
  EXPECT_EQ(dialogs.previews, 2);
  EXPECT_EQ(painted, 1);
  EXPECT_TRUE(pdfText(dialogs.printTo).contains("Records: 10"));
  dialogs.printTo = path("no-such-folder/scripted.pdf");
  // A page that cannot be written gives an outcome of its own, distinct from cancelling.
  EXPECT_EQ(previewAndPrint(dialogs, &w, printer, paint), PrintOutcome::Failed);
}

TEST_F(PrintTest, PreviewPaintsThePageAndRepaintsOnAnotherOrientation) {
  show(loggerRecording(100));
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  int painted = 0;
  bool failed = false;
  // The painter refers to the locals declared above, which therefore have to outlive the preview.
  const auto preview = makePrintPreview(
      &w, printer,
      [&](QPrinter& p) {
        ++painted;
        return printChartPage(p, text(), chart());
      },
      failed);
  preview->show();
  // The preview paints from the event loop after show(), so the first page has to be waited for.
  ASSERT_TRUE(test::waitFor([&] { return painted > 0; }));
  QAction* portrait = nullptr;
  // The action is found by Qt's own English label, so this needs an untranslated dialog.
  for (QAction* a : preview->findChildren<QAction*>())
    if (a->text() == QLatin1String("Portrait")) portrait = a;
  ASSERT_NE(portrait, nullptr);
  // The first showing may paint more than once, so the repaint is measured against the count
  // reached here.
  const int before = painted;
  portrait->trigger();
  EXPECT_TRUE(test::waitFor([&] { return painted > before; }));
  // The choice made in the preview reaches the caller's printer.
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_FALSE(failed);
  preview->close();
}

TEST_F(PrintTest, ChartImagesCarryTheTitleLine) {
  show(loggerRecording(300));
  const QString title = chartTitleLine(recording, chart(), DateOrder::YearMonthDay);
  ASSERT_EQ(title, "ID: GREENHOUSE   Model: 40362 (97)   2024-03-19 08:00:00 to 2024-03-19 12:59:00");

  ASSERT_TRUE(saveChartImage(path("chart.png"), title, chart()));
  const QImage png(path("chart.png"));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.width(), chart().width());
  // The image is as wide as the chart and taller by the title strip, so the difference in height
  // is the strip alone.
  const int titleHeight = png.height() - chart().height();
  EXPECT_GT(titleHeight, 10);
  // Dark title pixels above the chart.
  int dark = 0;
  // Each comparison adds 0 or 1, counting pixels darker than 100 on the 0 to 255 grey scale.
  for (int y = 0; y < titleHeight; ++y)
    for (int x = 0; x < png.width(); ++x) dark += qGray(png.pixel(x, y)) < 100;
  EXPECT_GT(dark, 50);

  ASSERT_TRUE(saveChartImage(path("chart.pdf"), title, chart()));
  // The title has three spaces between its parts while pdfText() leaves one, so simplified()
  // brings both to the same form.
  EXPECT_TRUE(pdfText(path("chart.pdf")).contains(title.simplified())) << pdfText(path("chart.pdf")).toStdString();
  EXPECT_LT(QFileInfo(path("chart.pdf")).size(), 1024 * 1024);

  // The image and PDF formats must both report a file that cannot be created.
  EXPECT_FALSE(saveChartImage(path("no-such-folder/chart.png"), title, chart()));
  EXPECT_FALSE(saveChartImage(path("no-such-folder/chart.pdf"), title, chart()));
}

}  // namespace
}  // namespace dl
