/*
 * Works out the texts and tables of a report before any drawing, so that the same content can be
 * laid out more than once. reportContent() clips the requested range first and hands that one
 * range to the statistics, limits, guidelines and daily figures, so they describe the same
 * records. The decay fit is the exception and has a range of its own. Later steps use earlier
 * ones: the limits table needs the evaluated limits, and the daily flag decides both the daily
 * figures and a paragraph of the method text.
 */
#include "report/report_content.h"

#include <QDate>
#include <algorithm>

#include "analysis/clock_days.h"
#include "analysis/shown_values.h"
#include "analysis/statistics.h"
#include "analysis/trailing_means.h"
#include "analysis/value_text.h"
#include "datalogger_version.h"
#include "model/model_name.h"
#include "views/file_description.h"

namespace dl {
namespace {

// A report of more than this span gets the daily table, chart and heat maps.
constexpr int32_t kDailyFromSeconds = 2 * kSecondsPerDay;

QString clockText(LoggerClock clock, DateOrder dateOrder) {
  const ClockText t = formatClockValue(clock, dateOrder);
  return QStringLiteral("%1 %2").arg(QLatin1String(t.date), QLatin1String(t.time));
}

RecordRange clipped(const Recording& recording, RecordRange range) {
  // A range wholly outside the recording comes out with first above last. The clock must not be
  // read for such a range, which is why callers test empty() first.
  range.first = std::max(range.first, 0);
  range.last = std::min(range.last, recording.size() - 1);
  return range;
}

std::string intervalText(int32_t seconds) {
  // The largest unit that divides evenly is used: 7200 gives "2 h", 5400 gives "90 min" and 90
  // gives "90 s". Zero divides evenly by everything, so the test for a positive value sends it on
  // to "0 s".
  if (seconds > 0 && seconds % 3600 == 0) return std::to_string(seconds / 3600) + " h";
  if (seconds > 0 && seconds % 60 == 0) return std::to_string(seconds / 60) + " min";
  return std::to_string(seconds) + " s";
}

// Today in the date order, as the logger's dates are written.
std::string todayText(DateOrder dateOrder) {
  const QDate d = QDate::currentDate();
  const uint32_t day = dayNumber(d.year(), d.month(), d.day());
  // Dates before 2000, or those for which dayNumber gives 0, are written in ISO form instead of in
  // the requested order.
  if (d.year() < 2000 || day == 0) return d.toString(Qt::ISODate).toStdString();
  // Day numbers count from 1 and the clock from 0, so day 1 becomes clock value 0.
  return formatClockValue((day - 1) * 86400u, dateOrder).date;
}

TextTable factsTable(const Recording& recording, RecordRange range, const ReportRequest& request) {
  const LoggerDescription& d = recording.description();
  TextTable t;
  // Header and row are built side by side, and the optional site goes into both at the same place.
  // A column added to one needs its cell in the other, in both branches below.
  t.header = {"Logger ID", "Model"};
  std::vector<std::string> row{d.id, modelDisplayName(d.model)};
  if (!request.site.empty()) {
    t.header.push_back("Site");
    row.push_back(request.site);
  }
  t.header.insert(t.header.end(), {"Interval", "From", "To", "Span", "Records"});
  row.push_back(intervalText(d.sampleInterval));
  if (range.empty()) {
    row.insert(row.end(), {"-", "-", "-", "0"});
  } else {
    row.push_back(clockText(recording.clock(range.first), request.dateOrder).toStdString());
    row.push_back(clockText(recording.clock(range.last), request.dateOrder).toStdString());
    // The difference is taken in 64 bits, so a 32-bit clock can neither overflow nor wrap in it.
    row.push_back(durationText(static_cast<int64_t>(recording.clock(range.last)) - recording.clock(range.first)));
    row.push_back(std::to_string(range.count()));
  }
  t.rows.push_back(std::move(row));
  return t;
}

TextTable decayTable(const Recording& recording, const DecayRequest& decay, DateOrder dateOrder) {
  TextTable t;
  t.header = {"From", "To", "Outdoor CO2", "Points fitted", "Air changes per hour", "R²"};
  // This range is clipped to the recording and not to the report's range, so the fit may cover
  // records the report leaves out.
  const RecordRange range = clipped(recording, decay.range);
  std::string why;
  const std::optional<DecayFit> fit = fitCo2Decay(recording, range, decay.outdoorPpm, &why);
  std::vector<std::string> row{range.empty() ? "-" : clockText(recording.clock(range.first), dateOrder).toStdString(),
                               range.empty() ? "-" : clockText(recording.clock(range.last), dateOrder).toStdString(),
                               fixedNumberText(decay.outdoorPpm, 0) + " ppm"};
  if (fit) {
    row.push_back(std::to_string(fit->points));
    // A fit that shows no decay still gives its point count and R², so the reader can see what the
    // verdict rests on.
    row.push_back(fitShowsDecay(*fit) ? fixedNumberText(fit->airChangesPerHour, 2) : "no decay");
    row.push_back(fixedNumberText(fit->r2, 3));
  } else {
    // The reason for a failed fit stands in the air changes column, where the reader looks for the
    // result.
    row.insert(row.end(), {"-", why.empty() ? "-" : why, "-"});
  }
  t.rows.push_back(std::move(row));
  return t;
}

// The paragraphs follow the contents of the report: those on limits, CO, decay and days appear
// under the conditions that fill the matching tables. A condition changed in reportContent() has
// to change here too.
QStringList methodText(const Recording& recording, RecordRange range, const ReportRequest& request, bool daily) {
  QStringList m;
  m << QStringLiteral(
           "Statistics are worked out over the measurements only: error readings are counted apart (the Errors column) "
           "and left out of every minimum, maximum, mean and deviation. Temperatures are in %1, as the logger records "
           "them.")
           .arg(QString::fromStdString(unitTextForPeople(recording, AirTemp)));
  m << QStringLiteral(
           "The mean kinetic temperature (MKT) is given for the air temperature only, with an activation energy over "
           "the gas constant of ΔH/R = %1 K.")
           .arg(kMktActivationKelvin, 0, 'f', 0);
  if (!request.limits.empty())
    m << QStringLiteral(
        "A limit counts the records strictly beyond its value: a reading equal to the limit is within it. The time "
        "beyond a limit is the number of those records times the sample interval; an error reading ends an "
        "excursion.");
  if (channelAnalysable(recording.model(), CarbonMonoxide)) {
    QStringList values;
    for (const AveragingGuideline& g : carbonMonoxideGuidelines()) {
      const int32_t s = g.windowSeconds;
      // Whole hours are written as hours, other windows as minutes: 28800 s gives "8 h" and 900 s
      // gives "15 min".
      const QString window =
          s % 3600 == 0 ? QStringLiteral("%1 h").arg(s / 3600) : QStringLiteral("%1 min").arg(s / 60);
      values << QStringLiteral("%1 ppm over %2").arg(g.value, 0, 'f', 0).arg(window);
    }
    m << QStringLiteral(
             "The CO guideline values and their averaging windows are those of the WHO guidelines for indoor air "
             "quality (selected pollutants, 2010): %1. For each window the highest mean over that window of "
             "consecutive measurements is compared with its value.")
             .arg(values.join(QStringLiteral(", ")));
  }
  if (request.decay) {
    const RecordRange r = clipped(recording, request.decay->range);
    // The first arg() fills %1, and the one with two texts then fills %2 and %3 together, so the
    // order of the calls matters.
    m << QStringLiteral(
             "The CO2 decay is a least-squares fit of ln(CO2 - outdoor level) against time over the CO2 "
             "measurements above the outdoor level of %1 ppm from %2 to %3; the air changes per hour are the "
             "fitted slope's fall per hour.")
             .arg(request.decay->outdoorPpm, 0, 'f', 0)
             .arg(r.empty() ? QStringLiteral("-") : clockText(recording.clock(r.first), request.dateOrder),
                  r.empty() ? QStringLiteral("-") : clockText(recording.clock(r.last), request.dateOrder));
  }
  if (daily)
    m << QStringLiteral(
        "Days run from midnight to midnight of the logger's clock. The heat maps show the mean of each hour's "
        "measurements; an hour with error readings only is grey, one without records hatched.");
  (void)range;
  return m;
}

}  // namespace

std::string defaultReportTitle(const Recording& recording) {
  const LoggerDescription& d = recording.description();
  return "Logger " + d.id + ", model " + modelDisplayName(d.model);
}

QString coverageLine(const Recording& recording, RecordRange range, DateOrder dateOrder) {
  // Clipping here lets a caller pass a range straight from a request; a range already clipped
  // comes through unchanged.
  range = clipped(recording, range);
  if (range.empty()) return QStringLiteral("No records");
  // Records are counted from 0 inside and from 1 for the reader: indexes 10 to 19 of 97 read
  // "Records 11 to 20 of 97".
  return QStringLiteral("Records %1 to %2 of %3, %4 to %5")
      .arg(range.first + 1)
      .arg(range.last + 1)
      .arg(recording.size())
      .arg(clockText(recording.clock(range.first), dateOrder), clockText(recording.clock(range.last), dateOrder));
}

ReportContent reportContent(const Recording& recording, const ReportRequest& request) {
  const RecordRange range = clipped(recording, request.range);
  ReportContent c;
  c.title = QString::fromStdString(request.title.empty() ? defaultReportTitle(recording) : request.title);
  c.site = QString::fromStdString(request.site);
  c.note = QString::fromStdString(request.note);
  c.facts = factsTable(recording, range, request);
  c.description = QString::fromStdString(fileDescriptionText(recording, request.dateOrder)).split(QLatin1Char('\n'));
  c.coverage = coverageLine(recording, range, request.dateOrder);
  c.statistics = statisticsTable(recording, computeStatistics(recording, range), request.dateOrder);
  // The results keep the order of the requested limits, one for each. They are kept in the content
  // because the chart draws its limits from them as well.
  for (const Limit& limit : request.limits) c.limitResults.push_back(evaluateLimit(recording, range, limit));
  c.limits = limitsTable(recording, c.limitResults);
  std::vector<TrailingMeanResult> means;
  // Without CO the list of means stays empty, and the guidelines table is still made from it.
  if (channelAnalysable(recording.model(), CarbonMonoxide)) {
    for (const AveragingGuideline& g : carbonMonoxideGuidelines())
      means.push_back(highestTrailingMean(recording, range, g));
  }
  c.guidelines = guidelinesTable(recording, means, request.dateOrder);
  if (request.decay) c.decay = decayTable(recording, *request.decay, request.dateOrder);
  // The test for an empty range must come first, since the clocks are read at its ends. The
  // comparison is strict, so a span of exactly two days gets no daily part.
  c.daily = !range.empty() &&
            static_cast<int64_t>(recording.clock(range.last)) - recording.clock(range.first) > kDailyFromSeconds;
  if (c.daily) {
    c.days = dailySummaries(recording, range, request.limits);
    c.dailyTable = dailyTable(recording, c.days, request.dateOrder);
  }
  c.method = methodText(recording, range, request, c.daily);
  c.footer =
      QStringLiteral("datalogger %1, report of %2")
          .arg(QStringLiteral(DATALOGGER_VERSION),
               QString::fromStdString(request.reportDate.empty() ? todayText(request.dateOrder) : request.reportDate));
  // A given report date goes into the footer as it was written; only a missing one is replaced by
  // today's date.
  return c;
}

}  // namespace dl
