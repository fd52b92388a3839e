// How the chart's gestures are counted into zoom history steps: wheel bursts, a
// drag's moves, a held arrow key, and each of them broken off by another
// gesture.
//
// Built by tests/views/CMakeLists.txt:
//   target_sources(views_core_tests PRIVATE gesture_steps_test.cpp)
#include <gtest/gtest.h>

#include "views/gesture_steps.h"

namespace dl {
namespace {

TEST(GestureSteps, WheelStepsAreOneGestureWhileTheyComeCloseTogether) {
  GestureSteps g;
  const int first = g.wheel(1000);
  EXPECT_NE(first, 0);  // 0 would make every wheel step a step of its own
  EXPECT_EQ(g.wheel(1000 + GestureSteps::kWheelBurstMs), first);
  EXPECT_EQ(g.wheel(1000 + 2 * GestureSteps::kWheelBurstMs),
            first);  // measured from the last step
  const int second = g.wheel(1000 + 3 * GestureSteps::kWheelBurstMs + 1);
  EXPECT_NE(second, first);
  // The first wheel step ever is a gesture of its own whatever the clock says.
  GestureSteps fresh;
  EXPECT_NE(fresh.wheel(0), 0);
}

// Another gesture between two wheel steps ends the burst, however close in
// time.
TEST(GestureSteps, AnyOtherGestureBreaksAWheelBurstOffAndIsNotContinuedByIt) {
  struct Case {
    const char* between;
    int (*gesture)(GestureSteps&);
  };
  const Case cases[] = {
      {"a press", [](GestureSteps& g) { return g.press(); }},
      {"an arrow key", [](GestureSteps& g) { return g.arrowKey(false); }},
      {"a held arrow key's repeat", [](GestureSteps& g) { return g.arrowKey(true); }},
  };
  for (const Case& c : cases) {
    GestureSteps g;
    const int wheel = g.wheel(0);
    const int other = c.gesture(g);
    EXPECT_NE(other, wheel) << c.between;
    const int after = g.wheel(1);
    EXPECT_NE(after, wheel) << c.between;
    EXPECT_NE(after, other) << c.between;
  }
}

TEST(GestureSteps, ADragsMovesBelongToItsPressAndAHeldKeyToItsFirstPress) {
  GestureSteps g;
  const int drag = g.press();
  EXPECT_EQ(g.drag(), drag);
  const int key = g.arrowKey(false);
  EXPECT_EQ(g.arrowKey(true), key);
  EXPECT_EQ(g.arrowKey(true), key);
  EXPECT_NE(g.arrowKey(false), key);  // pressed again: a new pan step
  // A repeat after a wheel step (the key held on through it) starts a new step.
  const int held = g.arrowKey(false);
  g.wheel(0);
  EXPECT_NE(g.arrowKey(true), held);
  // The next press is a drag of its own.
  EXPECT_NE(g.press(), drag);
}

}  // namespace
}  // namespace dl
