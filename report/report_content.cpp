#include "report/report_content.h"

#include <algorithm>

#include "analysis/shown_values.h"
#include "analysis/statistics.h"
#include "analysis/trailing_means.h"
#include "model/model_name.h"
#include "views/file_description.h"

namespace dl {
namespace {

QString clockText(LoggerClock clock, int dateOrder) {
  const ClockText t = formatClockValue(clock, dateOrder);
  return QStringLiteral("%1 %2").arg(QLatin1String(t.date), QLatin1String(t.time));
}

RecordRange clipped(const Recording& recording, RecordRange range) {
  range.first = std::max(range.first, 0);
  range.last = std::min(range.last, recording.size() - 1);
  return range;
}

}  // namespace

std::string defaultReportTitle(const Recording& recording) {
  const LoggerDescription& d = recording.description();
  return "Logger " + d.id + ", model " + modelDisplayName(d.model);
}

QString coverageLine(const Recording& recording, RecordRange range, int dateOrder) {
  range = clipped(recording, range);
  if (range.empty()) return QStringLiteral("No records");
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
  c.description = QString::fromStdString(fileDescriptionText(recording, request.dateOrder)).split(QLatin1Char('\n'));
  c.coverage = coverageLine(recording, range, request.dateOrder);
  c.statistics = statisticsTable(recording, computeStatistics(recording, range), request.dateOrder);
  for (const Limit& limit : request.limits) c.limitResults.push_back(evaluateLimit(recording, range, limit));
  c.limits = limitsTable(recording, c.limitResults);
  std::vector<TrailingMeanResult> means;
  if (channelAnalysable(recording.model(), CarbonMonoxide)) {
    for (const AveragingGuideline& g : carbonMonoxideGuidelines())
      means.push_back(highestTrailingMean(recording, range, g));
  }
  c.guidelines = guidelinesTable(recording, means, request.dateOrder);
  return c;
}

}  // namespace dl
