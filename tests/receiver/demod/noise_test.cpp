#include "receiver/demod/noise.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pellwin;

namespace {

struct Row {
  const char* name;
  std::vector<std::uint16_t> page;
  int noise;
};

// noise = Round(2 * sum of the quiet values / their count), halves to even.
TEST(EstimateNoise, Table) {
  const Row rows[] = {
      {"silence is twice its mean", {4, 4, 6, 6}, 10},
      {"loud values are left out", {2, 2, 200, 15}, 4},
      {"half rounds down to even", {1, 0, 0, 0}, 0},           // 0.5
      {"half rounds up to even", {3, 0, 0, 0}, 2},             // 1.5
      {"two and a half rounds to two", {5, 0, 0, 0}, 2},       // 2.5
      {"above half rounds up", {14, 0, 0}, 9},                 // 9.33
      {"14 is still quiet", {14, 14}, 28},
      {"all loud gives 0", {15, 100, 256, 30}, 0},
  };
  for (const Row& r : rows) {
    std::vector<std::uint16_t> page = r.page;
    EXPECT_EQ(EstimateNoise(page.data(), static_cast<int>(page.size())), r.noise) << r.name;
  }
}

TEST(EstimateNoise, ClipsToByteRangeForTheSearches) {
  std::vector<std::uint16_t> page = {256, 255, 254, 0, 14};
  EstimateNoise(page.data(), static_cast<int>(page.size()));
  EXPECT_EQ(page, (std::vector<std::uint16_t>{255, 255, 254, 0, 14}));
}

TEST(EstimateNoise, FullPageOfSilence) {
  std::vector<std::uint16_t> page(1'024'000, 7);
  EXPECT_EQ(EstimateNoise(page.data(), static_cast<int>(page.size())), 14);
}

// A tick holds several runs of a tuner, each adding its noise (and in
// Mode A/C its threshold): the total must not wrap at 65,536.
TEST(NoiseStatistics, TotalHoldsMoreThanSixteenBits) {
  NoiseStatistics s;
  for (int k = 0; k < 600; ++k) s.Add(250);
  EXPECT_EQ(s.total, 150'000u);
  EXPECT_EQ(s.count, 600u);
  s.Reset();
  EXPECT_EQ(s.total, 0u);
  EXPECT_EQ(s.count, 0u);
}

}  // namespace
