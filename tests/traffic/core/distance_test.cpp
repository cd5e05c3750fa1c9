/*
 * Checks the flat-earth distance and the closest-approach prediction with made-up flights,
 * including a pole position and a bad index.
 */
#include "traffic/core/distance.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace torvask;

namespace {

// Takes latitude first, while DistanceNm takes longitude first. It fills coslat too, which a test
// may overwrite afterwards.
Tflight Flying(float lat, float lon, double track, double gs) {
  Tflight f;
  f.lat = lat;
  f.lon = lon;
  f.coslat = std::cos(lat * 3.14159265358979 / 180.0);
  f.trackdeg = track;
  f.gspeedkt = gs;
  return f;
}

TEST(DistanceNm, FlatEarth) {
  EXPECT_NEAR(DistanceNm(8.0, 50.0, 8.0, 51.0), 60.0, 1e-9);
  EXPECT_NEAR(DistanceNm(0.0, 0.0, 1.0, 0.0), 60.0, 1e-9);
  // At latitude 60 a degree of longitude shrinks by cos 60 = 0.5, so 60 nm becomes 30.
  EXPECT_NEAR(DistanceNm(0.0, 60.0, 1.0, 60.0), 30.0, 1e-6);
  EXPECT_EQ(DistanceNm(3.0, 4.0, 3.0, 4.0), 0.0);
}

TEST(ClosestApproach, ApartAndHeadOn) {
  std::vector<Tflight> flights = {Flying(50.0f, 8.0f, 270, 400), Flying(50.0f, 8.5f, 90, 400)};
  const auto apart = PredictClosestApproach(flights, 0, 1, 600);
  EXPECT_FALSE(apart.closing);
  EXPECT_EQ(apart.timeSec, 0);
  flights = {Flying(50.0f, 8.0f, 90, 400), Flying(50.0f, 8.5f, 270, 400)};
  const auto headOn = PredictClosestApproach(flights, 0, 1, 600);
  EXPECT_TRUE(headOn.closing);
  // 19.3 nm apart, closing at 800 kt: about 87 s.
  EXPECT_NEAR(headOn.timeSec, 87, 1);
  // One second at 800 kt covers 0.22 nm, so a time rounded to the second still fits below 0.3.
  EXPECT_LT(headOn.smallest, 0.3);
  EXPECT_NEAR(headOn.latA, 50.0, 1e-3);
  EXPECT_GT(headOn.firstDistance, headOn.smallest);
}

TEST(ClosestApproach, PoleAndBadIndexesStayFinite) {
  std::vector<Tflight> flights = {Flying(90.0f, 0.0f, 90, 400), Flying(89.0f, 0.0f, 0, 400)};
  // The cosine of 90 degrees computes to a tiny non-zero number; an exact zero tests the division
  // by it.
  flights[0].coslat = 0.0;
  const auto r = PredictClosestApproach(flights, 0, 1, 600);
  EXPECT_TRUE(std::isfinite(r.smallest));
  EXPECT_TRUE(std::isfinite(r.lonA));
  EXPECT_FALSE(PredictClosestApproach(flights, 0, 5, 600).closing);
}

}  // namespace
