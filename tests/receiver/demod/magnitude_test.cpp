#include "receiver/demod/magnitude.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

// Every byte pair, on a page whose length is no multiple of eight, so the
// pairs that the eight-at-a-time pass leaves over are covered too.
TEST(ComputeMagnitudes, EveryPairAsItsFormula) {
  constexpr int kPairs = 65536 + 5;
  std::vector<std::uint8_t> iq;
  for (int word = 0; word < kPairs; ++word) {
    iq.push_back(static_cast<std::uint8_t>(word & 0xFF));
    iq.push_back(static_cast<std::uint8_t>((word >> 8) & 0xFF));
  }
  MagnitudePage page(kPairs);
  ComputeMagnitudes(iq.data(), page.size(), page.data());
  for (int k = 0; k < kPairs; ++k) {
    const std::uint8_t i = iq[2 * static_cast<std::size_t>(k)], q = iq[2 * static_cast<std::size_t>(k) + 1];
    const int expected = std::abs(i - 128) + std::abs(q - 128);
    ASSERT_EQ(page[k], expected) << "pair " << k << ": I " << int(i) << " Q " << int(q);
  }
  EXPECT_EQ(page[kPairs], 0);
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
