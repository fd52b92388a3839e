/*
 * Draws the survey as an A4 landscape PDF and writes it to a file. writeSurveyPdf sets up a Qt GUI
 * application and a PDF writer on a memory buffer, then has SurveyPages draw the summary, a page
 * per place and the method page. begin() must come before any drawing, since it starts the painter
 * and sets the page area, and end() finishes the document. The title, text, paragraph and table
 * helpers take the y to start at and return the y below what they drew, so content stacks down the
 * page. The output file is written once the whole PDF is in memory.
 */
#include "app/cli/cli_survey_pdf.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "analysis/clock_days.h"
#include "analysis/colour_scale.h"
#include "analysis/day_hour_grid.h"
#include "analysis/record_range.h"
#include "analysis/shown_values.h"
#include "analysis/survey_summary.h"
#include "analysis/value_text.h"
#include "app/cli/cli_options.h"
#include "files/atomic_file.h"
#include "report/heat_map_drawing.h"
#include "report/page_fonts.h"

namespace dl::cli {
namespace {

// The writer is set to this resolution, so one unit of the painter is 1/96 inch and the margin of
// 40 comes to about 10.6 mm. Font sizes stay in points, 72 to the inch.
constexpr int kDpi = 96;
constexpr double kMargin = 40;
QColor colourOf(IndoorCategory category) {
  const Rgb c = kIndoorCategoryColour[static_cast<std::size_t>(category)];
  return QColor(c.r, c.g, c.b);
}

// The texts are built as UTF-8; fromStdString decodes them as such, which the degree signs in
// method() rely on.
QString qs(const std::string& s) { return QString::fromStdString(s); }
double hours(int64_t seconds) { return static_cast<double>(seconds) / 3600.0; }
// The survey's period ends may lie a day past the last clock value, so they come as int64_t.
std::string clockText(int64_t clock) { return isoTimeText(static_cast<LoggerClock>(clock)); }

// The summary table's columns, those of the survey's table for people; the
// highest hour's heading shorter, for the page.
std::vector<std::string> headerRow() {
  std::vector<std::string> row;
  for (SurveyColumn c : surveyPaperColumns())
    row.push_back(c == SurveyColumn::HighestHourlyMean ? "Max 1 h" : surveyColumnHeading(c));
  return row;
}

// Walks the same surveyPaperColumns() as headerRow, so cell i belongs under heading i. table()
// makes as many widths as there are headings and indexes them by cell, so a row must not be longer
// than the heading row.
std::vector<std::string> placeRow(const PlaceSurvey& p) {
  std::vector<std::string> row;
  for (SurveyColumn c : surveyPaperColumns()) row.push_back(surveyCellText(p, c));
  return row;
}

// Keeps references to the writer and the report, so both must outlive it. One painter stays active
// from begin() to end(), across all pages, so pen and font carry over from one method to the next
// unless set again.
class SurveyPages {
 public:
  SurveyPages(QPdfWriter& pdf, const SurveyReport& report, DateOrder dateOrder)
      : pdf_(pdf), report_(report), dateOrder_(dateOrder) {}

  bool begin() {
    if (!painter_.begin(&pdf_)) return false;
    page_ = QRectF(kMargin, kMargin, pdf_.width() - 2 * kMargin, pdf_.height() - 2 * kMargin);
    return true;
  }
  // Ending the painter makes the PDF engine write the closing part of the document; the bytes are
  // no complete PDF before that.
  bool end() { return painter_.end(); }
  void newPage() { pdf_.newPage(); }

