/*
 * Checks which page and scroll position a page key leads to. With zoom off a step changes the page
 * and lands at position 0 going up or 28 going down; with zoom on it moves one position and
 * carries into the neighbouring page at the ends of 0 to 28. No value means there is nowhere to
 * go.
 */
#include "receiver/explorer/page_navigation.h"

#include <gtest/gtest.h>

using namespace pellwin;

namespace {

TEST(PageNavigation, PageUpAndPageDownByZoomState) {
  struct Case {
    const char* name;
    bool down;
    bool zoom;
    int page, position;
    std::optional<PageStep> expected;
  };
  const Case cases[] = {
      {"zoom off up", false, false, 5, 12, PageStep{4, 0}},
      {"zoom off up at page 0", false, false, 0, 0, std::nullopt},
      {"zoom off down", true, false, 5, 0, PageStep{6, 28}},
      {"zoom off down at page 19", true, false, 19, 3, std::nullopt},
      {"zoom on up", false, true, 5, 12, PageStep{5, 11}},
      {"zoom on up at position 0", false, true, 5, 0, PageStep{4, 28}},
      {"zoom on up at page 0 position 0", false, true, 0, 0, std::nullopt},
      {"zoom on down", true, true, 5, 27, PageStep{5, 28}},
      {"zoom on down past 27", true, true, 5, 28, PageStep{6, 0}},
      {"zoom on down at page 19 position 28", true, true, 19, 28, std::nullopt},
      {"no page yet (live start)", true, false, -1, 14, PageStep{0, 28}},
  };
  for (const Case& c : cases) {
    const auto step = c.down ? PageDownStep(c.zoom, c.page, c.position) : PageUpStep(c.zoom, c.page, c.position);
    // Stops the test on a mismatch, because the expected step is dereferenced below.
    ASSERT_EQ(step.has_value(), c.expected.has_value()) << c.name;
    if (step) {
      EXPECT_EQ(step->page, c.expected->page) << c.name;
      EXPECT_EQ(step->position, c.expected->position) << c.name;
    }
  }
}

}  // namespace
