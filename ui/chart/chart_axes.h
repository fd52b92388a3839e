// The chart's axes: temperature on the left, humidity on the right, and the gas
// and velocity scales as two further right axes kept in step with the right
// axis through the scaling's maps; their colours and labels; the x axis's ticks
// in clock time or record numbers; and the date label shown beside the x axis.
#pragma once

#include <qcustomplot.h>

#include <QObject>
#include <QString>
#include <functional>

#include "model/logger_clock.h"
#include "views/axis_scaling.h"
#include "views/panel_layout.h"

namespace dl {

class ClockAxisTicker;
class RecordNumberTicker;

class ChartAxes : public QObject {
  Q_OBJECT

 public:
  // Adds the gas and velocity axes to the plot and sets the ranges of start-up.
  explicit ChartAxes(QCustomPlot& plot);
  ~ChartAxes() override;

  // The maps the gas and velocity axes follow by (the caller's; null for none).
  void setScaling(const AxisScaling* scaling) { scaling_ = scaling; }
  void setDateOrder(std::function<DateOrder()> dateOrder) { dateOrder_ = std::move(dateOrder); }
  DateOrder dateOrder() const { return dateOrder_(); }

  QCPAxis* gas() const { return gas_; }
  QCPAxis* velocity() const { return velocity_; }

  // Whether x counts clock time (else record numbers); the ticks change only at
  // showTimeTicks.
  bool timeMode() const { return timeMode_; }
  void setTimeMode(bool timeMode) { timeMode_ = timeMode; }
  void showTimeTicks(bool timeMode);

  // Sets a range as the program does: the axes kept in step do not answer, and
  // quiet() tells the zoom history it is no step of the user's.
  void setRangeQuietly(QCPAxis* axis, AxisRange range);
  bool quiet() const { return quietDepth_ > 0; }

  // Keep the gas and velocity axes in step with the right axis: chartFollows
  // false moves the gas (velocity) axis after the right axis, true the other
  // way.
  void syncGasAxis(bool chartFollows);
  void syncVelocityAxis(bool chartFollows);

  // The axis colours of start-up.
  void colourAxes();
  // The right axis's name and labels and the velocity axis's colour; the left
  // axis's name. Nothing is redrawn.
  void applyPanelLayout(const PanelLayout& layout);
  void applyUnitLabels(const UnitLabels& labels);

  const QString& dateLabel() const { return dateLabel_; }
  // Sends the label when its text changes, or always when forced (after a
  // redraw, so that a label connected after the first text still gets it).
  void refreshDateLabel(bool force = false);

 signals:
  void dateLabelChanged(const QString& text);

 private:
  void reserveTickLabelRoom();
  void colourAxis(QCPAxis* axis, uint32_t rgb);
  void onRightAxisChanged();
  void onGasAxisChanged();
  void onVelocityAxisChanged();

  QCustomPlot& plot_;
  const AxisScaling* scaling_ = nullptr;
  std::function<DateOrder()> dateOrder_ = [] { return DateOrder::MonthDayYear; };
  QCPAxis* gas_ = nullptr;
  QCPAxis* velocity_ = nullptr;
  QSharedPointer<ClockAxisTicker> clockTicker_;
  QSharedPointer<RecordNumberTicker> numberTicker_;
  bool timeMode_ = true;
  int quietDepth_ = 0;  // >0 while the program sets axes
  QString dateLabel_;
};

}  // namespace dl
