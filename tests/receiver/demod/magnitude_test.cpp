#include "receiver/demod/magnitude.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pellwin;

namespace {

// m = |I - 128| + |Q - 128|, I first in each pair.
TEST(ComputeMagnitudes, PairsToMagnitudes) {
  struct Row {
    std::uint8_t i, q;
    std::uint16_t m;
  } rows[] = {{128, 128, 0}, {129, 128, 1}, {128, 127, 1}, {0, 0, 256}, {255, 255, 254},
              {0, 255, 255}, {200, 60, 140}, {10, 130, 120}};
  std::vector<std::uint8_t> iq;
  for (const Row& r : rows) {
    iq.push_back(r.i);
    iq.push_back(r.q);
  }
  MagnitudePage page(static_cast<int>(std::size(rows)));
  ComputeMagnitudes(iq.data(), page.size(), page.data());
  for (std::size_t k = 0; k < std::size(rows); ++k) {
    EXPECT_EQ(page[static_cast<int>(k)], rows[k].m) << "I " << int(rows[k].i) << " Q " << int(rows[k].q);
  }
}

// The sample after the last one reads as silence.
TEST(MagnitudePage, HoldsAZeroAfterItsLastSample) {
  MagnitudePage page(1000);
  std::vector<std::uint8_t> iq(2000, 0);
  ComputeMagnitudes(iq.data(), page.size(), page.data());
  EXPECT_EQ(page[999], 256);
  EXPECT_EQ(page[1000], 0);
}

}  // namespace