  void summary() {
    const SurveyOptions& o = report_.options;
    double y = title("Survey of the building", page_.top());
    std::string line = "From " + clockText(o.from) + " to " + clockText(o.to) + ", occupied " + report_.scheduleText +
                       ": " + fixedNumberText(hours(report_.result.occupiedSeconds), 1) +
                       " occupied hours; outdoor CO2 " + shortestNumberText(o.outdoorPpm) + " ppm";
    y = text(line, y);
    std::string dates = "Left out:";
    if (o.skippedDays.empty()) dates += " none";
    for (const DayRange& r : o.skippedDays) dates += " " + dayRangeText(r);
    dates += ". Heating season:";
    if (o.heatingSeasons.empty()) dates += " none (all cooling season)";
    for (const DayRange& r : o.heatingSeasons) dates += " " + dayRangeText(r);
    y = text(dates, y) + 6;

    // n places need n + 1 table rows and n bars, so the height is split into 2(n + 1) rows after
    // 90 is set aside for gaps and the chart's caption. With 600 left and 20 places a row gets 510
    // / 42, about 12.1; the result is held between 6 and 15. The + 1 also keeps the divisor above
    // 0 without places.
    const std::size_t n = report_.result.places.size();
    // The table and the chart share what is left of the page.
    const double rowHeight = std::clamp((page_.bottom() - y - 90) / (2.0 * static_cast<double>(n + 1)), 6.0, 15.0);
    y = table(y, rowHeight) + 14;
    co2Chart(y, rowHeight);
  }

  // The figures in the text come from p, the drawings from the recordings in measured. When
  // measured is null the page still gets its title, figures and the note on missing CO2, but no
  // profile.
  void place(const PlaceSurvey& p, const SurveyPlace* measured) {
    double y = title("Place: " + p.name, page_.top());
    y = text("CO2 categories I/II/III/IV: " + surveyPercentText(p.co2.share(IndoorCategory::I)) + " / " +
                 surveyPercentText(p.co2.share(IndoorCategory::II)) + " / " +
                 surveyPercentText(p.co2.share(IndoorCategory::III)) + " / " +
                 surveyPercentText(p.co2.share(IndoorCategory::IV)) + " % of " +
                 fixedNumberText(hours(p.co2.measured), 1) + " measured occupied hours; decays " +
                 std::to_string(p.decays.size()) + ", ACH " + surveyAchText(p),
             y) +
        4;
    const Recording* recording = measured ? heatMapRecording(*measured) : nullptr;
    const double profileHeight = 190;
    // The profile is fixed to the foot of the page and the map takes what lies between: with 650
    // left below y, 650 - 190 - 10 gives it a height of 450.
    const QRectF mapArea(page_.left(), y, page_.width(), page_.bottom() - y - profileHeight - 10);
    if (recording) {
      // The period's end is excluded, so to - 1 is the last clock value inside it. An end of
      // 4294967296 does not fit 32 bits, but one less does: 4294967295, handed over as the int32_t
      // with the same bits, -1. heatMapRecording must use the same bounds, or the recording it
      // picks may have no records here.
      const RecordRange range = recordsBetween(*recording, static_cast<int32_t>(report_.options.from),
                                               static_cast<int32_t>(static_cast<uint32_t>(report_.options.to - 1)));
      if (!range.empty()) heatMap(*recording, range, mapArea);
    } else {
      text("No CO2 measured in the period.", y);
    }
    if (measured)
      profile(*measured, QRectF(page_.left(), page_.bottom() - profileHeight, page_.width(), profileHeight));
  }

