// X-axis ticks and labels for logger clock values (seconds since 2000-01-01, local
// time): as many as the axis has room for, in steps that suit the span (see
// views/clock_ticks.h), labelled with the time of day and, when the axis spans more
// than a day, the date. Record numbers get ticks on whole numbers only.
#pragma once

#include <qcustomplot.h>

#include <functional>

#include "model/logger_clock.h"
#include "views/clock_ticks.h"

namespace dl {

class ClockAxisTicker : public QCPAxisTicker {
 public:
  // The axis gives the room: its length against the width of a date label.
  ClockAxisTicker(std::function<DateOrder()> dateOrder, const QCPAxis* axis)
      : dateOrder_(std::move(dateOrder)), axis_(axis) {}

  // The most ticks the axis has room for.
  int room() const;

 protected:
  double getTickStep(const QCPRange& range) override;
  int getSubTickCount(double tickStep) override;
  QVector<double> createTickVector(double tickStep, const QCPRange& range) override;
  QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

 private:
  std::function<DateOrder()> dateOrder_;
  const QCPAxis* axis_;
  ClockTicks ticks_;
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
