#include "views/window_fit.h"

#include <algorithm>

namespace dl {

namespace {

// The position along one edge that keeps [at - before, at + size + after] within
// [start, start + room], moving it as little as may be.
int keepWithin(int at, int size, int before, int after, int start, int room) {
  const int end = start + room;
  if (at + size + after > end) at = end - size - after;
  if (at - before < start) at = start + before;
  return at;
}

}  // namespace

ScreenRect fitWindowRect(ScreenRect w, ScreenRect area, FrameMargins f) {
  w.width = std::max(1, std::min(w.width, area.width - f.left - f.right));
  w.height = std::max(1, std::min(w.height, area.height - f.top - f.bottom));
  w.x = keepWithin(w.x, w.width, f.left, f.right, area.x, area.width);
  w.y = keepWithin(w.y, w.height, f.top, f.bottom, area.y, area.height);
  return w;
}

ScreenRect firstWindowRect(int width, int height, ScreenRect area, FrameMargins f) {
  ScreenRect w = fitWindowRect({area.x, area.y, width, height}, area, f);
  w.x = area.x + f.left + (area.width - f.left - f.right - w.width) / 2;
  w.y = area.y + f.top + (area.height - f.top - f.bottom - w.height) / 2;
  return w;
}

}  // namespace dl
