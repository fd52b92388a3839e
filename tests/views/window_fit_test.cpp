// Where the window goes: inside the screen's free area, moved no further than needed.
//
// Built by tests/views/CMakeLists.txt:
//   target_sources(views_core_tests PRIVATE window_fit_test.cpp)
#include "views/window_fit.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

TEST(WindowFitTest, FirstWindowIsAsMuchOfTheSizeAsFitsInTheMiddle) {
  struct Case {
    ScreenRect area;
    FrameMargins frame;
    ScreenRect window;
  };
  const Case cases[] = {
      // 1280x800 asked for on 1280x720 (and the same at scale 1.5 and 2, in pixels).
      {{0, 0, 1280, 720}, {}, {0, 0, 1280, 720}},
      {{0, 0, 1280, 720}, {0, 30, 0, 0}, {0, 30, 1280, 690}},
      {{0, 0, 1280, 690}, {2, 28, 2, 2}, {2, 28, 1276, 660}},
      // A panel at the top, on a second screen to the right.
      {{1920, 32, 1920, 1048}, {0, 30, 0, 0}, {2240, 171, 1280, 800}},
      {{0, 0, 2560, 1440}, {}, {640, 320, 1280, 800}},
  };
  for (const Case& c : cases) {
    const ScreenRect r = firstWindowRect(1280, 800, c.area, c.frame);
    EXPECT_EQ(r, c.window) << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
}

TEST(WindowFitTest, SavedWindowsComeBackInside) {
  const ScreenRect area{0, 0, 1280, 720};
  const FrameMargins frame{0, 30, 0, 0};
  struct Case {
    ScreenRect saved;
    ScreenRect fitted;
  };
  const Case cases[] = {
      {{100, 80, 900, 500}, {100, 80, 900, 500}},     // fits: stays
      {{0, 30, 1280, 690}, {0, 30, 1280, 690}},       // fills the area exactly
      {{200, 100, 1920, 1150}, {0, 30, 1280, 690}},   // from a larger screen
      {{2200, 300, 900, 500}, {380, 220, 900, 500}},  // from a screen that is gone
      {{-400, -50, 900, 500}, {0, 30, 900, 500}},     // above and left of the area
      {{500, 600, 900, 500}, {380, 220, 900, 500}},   // below its bottom edge
  };
  for (const Case& c : cases) {
    const ScreenRect r = fitWindowRect(c.saved, area, frame);
    EXPECT_EQ(r, c.fitted) << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
  // No room at all still leaves a window.
  const ScreenRect tiny = fitWindowRect({0, 0, 800, 600}, {0, 0, 10, 10}, {0, 30, 0, 0});
  EXPECT_GE(tiny.width, 1);
  EXPECT_GE(tiny.height, 1);
}

}  // namespace
}  // namespace dl
