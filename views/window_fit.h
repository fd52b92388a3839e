// Where a window goes on the screen: inside the area the desktop leaves free
// (without its panels), whatever size it asks for or was saved with. Plain C++.
#pragma once

namespace dl {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// What the window manager puts around the window (the title bar above).
struct FrameMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The window (its inside, without the frame) made no larger than the area leaves
// room for with its frame, and moved, no further than needed, so that the frame lies
// inside the area. A window that fits stays as it is.
ScreenRect fitWindowRect(ScreenRect window, ScreenRect area, FrameMargins frame);

// A first window of the size asked for, or as much of it as fits, in the middle of
// the area.
ScreenRect firstWindowRect(int width, int height, ScreenRect area, FrameMargins frame);

}  // namespace dl
