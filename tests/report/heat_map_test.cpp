// The heat map as drawn (cells read back from a picture) and as the command line
// writes it: PNG, SVG and PDF read back from outside, and the targets it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "analysis/colour_scale.h"
#include "analysis/day_hour_grid.h"
#include "files/data_file.h"
#include "model/logger_clock.h"
#include "pdf_reading.h"
#include "report/heat_map_drawing.h"
#include "report/heat_map_file.h"
#include "tests/analysis/day_fixtures.h"
#include "tests/support/cli_run.h"
#include "tests/support/scratch_files.h"

namespace dl {
namespace {

using test::CliRun;

// Gives an opaque QColor, which compares equal to what pixelColor() returns for an RGB32 image.
QColor colourOf(Rgb c) { return QColor(c.r, c.g, c.b); }

TEST(HeatMapDrawing, CellsTakeTheColourOfTheirMeanOrSayWhyTheyHaveNone) {
  const Recording r = test::monthBoundaryRecording();
  // One row for each day from 31 January to 3 February and one column for each hour, so row 2 is
  // the day without records.
  const DayHourGrid grid = dayHourGrid(r, wholeRecording(r), CarbonDioxide);
  // The limit at 1000 ppm lies between the means of 900 and 1200 read back below, so the two cells
  // have to differ in colour.
  const ColourScale scale =
      heatMapScale(CarbonDioxide, *grid.lowest, *grid.highest, {{CarbonDioxide, LimitDirection::Above, 1000}});
  const QSizeF size = heatMapSize(grid, scale);
  QImage image(size.toSize(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and the cells without records are tested for white.
  image.fill(Qt::white);
  {
    // The inner block ends the painter, and with it the drawing, before any pixel is read.
    QPainter painter(&image);
    drawHeatMap(painter, QRectF(QPointF(0, 0), size), grid, scale,
                {QStringLiteral("CO2"), QStringLiteral("ppm"), DateOrder::YearMonthDay});
  }
  // Worked out from the same grid and rectangle as the drawing, so these cells lie where the
  // painted ones do.
  const HeatMapLayout layout = heatMapLayout(grid, QRectF(QPointF(0, 0), size));
  // Cells this large keep a centre clear of the borders and leave room for the inset of 2 pixels
  // on each side used below.
  ASSERT_GE(layout.cellWidth, 10);
  ASSERT_GE(layout.cellHeight, 10);
  auto centre = [&](int row, int column) { return image.pixelColor(layout.cellRect(row, column).center().toPoint()); };
  // 22:00 on the 31st: 900 ppm; 23:30: 1200 ppm, beyond the limit; 00:00 and 00:30 on the 1st: 1200.
  EXPECT_EQ(centre(0, 22), colourOf(scale.colourAt(900)));
  EXPECT_EQ(centre(0, 23), colourOf(scale.colourAt(1200)));
  EXPECT_EQ(centre(1, 0), colourOf(scale.colourAt(1200)));
  // Without this, a scale that gave one colour to everything would pass the checks above.
  EXPECT_NE(centre(0, 22), centre(0, 23));
  // Error readings only at 12:00 on the 3rd: grey.
  EXPECT_EQ(centre(3, 12), colourOf(kErrorsOnlyColour));
  // No record: white crossed by lines, on every cell of the day without records.
  for (int column : {0, 11, 23}) {
    // Rounded outwards to whole pixels, then drawn in by 2 so that borders and neighbouring cells
    // are not counted.
    const QRect cell = layout.cellRect(2, column).toAlignedRect().adjusted(2, 2, -2, -2);
    int white = 0, other = 0;
    // QRect's bottom() and right() are the last pixels inside, hence <=.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) (image.pixelColor(x, y) == Qt::white ? white : other)++;
    EXPECT_GT(white, 0) << column;
    // White alone would be a plain blank cell; the lines must show too.
    EXPECT_GT(other, 0) << column;
  }
}

// Saves the recording to a fresh folder for each test and runs the program on that file.
class CliHeatMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    const Recording r = test::monthBoundaryRecording();
    LoggerDescription d = r.description();
    d.announcedCount = r.size();  // a file read whole
    ASSERT_TRUE(saveDataFile(data, test::withDescription(r, d), DateOrder::YearMonthDay, &error)) << error;
    // The data file is written year first and the settings say day first. The picture's 31-01-2024
    // thus shows that its dates follow the settings and not the file.
    test::writeText(settings, "[General]\nDate Format = D-M-Y\n");
  }
  CliRun run(const std::vector<std::string>& args) { return test::runWithSettings(DL_CLI, settings, args, dir); }

  // Declared first because the paths below are built from it.
  test::ScratchDir dir;
  std::string settings = dir.file("local.ini");
  std::string data = dir.file("room.txt");
};

TEST_F(CliHeatMapTest, WritesEachKindOfPicture) {
  const std::vector<std::string> limits = {"--limit", "CO2>800", "--limit", "CO2>1000", "--limit", "CO2>1400"};
  // The ending chooses the format, and the capitals in co2.SVG show that its case does not matter.
  for (const char* name : {"co2.png", "co2.SVG", "co2.pdf"}) {
    std::vector<std::string> args = {"heatmap", data, "--channel", "CO2", "-o", dir.file(name)};
    args.insert(args.end(), limits.begin(), limits.end());
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    // A run that succeeds prints nothing on standard output.
    EXPECT_EQ(r.out, "") << name;
  }
  const QImage png(QString::fromStdString(dir.file("co2.png")));
  // QImage is null when the file cannot be read as a picture.
  ASSERT_FALSE(png.isNull());
  EXPECT_GT(png.width(), 600);
  const std::string svg = test::readText(dir.file("co2.SVG"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // The legend is kept as text in the SVG, so it can be searched for.
  EXPECT_NE(svg.find("no record"), std::string::npos);

  // The PDF's text: the dates in the settings' order, the hours, the legend.
  const QString pdf = QString::fromStdString(dir.file("co2.pdf"));
  EXPECT_EQ(test::pdfPages(pdf), 1);
  const QString text = test::pdfText(pdf);
  for (const char* expected : {"CO2 (ppm), mean of each hour", "31-01-2024", "01-02-2024", "02-02-2024", "03-02-2024",
                               "00", "12", "23", "800", "1000", "1400", "error readings only", "no record"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(CliHeatMapTest, RefusesWhatItCannotDo) {
  // Both names end in .png, so these refusals come from what stands there and not from the ending.
  // Opening a pipe to write normally waits for a reader, so a program that simply opened it would
  // hang.
  ASSERT_EQ(::mkdir(dir.file("folder.png").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
  // The window in one of the cases lies within 2 February, the day without records, and gives 1
  // because the command line itself is in order.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"heatmap", data, "-o", dir.file("a.png")}, 2, "heatmap needs --channel"},
      {{"heatmap", data, "--channel", "Foo", "-o", dir.file("a.png")}, 2, "unknown channel"},
      {{"heatmap", data, "--channel", "CO2"}, 2, "heatmap needs -o"},
      {{"heatmap", data, "--channel", "CO2", "-o", "-"}, 2, "heatmap needs -o"},
      {{"heatmap", data, "--channel", "CO2", "-o", dir.file("a.jpg")}, 2, "writes .png, .svg or .pdf"},
      {{"heatmap", "--channel", "CO2", "-o", dir.file("a.png")}, 2, "needs one data file"},
      {{"heatmap", data, "--channel", "RH", "-o", dir.file("a.png")}, 1, "has no RH"},
      {{"heatmap", data, "--channel", "CO2", "--limit", "RH>60", "-o", dir.file("a.png")}, 1, "has no RH"},
      {{"heatmap", data, "--channel", "CO2", "--from", "2024-02-02T00:00:00", "--to", "2024-02-02T23:00:00", "-o",
        dir.file("a.png")},
       1,
       "no records between"},
      {{"heatmap", data, "--channel", "CO2", "-o", dir.file("folder.png")}, 1, "cannot write"},
      {{"heatmap", data, "--channel", "CO2", "-o", dir.file("pipe.png")}, 1, "cannot write"},
  };
  for (const auto& c : cases) {
    const CliRun r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // One check after the loop covers every case that names a.png.
  EXPECT_FALSE(test::ScratchDir::exists(dir.file("a.png")));
  // What was in the way is still there as it was.
  struct stat s {};
  // A finished file renamed over the target would have turned the pipe into an ordinary file,
  // which the check of its type would reveal.
  ASSERT_EQ(::stat(dir.file("pipe.png").c_str(), &s), 0);
  EXPECT_TRUE(S_ISFIFO(s.st_mode));
  ASSERT_EQ(::stat(dir.file("folder.png").c_str(), &s), 0);
  EXPECT_TRUE(S_ISDIR(s.st_mode));
}

}  // namespace
}  // namespace dl
