// The chart: the current recording's curves against the temperature (left) and
// humidity (right) axes, with the gas and velocity scales kept in step with the
// right axis (chart_axes.h, chart_curves.h); further recordings drawn over it
// to compare runs, which only the hover readout reads (overlay_curves.h); the
// zoom styles, gestures, keys and zoom history (chart_interaction.h); the click
// readout (click_readout.h) and the record mark (record_mark.h). This class
// owns those parts and keeps them in step through a redraw.
#pragma once

#include <qcustomplot.h>

#include <functional>
#include <memory>

#include "model/logger_clock.h"
#include "model/recording.h"
#include "views/chart_overlays.h"
#include "views/axis_scaling.h"
#include "views/panel_layout.h"
#include "views/zoom_style.h"

namespace dl {

class ChartAxes;
class ChartCurves;
class ChartInteraction;
class ClickReadout;
class OverlayCurves;
class RecordMark;

class ChartView : public QCustomPlot {
  Q_OBJECT

 public:
  ChartView(QWidget* parent = nullptr);
  ~ChartView() override;

  // What the chart draws from; set once before the first drawing. The recording
  // and the scaling are the caller's and must outlive the chart (or be
  // replaced).
  void bind(const Recording& recording, const AxisScaling& scaling, std::function<DateOrder()> dateOrder);
  // The recording drawn from now on; nothing is redrawn until told.
  void setRecording(const Recording& recording) { recording_ = &recording; }
  // Recordings drawn over the current one (the caller's, kept alive or
  // replaced); null for none. Nothing is redrawn until told.
  void setOverlays(const ChartOverlays* overlays);
  const ChartOverlays* overlays() const;

  // Redraws the curves of the switched-on channels. With rescale, first sets
  // the x range and every y range from the last computed scaling, and starts
  // the zoom history afresh. A single record is drawn as one point in the
  // middle.
  void redrawCurves(bool rescale, bool timeMode, const ChannelSwitches& on);
  // Puts the axes back to the full view of the last drawing, without redrawing:
  // a step of the zoom history.
  void fullView();
  // The x range of the full view: the current recording's, widened to take in
  // the overlays shown (as they are shifted).
  AxisRange fullXRange() const;

  // Zoom history (see chart_interaction.h). It starts afresh with each full
  // redraw and each x-axis switch.
  void back();
  void forward();
  bool canGoBack() const;
  bool canGoForward() const;

  // Keep the gas and velocity axes in step with the right axis: chartFollows
  // false moves the gas (velocity) axis after the chart's right axis, true the
  // other way.
  void syncGasAxis(bool chartFollows);
  void syncVelocityAxis(bool chartFollows);

  // The x-axis switch: converts the visible x range to the other mode and
  // redraws the curves without rescaling. False when the conversion gives an
  // empty range.
  bool switchXAxisMode(bool toTime, const ChannelSwitches& on);

  // The axis colours of start-up.
  void colourAxes();
  // Layout and unit labels.
  void applyPanelLayout(const PanelLayout& layout);
  void applyUnitLabels(const UnitLabels& labels);

  void setZoomStyle(ZoomStyle style);
  ZoomStyle zoomStyle() const;

  // Cursor readout. A click on the chart puts the cursor on the nearest plotted
  // point and arms the readout for the next three timer ticks.
  void cursorReadoutRefresh(bool readoutSwitchOn, bool chartActive);
  void placeCursorAt(const QPointF& pixel);
  // The rubber band of a zoom being dragged, in pixels (empty when none).
  QRect zoomBand() const;
  // Timer ticks the readout is still armed for.
  int readoutTicksLeft() const;

  // What is drawn, for the window and the tests.
  QCPAxis* gasAxis() const;
  QCPAxis* velocityAxis() const;
  QCPGraph* curve(int channel) const;
  QCPGraph* markers(int channel) const;
  QCPItemText* curveLabel(int channel) const;
  // A channel's curve of overlay `overlay` (its index in the overlays); null
  // when that overlay or channel was not drawn at the last redraw.
  QCPGraph* overlayCurve(int overlay, int channel) const;
  // What was added to the x values of an overlay's curves at the last redraw.
  double overlayShift(int overlay) const;
  QCPItemTracer* cursor() const;
  QCPItemText* readout() const;
  bool timeMode() const;
  const QString& axisDateLabel() const;
  // Pixel position of a curve's point, for clicks in the tests.
  QPointF pointPixel(int channel, int index) const;

  // Marks a record (counted from 0) with a vertical line, panning the x axis to
  // it when it is out of view; -1 (or a record not held) takes the mark away.
  void markRecord(int record);
  QCPItemStraightLine* recordMark() const;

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
  // With the keyboard's focus the chart is framed in the highlight colour, as
  // the other controls show theirs.
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Sets the x range and every y range from the scaling, quietly.
  void showFullRanges(bool gasAndVelocity);

  const Recording* recording_ = nullptr;
  const AxisScaling* scaling_ = nullptr;

  std::unique_ptr<ChartAxes> axes_;
  std::unique_ptr<ChartCurves> curves_;
  std::unique_ptr<OverlayCurves> overlayCurves_;
  std::unique_ptr<ClickReadout> readout_;
  std::unique_ptr<RecordMark> mark_;
  std::unique_ptr<ChartInteraction> interaction_;
};

}  // namespace dl
