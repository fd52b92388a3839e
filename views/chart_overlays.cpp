/*
 * Keeps the overlay recordings by value and answers where they lie on the chart. xShift gives the
 * offset an overlay is drawn with, and overlayRecordAt needs that same offset to find the record
 * under a chart position. Indexes are positions in the list, so they change when an earlier
 * overlay is removed.
 */
#include "views/chart_overlays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "model/logger_clock.h"
#include "views/hover_text.h"
#include "views/record_x.h"

namespace dl {

int ChartOverlays::add(Recording recording, std::string path) {
  ChartOverlay overlay;
  overlay.recording = std::move(recording);
  overlay.path = std::move(path);
  overlay.line = static_cast<OverlayLine>(nextLine_);
  // Moves on with every add and is not set back by remove or clear, so a fifth overlay is dashed
  // again even if the first is gone.
  nextLine_ = (nextLine_ + 1) % kOverlayLineCount;
  overlays_.push_back(std::move(overlay));
  return size() - 1;
}

void ChartOverlays::remove(int index) {
  if (index < 0 || index >= size()) return;
  overlays_.erase(overlays_.begin() + index);
}

void ChartOverlays::setShown(int index, bool shown) {
  if (index < 0 || index >= size()) return;
  overlays_[static_cast<std::size_t>(index)].shown = shown;
}

// The pointers lead into overlays_, so adding, removing or clearing can leave them dangling.
// Hidden and empty overlays are skipped, so places here need not match overlay indexes.
std::vector<const Recording*> ChartOverlays::shownRecordings() const {
  std::vector<const Recording*> shown;
  for (const ChartOverlay& o : overlays_)
    if (o.shown && !o.recording.empty()) shown.push_back(&o.recording);
  return shown;
}

double ChartOverlays::xShift(int index, const Recording& current, bool timeMode) const {
  if (!alignStarts_ || !timeMode || index < 0 || index >= size()) return 0;
  const Recording& overlay = at(index).recording;
  if (current.empty() || overlay.empty()) return 0;
  return clockX(current.clock(0)) - clockX(overlay.clock(0));
}

std::string loggerIdText(const Recording& recording) {
  const std::string& id = recording.description().id;
  const std::size_t first = id.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return id.substr(first, id.find_last_not_of(' ') - first + 1);
}

std::string overlayLabel(const Recording& recording, DateOrder dateOrder) {
  const std::string id = loggerIdText(recording);
  if (recording.empty()) return id;
  const ClockText start = formatClockValue(recording.clock(0), dateOrder);
  std::string label = id.empty() ? std::string("from ") : id + " from ";
  label += start.date;
  label += ' ';
  label += start.time;
  return label;
}

int overlayRecordAt(const Recording& overlay, double x, bool timeMode, double shift) {
  const int n = overlay.size();
  // NaN would pass both range checks below, since its comparisons are false.
  if (n == 0 || std::isnan(x)) return -1;
  // Back to the overlay's own x: drawn with a shift of 300, its clock 1000 is found at 1300.
  const double at = x - shift;
  if (!timeMode) {
    if (at < 0.5 || at > n + 0.5) return -1;
    return nearestRecord(overlay, at, false);
  }
  const double half = std::max<int32_t>(1, overlay.description().sampleInterval) / 2.0;
  // Ordered by value, in case the last clock is earlier than the first.
  const double lo = std::min(clockX(overlay.clock(0)), clockX(overlay.clock(n - 1)));
  const double hi = std::max(clockX(overlay.clock(0)), clockX(overlay.clock(n - 1)));
  if (at < lo - half || at > hi + half) return -1;
  return nearestRecord(overlay, at, true);
}

}  // namespace dl
