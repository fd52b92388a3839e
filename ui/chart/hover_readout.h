// The chart's hover readout: while the pointer is over the plot, a dashed vertical
// line at the record nearest to it and a small box beside the pointer with that
// record's date, time and the values of the channels shown. Both live on a buffered
// layer of their own, so a mouse move redraws that layer only, never the curves.
//
// The current recording's record is headed by its number in the table. Recordings
// drawn over it add their values at the same x position, each under its ID and the
// date and time of its record there; one that has no record there adds nothing.
// Where they make the box taller than the plot, they stand in columns side by side.
//
// When the view changes under a still pointer (keys, the wheel, a zoom, Back), the
// box follows to the record now under it.
//
// It watches the plot's events and never takes one, so clicks, the click readout and
// zooming work as before.
#pragma once

#include <qcustomplot.h>

#include <QObject>
#include <QPointer>
#include <string>
#include <vector>

#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl {

class HoverBoxItem;

// A recording drawn over the current one, as the readout reads it.
struct HoverOverlay {
  const Recording* recording = nullptr;  // the caller's, kept alive while set
  double shift = 0;                      // added to its x values where it is drawn
  std::vector<int> channels;             // its curves shown, in the order listed
  std::string name;                      // heads its lines: the logger ID
};

class HoverReadout : public QObject {
  Q_OBJECT

 public:
  // Attaches to the plot's default axes; goes with the plot.
  explicit HoverReadout(QCustomPlot& plot);
  ~HoverReadout() override;

  // What the readout reads from, told after each redraw. The recording is the
  // caller's and must outlive the readout (or be replaced); null shows nothing.
  void setRecording(const Recording* recording);
  // Whether the x axis holds clock values (else record numbers 1..n).
  void setTimeMode(bool timeMode);
  // The channels whose curves are shown, in the order the box lists them.
  void setChannels(std::vector<int> channels);
  void setDateOrder(DateOrder dateOrder);
  // The recordings drawn over it; none by default.
  void setOverlays(std::vector<HoverOverlay> overlays);

  // What is shown, for the window and the tests.
  bool isShown() const;
  int record() const { return shown_ ? record_ : -1; }  // counted from 0; -1 when hidden
  QCPLayer* layer() const { return layer_; }
  QCPItemStraightLine* line() const { return line_; }
  QCPItemText* box() const;
  // Columns the box's blocks stand in.
  int boxColumns() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // With redrawLayer false, a replot under way draws what changed.
  void showAt(const QPointF& pixel, bool redrawLayer = true);
  void hide();
  // After a setter: the readout follows the new data where the pointer still is.
  void refresh();
  void placeBox(const QPointF& pixel);

  QCustomPlot* plot_;  // whole while the items below are there
  QPointer<QCPLayer> layer_;
  QPointer<QCPItemStraightLine> line_;
  QPointer<HoverBoxItem> box_;

  const Recording* recording_ = nullptr;
  bool timeMode_ = true;
  std::vector<int> channels_;
  DateOrder dateOrder_ = DateOrder::MonthDayYear;
  std::vector<HoverOverlay> overlays_;

  bool shown_ = false;
  int record_ = -1;                  // the record the box's text was made for
  std::vector<int> overlayRecords_;  // and the overlays' records (-1 for none)
  bool textStale_ = true;
  QPointF pointer_;
};

}  // namespace dl
