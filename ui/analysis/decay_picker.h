// The decay mode's drag: while active, a drag with the left button across the
// chart's plot picks a stretch of time (shown as a band as it is dragged) in place
// of the chart's own zoom or pan; the wheel, the axes and everything else stay
// the chart's. Inactive, the chart has its drags back.
#pragma once

#include <QObject>
#include <QPoint>

namespace dl {

class ChartView;
class DecayDrawing;

class DecayPicker : public QObject {
  Q_OBJECT

 public:
  DecayPicker(ChartView& chart, DecayDrawing& drawing, QObject* parent = nullptr);

  void setActive(bool active);
  bool active() const { return active_; }

 signals:
  // A drag ended: the x values at its two ends, lower first.
  void picked(double lower, double upper);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ChartView& chart_;
  DecayDrawing& drawing_;
  bool active_ = false;
  bool dragging_ = false;
  QPoint pressPos_;
  double pressX_ = 0;
};

}  // namespace dl
