#pragma once
// Page Up and Page Down in the explorer. Zoom off moves a whole page (the
// next page starts at the last position, the previous at the first); zoom on
// moves the 64 ms view by one position (16 ms) and across the page border.
#include <optional>

#include "receiver/explorer/page_layout.h"

namespace pellwin {

struct PageStep {
  int page = 0;
  int position = 0;
};

// The new page and position, or none when the key does nothing here.
std::optional<PageStep> PageUpStep(bool zoom, int page, int position);
std::optional<PageStep> PageDownStep(bool zoom, int page, int position);

}  // namespace pellwin
