// The pieces a report is laid out from: the records a chart's view takes in, the
// record table's lines, tables that shrink to the page or run on over pages, the
// chart's axes taking in the limits, and the paper.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocale>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <qcustomplot.h>

#include "analysis/limits.h"
#include "model/logger_clock.h"
#include "pdf_reading.h"
#include "report/page_flow.h"
#include "report/page_fonts.h"
#include "report/paper_chart.h"
#include "report/page_sections.h"
#include "report/record_table_text.h"
#include "analysis/records_in_view.h"
#include "report/report_chart.h"
#include "report/report_document.h"
#include "report/text_table_block.h"
#include "tests/support/recordings.h"
#include "views/value_ticks.h"

namespace dl {
namespace {

// Checks the parts of a PDF report at three depths: plain data such as record ranges, slices,
// table text and axis ticks, layouts measured against a QPdfWriter, and finished PDFs read back
// with pdfinfo and pdftotext. The tests that need a recording build on tenRecords, where the x
// value of a record on the time axis is the first clock plus 60 times its index. Record ranges
// hold zero-based indices with both ends included, while the record numbers people see begin at
// one. The tests share no changing state except Qt's default locale, which one of them switches
// and puts back.
constexpr LoggerClock kFirstClock = 764150400;  // 2024-03-19 08:00:00

// Ten records a minute apart; CO2 600..690, an error reading at record 4.
Recording tenRecords(char unit = 'C') {
  test::Rows rows;
  // The first four values are in tenths and the temperatures are Fahrenheit whatever `unit` says:
  // 700..709 reads as 70.0..70.9 with 'F' and as about 21.1..21.6 with 'C'. The 32765 at index 3
  // stands where 630 would be and is printed as E02.
  for (int i = 0; i < 10; ++i) rows.push_back({700 + i, 450, 500, 550, 0, i, i == 3 ? 32765 : 600 + 10 * i});
  LoggerDescription d = test::describe(97, unit, 60);
  d.id = "LAB";
  return test::recordingOf(d, rows, kFirstClock, 60);
}

TEST(RecordsInView, TakeTheRecordsWhoseXLiesInTheRange) {
  const Recording r = tenRecords();
  const double t0 = static_cast<uint32_t>(kFirstClock);
  struct Case {
    const char* what;
    bool timeMode;
    AxisRange visible;
    RecordRange records;
  };
  // Times are offsets from the first record. From 61 to 179.5 s only the record at 120 s fits,
  // which is index 2; from 60 to 180 s both ends fall on records and count, giving 1..3. In record
  // number mode the axis counts from one, so 2.5..5 takes in numbers 3, 4 and 5, which are indices
  // 2..4. A range with its lower end above its upper end holds nothing.
  const Case cases[] = {
      {"the whole recording", true, {t0, t0 + 540}, {0, 9}},
      {"wider than the recording", true, {t0 - 1e6, t0 + 1e6}, {0, 9}},
      {"ends between records", true, {t0 + 61, t0 + 179.5}, {2, 2}},
      {"ends on records", true, {t0 + 60, t0 + 180}, {1, 3}},
      {"between two records", true, {t0 + 61, t0 + 119}, {}},
      {"after the last", true, {t0 + 541, t0 + 900}, {}},
      {"upside down", true, {t0 + 300, t0}, {}},
      {"record numbers", false, {2.5, 5}, {2, 4}},
      {"record numbers past both ends", false, {-3, 40}, {0, 9}},
      {"record numbers between two", false, {3.2, 3.8}, {}},
  };
  for (const Case& c : cases) {
    const RecordRange got = recordsInView(r, c.timeMode, c.visible);
    // Two empty ranges may hold different indices, so emptiness is compared first and the indices
    // only where records are expected.
    EXPECT_EQ(got.empty(), c.records.empty()) << c.what;
    if (!c.records.empty()) {
      EXPECT_EQ(got, c.records) << c.what;
    }
  }
  // A recording without records has no first or last clock to search between, and must still give
  // an empty range.
  EXPECT_TRUE(recordsInView(Recording(), true, {0, 1e10}).empty());
}

TEST(RecordingSlice, KeepsTheDescriptionAndTheRecordsOfTheRange) {
  const Recording r = tenRecords();
  const Recording s = recordingSlice(r, {3, 6});
  ASSERT_EQ(s.size(), 4);
  EXPECT_EQ(s.description().id, "LAB");
  // The announced count has to follow the slice, 4 here, rather than keep the 10 of the source.
  EXPECT_EQ(s.description().announcedCount, 4);
  // Indices in the slice start again at zero: its record 0 is record 3 of the source and its
  // record 3 is record 6.
  EXPECT_EQ(s.clock(0), r.clock(3));
  EXPECT_EQ(s.reading(CarbonDioxide, 3), r.reading(CarbonDioxide, 6));
  // Its extremes are its own: the error reading at record 4 is no measurement.
  EXPECT_EQ(s.lowest(CarbonDioxide), 640);
  EXPECT_EQ(s.highest(CarbonDioxide), 660);
  // An end past the last record is cut back: of 8..50 only the indices 8 and 9 exist.
  EXPECT_EQ(recordingSlice(r, {8, 50}).size(), 2);
}

TEST(RecordTableText, LinesInAlignedColumnsWithTheErrorReadingsMarked) {
  const Recording recording = tenRecords('F');
  // The range starts at index 2, so row 0 of the table is the record printed as number 3, taken at
  // 08:02, and the indices 2..9 make eight rows.
  RecordTableText table(recording, DateOrder::YearMonthDay, {2, 9});
  EXPECT_EQ(table.header().toStdString(),
            "No.        Date      Time  Tair (F)  RH (%)  DP (F)  WBT (F)  CO (ppm)  CO2 (ppm)");
  ASSERT_EQ(table.rows(), 8);
  std::vector<ErrorSpan> errors;
  // The spans come back through the second argument. The same vector serves both calls, so the
  // first must leave it empty for the count of one after the second to mean anything.
  const QString first = table.line(0, &errors);
  EXPECT_EQ(first.toStdString(), "  3  2024-03-19  08:02:00      70.2    45.0    50.0     55.0         2        620");
  EXPECT_TRUE(errors.empty());
  const QString second = table.line(1, &errors);
  EXPECT_EQ(second.toStdString(), "  4  2024-03-19  08:03:00      70.3    45.0    50.0     55.0         3        E02");
  ASSERT_EQ(errors.size(), 1u);
  // A span is a start and a length in characters of that very line, so cutting it out must give
  // the error code without the padding around it.
  EXPECT_EQ(second.mid(errors[0].start, errors[0].length).toStdString(), "E02");
  // Every line as long as the header, so that the columns line up.
  for (int row = 0; row < table.rows(); ++row) EXPECT_EQ(table.line(row).size(), table.header().size()) << row;
  // Wider numbers widen their column for every line.
  const Recording wide = test::recordingWith(CarbonDioxide, {5, 12345}, 97);
  RecordTableText all(wide, DateOrder::YearMonthDay, {0, 1});
  EXPECT_EQ(all.line(0).size(), all.line(1).size());
  // Numbers are aligned to the right: the 5 gets at least the four blanks that bring it to the
  // width of 12345.
  EXPECT_TRUE(all.line(0).endsWith("    5"));
}

// The layout is tried at three widths: one with room to spare, one at 70 % of what the table took,
// and one that no readable size could meet.
TEST(TextTableBlock, ShrinksItsFontToFitTheWidthAndNoFurther) {
  QTemporaryDir dir;
  QPdfWriter writer(dir.filePath("x.pdf"));
  // Text is measured with the metrics of this device, so all three layouts use the same writer at
  // the same resolution to be comparable.
  writer.setResolution(96);
  const TextTable table{{"Channel", "Min", "At"}, {{"CO2", "1234", "2024-03-19 08:00:00"}}};
  const TableBlockLayout wide = layoutTextTable(table, tableFont(), 2000, &writer);
  EXPECT_DOUBLE_EQ(wide.font.pointSizeF(), tableFont().pointSizeF());
  EXPECT_LE(wide.width, 2000);
  // The narrow width is derived from the measured one, so the font has to shrink whatever the font
  // installed on the machine.
  const TableBlockLayout narrow = layoutTextTable(table, tableFont(), wide.width * 0.7, &writer);
  EXPECT_LT(narrow.font.pointSizeF(), tableFont().pointSizeF());
  EXPECT_LE(narrow.width, wide.width * 0.7);
  // Columns in order, none overlapping the next.
  for (std::size_t c = 1; c < narrow.columnLeft.size(); ++c)
    EXPECT_GT(narrow.columnLeft[c], narrow.columnLeft[c - 1] + narrow.columnWidth[c - 1]);
  // Far too narrow: it stops at a size still readable.
  EXPECT_GE(layoutTextTable(table, tableFont(), 10, &writer).font.pointSizeF(), 5.0);
}

// The table is flowed twice with the same body, footer and font. The first pass has no painter and
// only counts pages; the second draws and can print "Page 1 of n" because n is then known. Any
// difference in geometry between the passes could make the printed total wrong.
TEST(FlowTable, RunsOnOverPagesWithItsHeaderRepeatedAndEveryPageNumbered) {
  QTemporaryDir dir;
  const QString file = dir.filePath("flow.pdf");
  TextTable table{{"Row", "Value"}, {}};
  // The value is seven times the row number, so a row that is lost, repeated or paired with the
  // wrong value shows up when the text is read back.
  for (int i = 1; i <= 150; ++i) table.rows.push_back({"row " + std::to_string(i), std::to_string(i * 7)});
  int pages = 0;
  {
    // The writer and painter live in this inner block because the PDF is complete only once they
    // are gone. The painter is declared after the writer and therefore ends before it.
    QPdfWriter writer(file);
    writer.setResolution(96);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    const QRectF paint = writer.pageLayout().paintRectPixels(96);
    // The body stops 20 pixels above the bottom and the footer takes the last 16, which leaves a
    // gap of 4 between them.
    const QRectF body(0, 0, paint.width(), paint.height() - 20);
    const QRectF footer(0, paint.height() - 16, paint.width(), 16);
    PageFlow counting(nullptr, &writer, body, footer, QStringLiteral("Flow"), 0);
    flowTable(counting, &writer, QStringLiteral("Table"), table, tableFont());
    pages = counting.finish();
    // At least three pages are needed to have a middle page, which both continues a table and is
    // continued.
    ASSERT_GT(pages, 2);
    QCPPainter painter(&writer);
    PageFlow flow(&painter, &writer, body, footer, QStringLiteral("Flow"), pages);
    flowTable(flow, &writer, QStringLiteral("Table"), table, tableFont());
    EXPECT_EQ(flow.finish(), pages);
  }
  EXPECT_EQ(test::pdfPages(file), pages);
  // The count runs on across the pages, so every page must begin with exactly the row after the
  // last one of the page before.
  int rowsSeen = 0;
  for (int page = 1; page <= pages; ++page) {
    const QStringList lines = test::pdfLines(file, page);
    // Fewer than three lines would leave no room for a header, a row and a footer, and the
    // indexing below relies on lines being there.
    ASSERT_GE(lines.size(), 3) << page;
    const int headerAt = page == 1 ? 1 : 0;  // under the caption on the first page
    if (page == 1) {
      EXPECT_EQ(lines[0], "Table");
    }
    EXPECT_EQ(lines[headerAt], "Row Value") << page;
    EXPECT_EQ(lines.back(), QStringLiteral("Flow Page %1 of %2").arg(page).arg(pages));
    // What lies between the header and the footer, the last line, must be rows. The double spaces
    // of the columns are already single here, so row 150 reads "row 150 1050".
    for (int k = headerAt + 1; k < lines.size() - 1; ++k) {
      ++rowsSeen;
      EXPECT_EQ(lines[k], QStringLiteral("row %1 %2").arg(rowsSeen).arg(rowsSeen * 7)) << page;
    }
  }
  EXPECT_EQ(rowsSeen, 150);
}

// The axis of the paper chart whose title begins with `title`; null when none.
const PaperAxis* axisTitled(const PaperChart& chart, const std::string& title) {
  // The first axis with the prefix wins, so callers pass the unit too: "CO" alone would also fit
  // "CO2 (ppm)". The pointer leads into `chart` and is good only as long as the chart is.
  for (const PaperAxis& a : chart.axes)
    if (a.title.rfind(title, 0) == 0) return &a;
  return nullptr;
}

TEST(ReportChart, DrawsTheRangeOnlyWithEveryLimitOnTheChart) {
  const Recording r = tenRecords();  // CO2 600..690, Tair 21.1 .. 21.6 °C
  const std::vector<Limit> limits = {{CarbonDioxide, LimitDirection::Above, 1400},
                                     {AirTemp, LimitDirection::Below, 18},
                                     {Humidity, LimitDirection::Above, 70}};
  std::vector<LimitResult> results;
  // The limits are evaluated over the same range the chart is drawn for, indices 2..7, so that
  // results and curves speak of the same records.
  for (const Limit& l : limits) results.push_back(evaluateLimit(r, {2, 7}, l));
  const PaperChart chart = recordsChart(r, {2, 7}, results, DateOrder::YearMonthDay);
  const double t0 = static_cast<uint32_t>(kFirstClock);
  EXPECT_DOUBLE_EQ(chart.xLower, t0 + 120);
  EXPECT_DOUBLE_EQ(chart.xUpper, t0 + 420);
  // Limits beyond every reading still lie inside their axes.
  ASSERT_NE(axisTitled(chart, "CO2 (ppm)"), nullptr);
  // The readings in range end at 670, far below 1400, so only the limit itself can push the axis
  // this high. The temperature and humidity limits test the same for a lower and an upper end.
  EXPECT_GE(axisTitled(chart, "CO2 (ppm)")->upper, 1400);
  ASSERT_NE(axisTitled(chart, "Temperature (\u00b0C)"), nullptr);
  EXPECT_LE(axisTitled(chart, "Temperature (\u00b0C)")->lower, 18);
  ASSERT_NE(axisTitled(chart, "Relative humidity (%)"), nullptr);
  EXPECT_GE(axisTitled(chart, "Relative humidity (%)")->upper, 70);
  EXPECT_EQ(chart.limits.size(), 3u);
  // Every channel of the model is drawn, over the six records of the range; the
  // error reading of record 4 is a mark, not a point of the CO2 curve.
  ASSERT_EQ(chart.series.size(), 6u);
  // The CO2 curve has six x values as well: the error reading keeps its place in the series, and
  // its time, three minutes after the first record, is listed in errorX.
  for (const PaperSeries& s : chart.series) EXPECT_EQ(s.x.size(), 6u);
  EXPECT_EQ(chart.errorX, std::vector<double>{t0 + 180});
  EXPECT_EQ(chart.legend.back().text, "error reading");
}

TEST(PaperChartLayout, LimitNamesStandStackedBesideThePlotNeverOverEachOtherOrTheCurves) {
  // Five limits, three of them a few ppm apart: their lines lie on top of each other.
  const Recording r = tenRecords();
  const std::vector<Limit> limits = {{CarbonDioxide, LimitDirection::Above, 650},
                                     {CarbonDioxide, LimitDirection::Above, 652},
                                     {CarbonDioxide, LimitDirection::Above, 654},
                                     {AirTemp, LimitDirection::Below, 21.3},
                                     {AirTemp, LimitDirection::Above, 21.4}};
  std::vector<LimitResult> results;
  for (const Limit& l : limits) results.push_back(evaluateLimit(r, {0, 9}, l));
  const PaperChart chart = recordsChart(r, {0, 9}, results, DateOrder::YearMonthDay);
  // Nothing is drawn here; the writer only supplies font metrics, so its output can go to
  // /dev/null.
  QPdfWriter writer(QStringLiteral("/dev/null"));
  writer.setResolution(96);
  // The second area does not start at the origin and is only 160 high, which catches positions
  // that forget the offset and labels that are stacked without regard to the height.
  for (const QRectF area : {QRectF(0, 0, 700, 420), QRectF(20, 30, 400, 160)}) {
    const PaperChartLayout layout = paperChartLayout(chart, area, &writer);
    ASSERT_EQ(layout.limitLabels.size(), limits.size());
    for (std::size_t i = 0; i < layout.limitLabels.size(); ++i) {
      const QRectF& label = layout.limitLabels[i];
      // In the strip at the right end of the lines: beside the curves, inside the frame.
      EXPECT_GE(label.left(), layout.data.right()) << i;
      EXPECT_LE(label.right(), layout.plot.right() + 0.5) << i;
      EXPECT_GE(label.top(), layout.plot.top() - 0.5) << i;
      EXPECT_LE(label.bottom(), layout.plot.bottom() + 0.5) << i;
      // Each pair is compared once. The other label is made 0.01 smaller at top and bottom, so
      // labels that merely touch after rounding do not count as overlapping.
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(label.intersects(layout.limitLabels[j].adjusted(0, 0.01, 0, -0.01))) << i << " and " << j;
    }
    EXPECT_TRUE(area.contains(layout.plot));
  }
}

TEST(ValueTicks, WholeStepsThatTakeInTheRange) {
  struct Case {
    double lower, upper;
    int most;
    double step, from, to;
    int decimals;
  };
  // The ends move outwards to whole steps: 416..1484 with at most 8 steps takes 200 and becomes
  // 400..1600, since steps of 100 would need 11. 0..10 with at most 4 takes 2.5, as steps of 2
  // would need 5, and so needs one decimal. The single value 18.5 is widened by 1 on both sides to
  // give the axis a height.
  const Case cases[] = {
      {21.1, 21.6, 6, 0.1, 21.1, 21.6, 1}, {0, 1400, 8, 200, 0, 1400, 0},       {416, 1484, 8, 200, 400, 1600, 0},
      {30.3, 64.7, 8, 5, 30, 65, 0},       {-3.2, 4.9, 5, 2, -4, 6, 0},         {0, 15, 8, 2, 0, 16, 0},
      {18.5, 18.5, 6, 0.5, 17.5, 19.5, 1}, {0.02, 0.09, 4, 0.02, 0.02, 0.1, 2}, {0, 10, 4, 2.5, 0, 10, 1},
  };
  for (const Case& c : cases) {
    const ValueTicks t = chooseValueTicks(c.lower, c.upper, c.most);
    const std::string what = std::to_string(c.lower) + ".." + std::to_string(c.upper);
    EXPECT_DOUBLE_EQ(t.step, c.step) << what;
    EXPECT_NEAR(t.lower, c.from, 1e-9) << what;
    EXPECT_NEAR(t.upper, c.to, 1e-9) << what;
    EXPECT_EQ(t.decimals, c.decimals) << what;
    // `most` limits the steps, and there is one tick more than steps: 0..15 in steps of 2 ends at
    // 16 with 9 ticks for 8 steps.
    EXPECT_LE(static_cast<int>(t.ticks.size()) - 1, c.most) << what;
    EXPECT_LE(t.lower, std::min(c.lower, c.upper)) << what;
    EXPECT_GE(t.upper, std::max(c.lower, c.upper)) << what;
  }
}

TEST(ReportPaper, A4UnlessTheLocaleMeasuresInInches) {
  // The default locale belongs to the whole process, so it is kept here and set back below before
  // anything else depends on it. The checks in between are EXPECTs, which do not leave the test
  // early.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(defaultReportPageSize().id(), QPageSize::Letter);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(defaultReportPageSize().id(), QPageSize::A4);
  QLocale::setDefault(before);

  QTemporaryDir dir;
  const QString file = dir.filePath("r.pdf");
  ReportRequest request;
  request.range = {0, 9};
  std::string why;
  ASSERT_TRUE(writeReportPdf(file, tenRecords(), request, QPageLayout::Landscape, &why)) << why;
  // pdfinfo gives the width before the height, so landscape means the first number is the larger.
  // If the tool fails, its text has no such line and the test stops at the match.
  const QRegularExpressionMatch m =
      QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(test::pdfInfo(file));
  ASSERT_TRUE(m.hasMatch());
  EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());
}

}  // namespace
}  // namespace dl
