// X-axis ticks and labels for logger clock values (seconds since 2000-01-01, local
// time): steps of whole seconds, minutes, hours or days, labelled with the time of
// day and, when the axis spans more than a day, the date. Record numbers get ticks
// on whole numbers only.
#pragma once

#include <qcustomplot.h>

#include <functional>

namespace dl {

class ClockAxisTicker : public QCPAxisTicker {
 public:
  explicit ClockAxisTicker(std::function<int()> dateOrder) : dateOrder_(std::move(dateOrder)) {}

 protected:
  double getTickStep(const QCPRange& range) override;
  int getSubTickCount(double tickStep) override;
  QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

 private:
  std::function<int()> dateOrder_;
  double step_ = 1;
  double span_ = 0;
};

// Ticks for record numbers: steps of whole records, so that no tick falls between
// two records, and sub-ticks only on whole records too.
class RecordNumberTicker : public QCPAxisTicker {
 public:
  RecordNumberTicker() { setTickStepStrategy(tssReadability); }

 protected:
  double getTickStep(const QCPRange& range) override;
  int getSubTickCount(double tickStep) override;
};

}  // namespace dl
