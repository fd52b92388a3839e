#include "ui/chart/clock_axis_ticker.h"

#include <algorithm>
#include <cmath>

namespace dl {

namespace {
// Room beside each label, as a share of a date label's width.
constexpr double kLabelSpacing = 0.6;
}  // namespace

int ClockAxisTicker::room() const {
  if (!axis_ || !axis_->axisRect()) return tickCount();
  const int length = axis_->axisRect()->width();
  const int label = QFontMetrics(axis_->tickLabelFont()).horizontalAdvance(QStringLiteral("0000-00-00"));
  return std::max(2, static_cast<int>(length / (label * (1 + kLabelSpacing))));
}

double ClockAxisTicker::getTickStep(const QCPRange& range) {
  ticks_ = chooseClockTicks(range.lower, range.upper, room());
  return ticks_.step > 0 ? ticks_.step : 1;
}

int ClockAxisTicker::getSubTickCount(double) { return ticks_.subTicks; }

QVector<double> ClockAxisTicker::createTickVector(double, const QCPRange&) {
  return QVector<double>(ticks_.ticks.begin(), ticks_.ticks.end());
}

QString ClockAxisTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
  return QString::fromStdString(clockTickLabel(tick, ticks_, dateOrder_()));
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
