// The screen-fit rule without windows: a frame that fits stays, one that
// leaves the area is moved inside, and only one larger than the area shrinks.
#include <gtest/gtest.h>

#include <climits>

#include "ui/window_place.h"

namespace {

struct FitCase {
  const char* name;
  QRect frame, expected;
};

TEST(FitFrameInside, MovesInsideAndShrinksOnlyWhatIsLarger) {
  const QRect area(0, 0, 1600, 1160);  // a screen less a panel at the bottom
  const FitCase cases[] = {
      {"fits", {78, 40, 400, 300}, {78, 40, 400, 300}},
      {"fills the area", area, area},
      {"below the bottom", {600, 563, 1066, 830}, {534, 330, 1066, 830}},
      {"left of the left edge", {-539, 100, 300, 200}, {0, 100, 300, 200}},
      {"above the top", {100, -20, 300, 200}, {100, 0, 300, 200}},
      {"far beyond", {kWindowCoordinateLimit, kWindowCoordinateLimit, 300, 200}, {1300, 960, 300, 200}},
      {"wider than the area", {-100, 50, 2000, 300}, {0, 50, 1600, 300}},
      {"larger both ways", {500, 500, 4000, 4000}, {0, 0, 1600, 1160}},
  };
  for (const FitCase& c : cases) EXPECT_EQ(FitFrameInside(c.frame, area), c.expected) << c.name;
}

TEST(FitFrameInside, AreaAwayFromTheOrigin) {
  const QRect area(1600, 30, 1280, 994);  // a second screen with a panel above
  EXPECT_EQ(FitFrameInside({0, 0, 200, 100}, area), QRect(1600, 30, 200, 100));
  EXPECT_EQ(FitFrameInside({2800, 1000, 200, 100}, area), QRect(2680, 924, 200, 100));
}

}  // namespace