  // The schedule, the period and the outdoor level come from the report; the rules and limits are
  // fixed text. When the calculation of the categories, decays or profile changes, this page has
  // to be changed by hand.
  void method() {
    const SurveyOptions& o = report_.options;
    double y = title("Method", page_.top());
    const std::string lines[] = {
        "Occupied time: the schedule \"" + report_.scheduleText + "\" on the days from " + clockText(o.from) + " to " +
            clockText(o.to) +
            ", the dates left out excepted. A record counts when its clock time lies in a stretch "
            "of the schedule, its start included, its end not.",
        "Time weighting: each record stands for its logger's record interval (less where the place's next record "
        "comes sooner), so places measured at different intervals each weigh by their own. Shares are of the "
        "occupied time with a measurement.",
        "Categories: the default values of EN 16798-1:2019, Annex B. I is the highest level of expectation, IV lies "
        "outside III; every range includes its ends.",
        "CO2 above the outdoor level (" + shortestNumberText(o.outdoorPpm) +
            " ppm), Table B.12 (a CO2 emission of 20 l/h a person): I <= 550 ppm, II <= 800 ppm, III <= 1350 ppm, "
            "IV above.",
        "Temperature, Table B.4 (offices and spaces of like use, sedentary activity about 1.2 met): heating season "
        "I 21.0-23.0 °C, II 20.0-24.0 °C, III 19.0-25.0 °C; cooling season I 23.5-25.5 °C, II 23.0-26.0 °C, "
        "III 22.0-27.0 °C. The loggers measure air temperature, which stands in for the operative temperature.",
        "Relative humidity, Table B.13: I 30-50 %, II 25-60 %, III 20-70 %, IV outside.",
        "Ventilation: air changes per hour from the CO2 decays after each occupied period (the tracer-gas decay "
        "method): ln(C - C_outdoor) falls on a straight line whose slope is the air change rate, fitted by least "
        "squares; a decay counts when it starts within an hour of the end of an occupied stretch.",
        "Heat maps: the mean CO2 of each hour of each day of the period. Daily profile: the mean CO2 of each hour "
        "of the day over the period's days with occupied time.",
    };
    for (const std::string& line : lines) y = paragraph(line, y) + 6;
  }

 private:
  double title(const std::string& t, double y) {
    painter_.setFont(pageTitleFont());
    const QRectF r(page_.left(), y, page_.width(), painter_.fontMetrics().height() + 4);
    painter_.setPen(Qt::black);
    painter_.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, qs(t));
    return r.bottom() + 6;
  }

  // Draws a single line without wrapping, in whatever pen is set: title() leaves it black, and
  // table() goes back to black after each rule.
  double text(const std::string& t, double y) {
    painter_.setFont(descriptionFont());
    const QRectF r(page_.left(), y, page_.width(), painter_.fontMetrics().height() + 2);
    painter_.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, qs(t));
    return r.bottom();
  }

  double paragraph(const std::string& t, double y) {
    painter_.setFont(descriptionFont());
    // Measured with the same font, width and wrap flag as the drawing below, so the bottom
    // returned is that of the text as drawn and the next paragraph clears it.
    const QRectF bounds =
        painter_.boundingRect(QRectF(page_.left(), y, page_.width(), page_.bottom() - y), Qt::TextWordWrap, qs(t));
    painter_.drawText(bounds, Qt::TextWordWrap, qs(t));
    return bounds.bottom();
  }

