#include "views/widgets/clock_axis_ticker.h"

#include <algorithm>
#include <cmath>

#include "model/logger_clock.h"

namespace dl {
namespace {
constexpr double kSteps[] = {1,    2,    5,    10,    15,    30,    60,    120,    300,    600,     900,
                             1800, 3600, 7200, 10800, 21600, 43200, 86400, 172800, 604800, 1209600, 2592000};
}  // namespace

double ClockAxisTicker::getTickStep(const QCPRange& range) {
  span_ = range.size();
  const double wanted = span_ / (tickCount() + 1e-10);
  for (double s : kSteps) {
    if (s >= wanted) return step_ = s;
  }
  // Beyond a month: a whole number of 30-day steps.
  return step_ = std::ceil(wanted / 2592000.0) * 2592000.0;
}

int ClockAxisTicker::getSubTickCount(double tickStep) { return tickStep >= 3600 ? 3 : 4; }

QString ClockAxisTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
  if (tick < 0 || tick > 4294967295.0) return {};
  const ClockText t = formatClockValue(static_cast<uint32_t>(std::llround(tick)), dateOrder_());
  QString time = QString::fromLatin1(t.time);
  if (step_ >= 60 && std::fmod(step_, 60) == 0) time.chop(3);  // hh:mm
  if (step_ >= 86400) return QString::fromLatin1(t.date);
  if (span_ > 86400) return time + QLatin1Char('\n') + QString::fromLatin1(t.date);
  return time;
}

double RecordNumberTicker::getTickStep(const QCPRange& range) {
  // The readable steps include 2.5 (and fractions when zoomed in close): take the
  // whole number below, and never less than one record.
  return std::max(1.0, std::floor(QCPAxisTicker::getTickStep(range)));
}

int RecordNumberTicker::getSubTickCount(double tickStep) {
  const auto step = static_cast<long long>(std::llround(tickStep));
  int count = QCPAxisTicker::getSubTickCount(tickStep);
  while (count > 0 && step % (count + 1) != 0) --count;
  return count;
}

}  // namespace dl
