// The chart: one curve per switched-on channel against the temperature (left) and
// humidity (right) axes, the gas and velocity scales as two further right axes kept
// in step with the right axis, error markers, curve labels, the zoom styles with
// their Back and Forward, the chart's keys and the click-armed cursor readout; and
// further recordings drawn over the current one to compare runs (see
// chart_overlays.h), which only the hover readout reads.
#pragma once

#include <qcustomplot.h>

#include <QElapsedTimer>
#include <array>
#include <functional>
#include <vector>

#include "model/recording.h"
#include "views/axis_scaling.h"
#include "views/panel_layout.h"
#include "views/chart_curve.h"
#include "views/chart_overlays.h"
#include "views/zoom_history.h"

namespace dl {

class ClockAxisTicker;
class RecordNumberTicker;

class ChartView : public QCustomPlot {
  Q_OBJECT

 public:
  ChartView(QWidget* parent = nullptr);
  ~ChartView() override;

  // What the chart draws from; set once before the first drawing. The recording and
  // the scaling are the caller's and must outlive the chart (or be replaced).
  void bind(const Recording& recording, const AxisScaling& scaling, std::function<int()> dateOrder);
  // The recording drawn from now on; nothing is redrawn until told.
  void setRecording(const Recording& recording) { recording_ = &recording; }
  // Recordings drawn over the current one (the caller's, kept alive or replaced);
  // null for none. Nothing is redrawn until told.
  void setOverlays(const ChartOverlays* overlays) { overlays_ = overlays; }
  const ChartOverlays* overlays() const { return overlays_; }

  // Redraws the curves of the switched-on channels. With rescale, first sets the x
  // range and every y range from the last computed scaling, and starts the zoom
  // history afresh. A single record is drawn as one point in the middle.
  void redrawCurves(bool rescale, bool timeMode, const ChannelSwitches& on);
  // Puts the axes back to the full view of the last drawing, without redrawing:
  // a step of the zoom history.
  void fullView();
  // The x range of the full view: the current recording's, widened to take in the
  // overlays shown (as they are shifted).
  AxisRange fullXRange() const;

  // Zoom history: every change of the visible ranges by a zoom, the wheel, a drag,
  // Full view or a typed range is a step (a burst of wheel steps or one drag is one
  // step). It starts afresh with each full redraw and each x-axis switch.
  void back();
  void forward();
  bool canGoBack() const { return history_.canGoBack(); }
  bool canGoForward() const { return history_.canGoForward(); }

  // Keep the gas and velocity axes in step with the right axis: chartFollows false
  // moves the gas (velocity) axis after the chart's right axis, true the other way.
  void syncGasAxis(bool chartFollows);
  void syncVelocityAxis(bool chartFollows);

  // The x-axis switch: converts the visible x range to the other mode and redraws
  // the curves without rescaling. False when the conversion gives an empty range.
  bool switchXAxisMode(bool toTime, const ChannelSwitches& on);

  // The axis colours of start-up.
  void colourAxes();
  // Layout and unit labels.
  void applyPanelLayout(const PanelLayout& layout);
  void applyUnitLabels(const UnitLabels& labels);

  // Zoom styles: 0 rectangle, 1 rectangle along x only, 2 rectangle along y only,
  // 3 drag to pan with the wheel zooming about the pointer.
  void setZoomStyle(int style);
  int zoomStyle() const { return zoomStyle_; }

  // Cursor readout. A click on the chart puts the cursor on the nearest plotted
  // point and arms the readout for the next three timer ticks.
  void cursorReadoutRefresh(bool readoutSwitchOn, bool chartActive);
  void placeCursorAt(const QPointF& pixel);
  // The rubber band of a zoom being dragged, in pixels (empty when none).
  QRect zoomBand() const;
  // Timer ticks the readout is still armed for.
  int readoutTicksLeft() const { return readoutTicks_; }

  // What is drawn, for the window and the tests.
  QCPAxis* gasAxis() const { return gasAxis_; }
  QCPAxis* velocityAxis() const { return velocityAxis_; }
  QCPGraph* curve(int channel) const { return curves_[channel]; }
  QCPGraph* markers(int channel) const { return markerGraphs_[channel]; }
  QCPItemText* curveLabel(int channel) const { return labels_[channel]; }
  // A channel's curve of overlay `overlay` (its index in the overlays); null when
  // that overlay or channel was not drawn at the last redraw.
  QCPGraph* overlayCurve(int overlay, int channel) const;
  // What was added to the x values of an overlay's curves at the last redraw.
  double overlayShift(int overlay) const;
  QCPItemTracer* cursor() const { return cursor_; }
  QCPItemText* readout() const { return readout_; }
  bool timeMode() const { return timeMode_; }
  const QString& axisDateLabel() const { return axisDateLabel_; }
  // Pixel position of a curve's point, for clicks in the tests.
  QPointF pointPixel(int channel, int index) const;