  double table(double y, double rowHeight) {
    std::vector<std::vector<std::string>> rows = {headerRow()};
    for (const PlaceSurvey& p : report_.result.places) rows.push_back(placeRow(p));
    QFont font = tableFont();
    // At 96 units to the inch a point is 4/3 units, so 0.55 of the row height in points fills
    // about 73 % of the row: a row of 15 allows 8.25 points, 11 units high.
    font.setPointSizeF(std::min(font.pointSizeF(), rowHeight * 0.55));
    // Each column as wide as its widest text, the font made smaller until all fit.
    std::vector<double> widths;
    // Each try measures every cell at the current size, starting the widths from 0 again. If the
    // columns come to 1250 on a page 1000 wide, the font is scaled by 0.8 and a further 0.98,
    // because the 6 of padding in each column does not shrink with it. Eight tries bound the loop.
    for (int attempt = 0; attempt < 8; ++attempt) {
      QFont bold = font;
      bold.setBold(true);
      // Measured against pdf_, since text widths depend on the device's resolution. The heading
      // row is drawn bold and so is measured bold.
      const QFontMetricsF plain(font, &pdf_), heading(bold, &pdf_);
      widths.assign(rows.front().size(), 0);
      for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t i = 0; i < rows[r].size(); ++i)
          widths[i] = std::max(widths[i], (r == 0 ? heading : plain).horizontalAdvance(qs(rows[r][i])) + 6);
      double total = 0;
      for (double w : widths) total += w;
      if (total <= page_.width()) {
        // What is left spreads over the columns.
        for (double& w : widths) w += (page_.width() - total) / static_cast<double>(widths.size());
        break;
      }
      font.setPointSizeF(font.pointSizeF() * page_.width() / total * 0.98);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      QFont f = font;
      f.setBold(r == 0);
      painter_.setFont(f);
      double x = page_.left();
      for (std::size_t i = 0; i < rows[r].size(); ++i) {
        // The 3 kept free on either side is the 6 added to each width when measuring.
        painter_.drawText(QRectF(x + 3, y, widths[i] - 6, rowHeight),
                          (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, qs(rows[r][i]));
        x += widths[i];
      }
      y += rowHeight;
      painter_.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 0.5));
      painter_.drawLine(QPointF(page_.left(), y), QPointF(page_.right(), y));
      painter_.setPen(Qt::black);
    }
    return y;
  }

  void co2Chart(double y, double rowHeight) {
    painter_.setFont(captionFont());
    y = text("Share of the measured occupied time in each CO2 category", y) + 4;
    QFont font = tableFont();
    font.setPointSizeF(std::min(font.pointSizeF(), rowHeight * 0.5));
    painter_.setFont(font);
    const double nameWidth = page_.width() * 0.12, legendWidth = 110;
    const double barWidth = page_.width() - nameWidth - legendWidth - 10;
    // Kept because y moves down with the bars, while the legend starts level with the first one.
    const double top = y;
    for (const PlaceSurvey& p : report_.result.places) {
      painter_.setPen(Qt::black);
      painter_.drawText(QRectF(page_.left(), y, nameWidth - 4, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                        qs(p.name));
      double x = page_.left() + nameWidth;
      if (p.co2.measured <= 0) {
        painter_.drawText(QRectF(x, y, barWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("no CO2 measured"));
      }
      for (int k = 0; k < kIndoorCategoryCount && p.co2.measured > 0; ++k) {
        // Each piece starts where the last one ended. A share of 0.25 on a bar 760 wide takes 190;
        // a share without a value takes no width.
        const double w = barWidth * p.co2.share(static_cast<IndoorCategory>(k)).value_or(0);
        painter_.fillRect(QRectF(x, y + 1, w, rowHeight - 2), colourOf(static_cast<IndoorCategory>(k)));
        x += w;
      }
      y += rowHeight;
    }
    // The legend, I to IV, beside the bars.
    double ly = top;
    const double lx = page_.right() - legendWidth + 6;
    for (int k = 0; k < kIndoorCategoryCount; ++k) {
      painter_.fillRect(QRectF(lx, ly + 2, 12, 10), colourOf(static_cast<IndoorCategory>(k)));
      painter_.setPen(Qt::black);
      painter_.drawText(QRectF(lx + 16, ly, legendWidth - 22, 14), Qt::AlignLeft | Qt::AlignVCenter,
                        QStringLiteral("Category %1").arg(QString::fromLatin1(kIndoorCategoryName[k])));
      ly += 16;
    }
  }

  // The recording of the place with the most CO2 records in the period.
  const Recording* heatMapRecording(const SurveyPlace& place) const {
    // Counts the records in the period whatever their readings hold, and skips models whose CO2
    // channel cannot be analysed. The first recording wins a tie, as only a higher count replaces
    // it. Null means that no recording has a CO2 record in the period.
    const Recording* best = nullptr;
    int most = 0;
    for (const Recording* r : place.recordings) {
      if (!channelAnalysable(r->model(), CarbonDioxide)) continue;
      const RecordRange range = recordsBetween(*r, static_cast<int32_t>(report_.options.from),
                                               static_cast<int32_t>(static_cast<uint32_t>(report_.options.to - 1)));
      if (range.count() > most) most = range.count(), best = r;
    }
    return best;
  }

  void heatMap(const Recording& recording, const RecordRange& range, const QRectF& area) {
    const DayHourGrid grid = dayHourGrid(recording, range, CarbonDioxide);
    const ColourScale scale = heatMapScale(CarbonDioxide, grid.lowest.value_or(0), grid.highest.value_or(0), {});
    HeatMapTexts texts;
    texts.unit = QStringLiteral("ppm");
    texts.dateOrder = dateOrder_;
    texts.title = QStringLiteral("CO2 (ppm), mean of each hour - ID %1")
                      .arg(QString::fromStdString(recording.description().id).trimmed());
    const QSizeF size = heatMapSize(grid, scale);
    // The map is shrunk to fit but not enlarged. A map of 1200 by 400 in an area of 1000 by 450
    // gives the least of 1, 0.83 and 1.125, so both sides scale by 0.83.
    const double k = std::min({1.0, area.width() / size.width(), area.height() / size.height()});
    painter_.save();
    // Moved before scaling, so the area's corner is taken in page units and not shrunk with the
    // map. restore() brings back page coordinates for the profile drawn next.
    painter_.translate(area.topLeft());
    painter_.scale(k, k);
    drawHeatMap(painter_, QRectF(QPointF(0, 0), size), grid, scale, texts);
    painter_.restore();
  }

  // The mean CO2 of each hour of the day over the period's days with occupied time.
  void profile(const SurveyPlace& place, const QRectF& area) {
    // Pools all the place's recordings with a usable CO2 channel, unlike the heat map, which shows
    // one. Each valid record counts once in its hour of the day, whatever its logger's interval,
    // and sum and count stay side by side so that an hour without records can be told from a low
    // mean.
    const SurveyOptions& o = report_.options;
    std::array<double, 24> sum{};
    std::array<int64_t, 24> count{};
    for (const Recording* r : place.recordings) {
      if (!channelAnalysable(r->model(), CarbonDioxide)) continue;
      for (int n = 0; n < r->size(); ++n) {
        const int64_t clock = r->clock(n);
        if (clock < o.from || clock >= o.to) continue;
        const int32_t raw = r->reading(CarbonDioxide, n);
        if (isErrorReading(raw)) continue;
        const uint32_t day = clockDay(r->clock(n));
        // Tests the weekday, not the hour: on a day with any occupied stretch all 24 hours go into
        // the profile, the empty ones included.
        if (o.schedule.stretches(OccupancySchedule::weekdayOf(r->clock(n))).empty()) continue;
        bool skipped = false;
        for (const DayRange& d : o.skippedDays) skipped = skipped || d.contains(day);
        if (skipped) continue;
        const int hour = secondOfDay(r->clock(n)) / 3600;
        sum[static_cast<std::size_t>(hour)] += raw;
        ++count[static_cast<std::size_t>(hour)];
      }
    }
    double highest = 1000;
    for (int h = 0; h < 24; ++h)
      if (count[static_cast<std::size_t>(h)]) highest = std::max(highest, sum[h] / static_cast<double>(count[h]));
    // The scale covers at least 1000 ppm and ends on a multiple of 200, so the top grid line meets
    // the top of the plot: a highest mean of 1130 gives 1200. It also keeps the divisor below
    // above 0.
    highest = std::ceil(highest / 200) * 200;

    painter_.setFont(captionFont());
    painter_.setPen(Qt::black);
    painter_.drawText(QRectF(area.left(), area.top(), area.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("Daily profile: mean CO2 (ppm) of each hour of the day, on days with occupied "
                                     "time; occupied hours of Monday shaded"));
    QFont font = tableFont();
    painter_.setFont(font);
    const QRectF plot(area.left() + 40, area.top() + 22, area.width() - 50, area.height() - 40);
    // Occupied hours of the first weekday with any, shaded behind the bars.
    int weekday = 0;
    while (weekday < 6 && o.schedule.stretches(weekday).empty()) ++weekday;
    const double hourWidth = plot.width() / 24;
    // Stretches are in seconds of the day: one from 28800 to 61200 shades from hour 8 to hour 17.
    // The search above stops at weekday 6 at the latest, and if that has no stretch either,
    // nothing is shaded.
    for (const DayStretch& s : o.schedule.stretches(weekday))
      painter_.fillRect(QRectF(plot.left() + s.from / 3600.0 * hourWidth, plot.top(),
                               (s.to - s.from) / 3600.0 * hourWidth, plot.height()),
                        QColor(0xee, 0xee, 0xf6));
    for (int level = 0; level <= static_cast<int>(highest); level += 200) {
      const double ly = plot.bottom() - plot.height() * level / highest;
      painter_.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 0.5));
      painter_.drawLine(QPointF(plot.left(), ly), QPointF(plot.right(), ly));
      painter_.setPen(Qt::black);
      painter_.drawText(QRectF(area.left(), ly - 7, 36, 14), Qt::AlignRight | Qt::AlignVCenter, QString::number(level));
    }
    // Every hour gets its number, but one without records gets no bar. Drawn after the shading and
    // the grid lines, the bars cover both.
    for (int h = 0; h < 24; ++h) {
      const double x = plot.left() + h * hourWidth;
      if (count[static_cast<std::size_t>(h)]) {
        const double mean = sum[h] / static_cast<double>(count[h]);
        const double bh = plot.height() * mean / highest;
        painter_.fillRect(QRectF(x + 2, plot.bottom() - bh, hourWidth - 4, bh), QColor(0x44, 0x6e, 0xb0));
      }
      painter_.drawText(QRectF(x, plot.bottom() + 2, hourWidth, 14), Qt::AlignHCenter | Qt::AlignTop,
                        QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
    }
    // The painter has no brush set, so this draws just the frame and leaves the bars visible.
    painter_.drawRect(plot);
  }

  QPdfWriter& pdf_;
  const SurveyReport& report_;
  DateOrder dateOrder_;
  QPainter painter_;
  QRectF page_;
};

}  // namespace

