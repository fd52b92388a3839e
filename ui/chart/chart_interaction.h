// How the user moves the chart's view: the zoom style (the band, the drag, the
// wheel), dragging and wheeling a single axis, the keys (+ and - zoom about the
// centre, the arrows pan, Alt+Left/Backspace and Alt+Right walk the history),
// the pan stopping at the ends of the data, and the zoom history with its Back
// and Forward: every change of the visible ranges by a zoom, the wheel, a drag,
// Full view or a typed range is a step (a burst of wheel steps or one drag is
// one step).
#pragma once

#include <qcustomplot.h>

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <optional>

#include "views/zoom_history.h"
#include "views/axis_scaling.h"
#include "views/gesture_steps.h"
#include "views/zoom_style.h"

namespace dl {

class ChartAxes;

class ChartInteraction : public QObject {
  Q_OBJECT

 public:
  // `dataXRange` gives the x range a pan stops at (the full view's; nothing
  // when there is no recording, and the pan is free).
  ChartInteraction(QCustomPlot& plot, ChartAxes& axes, std::function<std::optional<AxisRange>()> dataXRange);

  void setZoomStyle(ZoomStyle style);
  ZoomStyle zoomStyle() const { return style_; }
  // The rubber band of a zoom being dragged, in pixels (empty when none).
  QRect zoomBand() const;

  void back();
  void forward();
  bool canGoBack() const { return history_.canGoBack(); }
  bool canGoForward() const { return history_.canGoForward(); }
  // The visible ranges changed by the program (Full view): a step of its own.
  void noteViewChange() { recordStep(0); }
  // Forgets every step: the view shown now is where Back ends.
  void restartHistory();

  // The chart's events; `plotsOwn` is the plot's own handling of the event, run
  // where the chart leaves the event to it.
  using PlotsOwn = std::function<void()>;
  void mousePress(QMouseEvent* event, const PlotsOwn& plotsOwn);
  void mouseMove(QMouseEvent* event, const PlotsOwn& plotsOwn);
  void mouseRelease(QMouseEvent* event, const PlotsOwn& plotsOwn);
  void mouseDoubleClick(QMouseEvent* event, const PlotsOwn& plotsOwn);
  void wheel(QWheelEvent* event, const PlotsOwn& plotsOwn);
  void keyPress(QKeyEvent* event, const PlotsOwn& plotsOwn);

 signals:
  // Whether Back and Forward can go anywhere; sent when either changes.
  void zoomHistoryChanged(bool canGoBack, bool canGoForward);
  // A double click on an axis: the window offers to type its range.
  void axisRangeEditRequested(QCPAxis* axis);
  // A double click inside the plot.
  void fullViewRequested();
  // A press or release of the left button (the click readout is armed afresh).
  void leftButton();
  // A click (a press and release that barely moved) inside the plot, sent
  // before the release's leftButton.
  void clicked(const QPointF& pixel);

 private:
  ChartViewRanges currentView() const;
  void showView(const ChartViewRanges& view);
  // Records the visible ranges as a history step (see ZoomHistory::record).
  void recordStep(int gesture);
  void reportHistory();
  void zoomAboutCentre(double factor);
  void panBy(Qt::Orientation orientation, double fraction);
  // Pulls the x range back to the data's ends where a pan from `from` went past
  // them.
  void keepPanWithinData(const QCPRange& from);
  QCPAxis* axisAt(const QPointF& pos) const;

  QCustomPlot& plot_;
  ChartAxes& axes_;
  std::function<std::optional<AxisRange>()> dataXRange_;
  ZoomStyle style_ = ZoomStyle::Rectangle;
  int inputDepth_ = 0;  // >0 while a mouse or key event changes the axes

  ZoomHistory history_;
  bool reportedBack_ = false, reportedForward_ = false;
  GestureSteps gestures_;
  QElapsedTimer clock_;  // the wheel's steps are timed by it

  QPoint pressPos_;
  QCPRange pressXRange_;
  QCPAxis* draggedAxis_ = nullptr;  // an axis dragged alone
  QCPRange dragStartRange_;
};

}  // namespace dl