  // Marks a record (counted from 0) with a vertical line, panning the x axis to it
  // when it is out of view; -1 (or a record not held) takes the mark away.
  void markRecord(int record);
  QCPItemStraightLine* recordMark() const { return recordMark_; }

 signals:
  void axisDateLabelChanged(const QString& text);
  // A double click on an axis: the window offers to type its range.
  void axisRangeEditRequested(QCPAxis* axis);
  // Whether Back and Forward can go anywhere; sent when either changes.
  void zoomHistoryChanged(bool canGoBack, bool canGoForward);
  // A click put the cursor on a point of this record (counted from 0).
  void recordClicked(int record);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // With the keyboard's focus the chart is framed in the highlight colour, as the
  // other controls show theirs.
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void drawChannel(int channel);
  void drawOverlays(const ChannelSwitches& on);
  void drawOverlayChannel(int overlay, int channel, double shift);
  void clearPlots();
  void removeReadout();
  // Sends the label when its text changes, or always when forced (after a redraw,
  // so that a label connected after the first text still gets it).
  void refreshAxisDateLabel(bool force = false);
  ChartViewRanges currentView() const;
  void showView(const ChartViewRanges& view);
  // Records the visible ranges as a history step (see ZoomHistory::record).
  void noteViewChange(int gesture);
  void restartHistory();
  void reportHistory();
  void zoomAboutCentre(double factor);
  void panBy(Qt::Orientation orientation, double fraction);
  // Pulls the x range back to the data's ends where a pan from `from` went past them.
  void keepPanWithinData(const QCPRange& from);
  void reserveTickLabelRoom();
  void setTimeTicker(bool timeMode);
  void setRangeQuietly(QCPAxis* axis, AxisRange r);
  QCPAxis* extraAxisAt(const QPointF& pos) const;
  void onRightAxisChanged();
  void onGasAxisChanged();
  void onVelocityAxisChanged();
  void colourAxis(QCPAxis* axis, uint32_t rgb);

  const Recording* recording_ = nullptr;
  const AxisScaling* scaling_ = nullptr;
  const ChartOverlays* overlays_ = nullptr;
  std::function<int()> dateOrder_ = [] { return 0; };

  // The graph each channel was last drawn as (null when not drawn since the last
  // redraw); the cursor readout finds its channel by it.
  std::array<QCPGraph*, kChannelCount> curves_{};

  QCPAxis* gasAxis_ = nullptr;
  QCPAxis* velocityAxis_ = nullptr;
  QCPLayer* cursorLayer_ = nullptr;
  QCPItemTracer* cursor_ = nullptr;
  QCPItemStraightLine* recordMark_ = nullptr;  // made at the first markRecord
  QCPItemText* readout_ = nullptr;             // null when no readout is shown
  int readoutTicks_ = 0;
  QCPGraph* cursorGraph_ = nullptr;
  int cursorIndex_ = -1;

  std::array<QCPGraph*, kChannelCount> markerGraphs_{};
  std::array<QCPItemText*, kChannelCount> labels_{};
  // Per overlay, the graph of each channel drawn and the shift it was drawn with.
  std::vector<std::array<QCPGraph*, kChannelCount>> overlayCurves_;
  std::vector<double> overlayShifts_;
  // Record of each point where a curve's x values were not in order (else empty).
  std::array<std::vector<int>, kChannelCount> pointRecord_;
  ChannelCurve scratch_;

  QSharedPointer<ClockAxisTicker> clockTicker_;
  QSharedPointer<RecordNumberTicker> numberTicker_;
  bool timeMode_ = true;
  int zoomStyle_ = 0;
  int syncDepth_ = 0;   // >0 while axes are being set by the program
  int inputDepth_ = 0;  // >0 while a mouse or key event changes the axes

  ZoomHistory history_;
  bool reportedBack_ = false, reportedForward_ = false;
  int lastGesture_ = 0;  // gestures are numbered, so that one gesture is one step
  int dragGesture_ = 0;
  int wheelGesture_ = 0;
  int keyGesture_ = 0;
  QElapsedTimer wheelClock_;  // since the last wheel step
  QString axisDateLabel_;

  QPoint pressPos_;
  QCPAxis* draggedAxis_ = nullptr;
  double dragStartCoord_ = 0;
  QCPRange dragStartRange_;
  QCPRange pressXRange_;
};

}  // namespace dl