int writeSurveyPdf(const SurveyReport& report, const std::vector<SurveyPlace>& places, DateOrder dateOrder,
                   const std::string& output) {
  // Text needs fonts, which need a GUI application; without a platform asked for,
  // it takes the one that needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps referring to argc and argv, so they are declared before it and outlive
  // it. The platform has to be in the environment by then, as the constructor reads it.
  int argc = 1;
  char name[] = "datalogger-cli";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);

  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bool drawn = false;
  {
    // The inner block ends the pages first and then the writer, both before the buffer they write
    // to is closed.
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kDpi);
    // The layout has no margins of its own because SurveyPages keeps kMargin free on each side.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    pdf.setTitle(QStringLiteral("Survey of the building"));
    pdf.setCreator(QStringLiteral("datalogger"));
    SurveyPages pages(pdf, report, dateOrder);
    if (pages.begin()) {
      pages.summary();
      for (const PlaceSurvey& p : report.result.places) {
        pages.newPage();
        // Matched by name, as the result's order need not be that of places. A place without a
        // match is passed as null, which place() allows for.
        const auto measured =
            std::find_if(places.begin(), places.end(), [&](const SurveyPlace& s) { return s.name == p.name; });
        pages.place(p, measured == places.end() ? nullptr : &*measured);
      }
      pages.newPage();
      pages.method();
      drawn = pages.end();
    }
  }
  buffer.close();
  // This reason stands when drawing failed; the file is then not written at all, because || stops
  // at the first test. When the writing fails, writeFileAtomically has why to put its own reason
  // in.
  std::string why = "the survey could not be drawn";
  if (!drawn ||
      !writeFileAtomically(output, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &why)) {
    std::fprintf(stderr, "datalogger-cli: cannot write %s: %s\n", output.c_str(), why.c_str());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace dl::cli
