#include "receiver/demod/noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "receiver/demod/magnitude.h"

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

// The estimate as its formula states it: Round(2 x sum of the values below
// 15 / (values - loud values)), halves to even, where a page of nothing but
// loud values counts half of them as loud.
int FormulaNoise(const std::vector<std::uint16_t>& page) {
  double sum = 0;
  std::size_t loud = 0;
  for (std::uint16_t v : page) {
    if (v < 15) sum += v;
    else ++loud;
  }
  if (loud == page.size()) loud /= 2;
  return static_cast<int>(std::nearbyint(2.0 * sum / static_cast<double>(page.size() - loud)));
}

std::vector<std::uint16_t> Clipped(std::vector<std::uint16_t> page) {
  for (std::uint16_t& v : page) v = std::min<std::uint16_t>(v, 255);
  return page;
}

// Hand-made pages of 24 magnitudes (0..256), long enough for the eight-value
// steps, fed whole, in pieces across the steps and one value at a time.
TEST(NoiseEstimator, HandMadePagesGiveTheFormulasEstimate) {
  const Row rows[] = {
      // Twelve quiet values summing to 75: 150 / 12 = 12.5.
      {"half rounds down to even",
       {3, 15, 0, 256, 14, 255, 7, 16, 1, 40, 2, 180, 9, 256, 5, 20, 14, 15, 13, 99, 0, 200, 7, 17}, 12},
      // Summing to 81: 162 / 12 = 13.5.
      {"half rounds up to even",
       {3, 15, 0, 256, 14, 255, 7, 16, 1, 40, 2, 180, 9, 256, 5, 20, 14, 15, 13, 99, 6, 200, 7, 17}, 14},
      // Twenty quiet values summing to 9: 18 / 20 = 0.9.
      {"above half rounds up",
       {0, 1, 0, 0, 2, 0, 0, 0, 0, 15, 0, 3, 0, 0, 0, 0, 0, 2, 0, 256, 0, 1, 129, 16}, 1},
      {"nothing but silence", std::vector<std::uint16_t>(24, 14), 28},
      {"every value loud", {15, 16, 255, 256, 200, 180, 129, 15, 15, 15, 15, 15,
                            20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130}, 0},
  };
  const std::vector<int> layouts[] = {{24}, {5, 8, 11}, std::vector<int>(24, 1)};
  for (const Row& r : rows) {
    ASSERT_EQ(r.page.size(), 24u) << r.name;
    ASSERT_EQ(FormulaNoise(r.page), r.noise) << r.name;
    for (const std::vector<int>& pieces : layouts) {
      std::vector<std::uint16_t> page = r.page;
      NoiseEstimator estimator;
      std::size_t from = 0;
      for (int piece : pieces) {
        estimator.Add(page.data() + from, piece);
        from += static_cast<std::size_t>(piece);
      }
      EXPECT_EQ(estimator.Result(), r.noise) << r.name << ", " << pieces.size() << " pieces";
      EXPECT_EQ(page, Clipped(r.page)) << r.name << ", " << pieces.size() << " pieces";
    }
    std::vector<std::uint16_t> page = r.page;
    EXPECT_EQ(EstimateNoise(page.data(), static_cast<int>(page.size())), r.noise) << r.name;
  }
}

// Piece by piece as one page: pieces of every kind of length (around the
// eight-value steps and the 4096-value lane limit), on quiet, mixed and
// all-loud pages.
TEST(NoiseEstimator, PiecesGiveTheWholePagesEstimateAndClipping) {
  struct Case {
    const char* name;
    int spread;  // magnitudes 0..spread
    std::vector<int> pieces;
  } cases[] = {
      {"single values", 20, std::vector<int>(40, 1)},
      {"steps around eight", 20, {7, 8, 9, 1, 15, 16, 17}},
      {"around the lane limit", 20, {4095, 4096, 4097, 8200, 3}},
      {"one long piece of quiet values", 14, {100'000}},
      {"long pieces of mixed values", 256, {65'536, 1, 70'000}},
      {"every value loud", -1, {9, 4096, 30}},
  };
  std::uint32_t state = 7;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (const Case& c : cases) {
    std::vector<std::uint16_t> page;
    for (int piece : c.pieces) {
      for (int k = 0; k < piece; ++k) {
        page.push_back(static_cast<std::uint16_t>(c.spread < 0 ? 15 + next() % 242 : next() % (c.spread + 1)));
      }
    }
    const std::vector<std::uint16_t> whole = Clipped(page);
    const int expected = FormulaNoise(page);
    NoiseEstimator estimator;
    std::size_t from = 0;
    for (int piece : c.pieces) {
      estimator.Add(page.data() + from, piece);
      from += static_cast<std::size_t>(piece);
    }
    EXPECT_EQ(estimator.Result(), expected) << c.name;
    EXPECT_EQ(page, whole) << c.name;
  }
}

// Magnitudes summed as they are computed: the same clipped page and estimate
// as ComputeMagnitudes then Add, for lengths around the eight-pair steps and
// the lane limit, on quiet, mixed and all-loud signals.
TEST(NoiseEstimator, MagnitudesAddedAsComputedAsTheTwoSteps) {
  struct Case {
    const char* name;
    int pairs;
    int spread;  // I and Q within 128 +- spread
  } cases[] = {
      {"one pair", 1, 6},           {"seven pairs", 7, 6},       {"eight pairs", 8, 6},
      {"lane limit less one", 4095, 6}, {"lane limit and one", 4097, 6}, {"quiet page", 100'000, 6},
      {"mixed page", 100'003, 40},  {"every value loud", 10'000, 128},
  };
  std::uint32_t state = 11;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> iq(2 * static_cast<std::size_t>(c.pairs));
    for (std::size_t k = 0; k < iq.size(); ++k) {
      const int offset = static_cast<int>(next() % static_cast<unsigned>(2 * c.spread + 1)) - c.spread;
      iq[k] = c.spread == 128 && k % 2 == 0 ? 0 : static_cast<std::uint8_t>(std::clamp(128 + offset, 0, 255));
    }
    std::vector<std::uint16_t> apart(static_cast<std::size_t>(c.pairs)), together(apart.size());
    ComputeMagnitudes(iq.data(), c.pairs, apart.data());
    NoiseEstimator twoSteps, onePass;
    twoSteps.Add(apart.data(), c.pairs);
    onePass.AddMagnitudesOf(iq.data(), c.pairs, together.data());
    EXPECT_EQ(onePass.Result(), twoSteps.Result()) << c.name;
    EXPECT_EQ(together, apart) << c.name;
  }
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
