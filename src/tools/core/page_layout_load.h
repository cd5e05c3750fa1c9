#pragma once
// What laying out an HTML page would cost the details window's text view,
// read from the page's text before the view gets it. The view's layout
// works through a table's content about twice for every table around it,
// so cost grows with the content and doubles with each nested table; deep
// element nesting and huge lengths in the markup (cell padding, spacing,
// spans) stall it too. The reading errs on the costly side: an element the
// view might open is counted as open, and an end tag counts only where the
// view surely takes it as one.
#include <cstdint>
#include <string_view>

namespace torvask {

// The view's time per page grows about twofold with each level of tables:
// at 8 a lone chain of tables takes a few milliseconds, at 14 some 0.3 s.
inline constexpr int kMaxTableNesting = 8;
inline constexpr int kMaxElementNesting = 128;
// Bytes of the page, each counted once outside tables and 2^(n+1) times
// inside n tables, plus each cell's column span as often: at this bound
// the view lays out a flat table in well under a second.
inline constexpr std::uint64_t kMaxLayoutWeight = 512 * 1024;
// Lengths from here on overflow the view's fixed-point layout, which then
// loops without end.
inline constexpr std::uint64_t kMaxMarkupNumber = 100000;

struct PageLayoutLoad {
  int tableNesting = 0;
  int elementNesting = 0;
  std::uint64_t weight = 0;
  bool hugeNumber = false;  // a number of kMaxMarkupNumber or more in a tag or style sheet
};

// Stops reading once the page is over one of the bounds.
PageLayoutLoad MeasurePageLayout(std::string_view html);
bool FitsTheTextView(const PageLayoutLoad& load);

}  // namespace torvask
