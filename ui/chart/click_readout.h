// The chart's click readout: a click puts a crosshair cursor on the nearest
// point of the current recording's curves and arms the readout for the next
// three timer ticks; while armed, each tick writes the point's channel, record,
// date and time and reading beside the cursor (or takes cursor and text away
// when the readout switch is off or the chart is not the active control). Drawn
// on the cursor layer.
#pragma once

#include <qcustomplot.h>

#include <optional>

#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl {

class ChartCurves;

class ClickReadout {
 public:
  static constexpr int kArmedTicks = 3;

  ClickReadout(QCustomPlot& plot, QCPLayer* layer);

  // A press or release of the left button arms the readout afresh.
  void arm() { ticks_ = kArmedTicks; }
  int ticksLeft() const { return ticks_; }

  // Puts the cursor on the nearest point of the curves near `pixel`: that
  // point's record, or nothing when no point is near (the cursor stays).
  std::optional<int> placeAt(const QPointF& pixel, const ChartCurves& curves);
  // One timer tick.
  void refresh(bool readoutSwitchOn, bool chartActive, const Recording* recording, const ChartCurves& curves,
               DateOrder dateOrder);
  // Takes the text away and the cursor off its point, before the curves are
  // cleared.
  void clear();

  QCPItemTracer* cursor() const { return cursor_; }
  QCPItemText* text() const { return text_; }  // null when no readout is shown

 private:
  void removeText();

  QCustomPlot& plot_;
  QCPLayer* layer_;
  QCPItemTracer* cursor_ = nullptr;
  QCPItemText* text_ = nullptr;
  int ticks_ = 0;
  QCPGraph* graph_ = nullptr;  // the cursor's curve
  int record_ = -1;
};

}  // namespace dl
