// Recordings laid over the current one on the chart, to compare runs. Each keeps
// the line style its curves are drawn in (the channels keep their colours) and
// whether it is shown; "align starts" shifts them all to begin where the current
// recording begins. Plain C++: the program keeps the list, the chart and the hover
// readout draw from it. The table, the click readout and the description stay
// with the current recording.
#pragma once

#include <string>
#include <vector>

#include "model/logger_clock.h"
#include "model/recording.h"

namespace dl {

// Line styles of overlays, in the order they are handed out (and again from the first).
enum class OverlayLine : int { Dashed = 0, Dotted, DashDot, DashDotDot };
inline constexpr int kOverlayLineCount = 4;

struct ChartOverlay {
  Recording recording;
  std::string path;  // the file it was read from
  OverlayLine line = OverlayLine::Dashed;
  bool shown = true;
};

class ChartOverlays {
 public:
  // Adds a recording as the last overlay, shown, with the next line style in turn;
  // its index.
  int add(Recording recording, std::string path);
  // Indexes out of range are ignored.
  void remove(int index);
  void clear() { overlays_.clear(); }
  void setShown(int index, bool shown);
  void setAlignStarts(bool align) { alignStarts_ = align; }

  bool alignStarts() const { return alignStarts_; }
  int size() const { return static_cast<int>(overlays_.size()); }
  bool empty() const { return overlays_.empty(); }
  const ChartOverlay& at(int index) const { return overlays_[static_cast<std::size_t>(index)]; }
  // The recordings of the overlays shown that hold records, in order.
  std::vector<const Recording*> shownRecordings() const;

  // What is added to the x values of overlay `index`: with align starts in time
  // mode, the current recording's first clock value less the overlay's; otherwise
  // (or while either has no records) 0. Record numbers are never shifted.
  double xShift(int index, const Recording& current, bool timeMode) const;

 private:
  std::vector<ChartOverlay> overlays_;
  int nextLine_ = 0;
  bool alignStarts_ = false;
};

// The logger ID without the blanks around it.
std::string loggerIdText(const Recording& recording);

// "ROOM-7 from 2024-03-10 08:00:00": the logger ID (trimmed) and the date (in the
// date order) and time of the first record; without records the ID alone.
std::string overlayLabel(const Recording& recording, DateOrder dateOrder);

// The record (counted from 0) of an overlay drawn with `shift` that lies at chart
// position x, the nearest one; -1 where it has no record: more than half a sample
// interval (half a record number) before its first or after its last.
int overlayRecordAt(const Recording& overlay, double x, bool timeMode, double shift);

}  // namespace dl
