// Globe coordinates, the saved view and the great-circle helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "radar/frame/globe.h"
#include "radar/frame/trigo.h"

using namespace torvask;

namespace {

struct GlobeCase {
  float lat, lon, height;
  Vec3f expected;
};

// The z axis leaves the globe at 0N 0E, x at 90E and y at the north pole; radius and height are in
// kilometres. At 45, 45 y is 6371 * sin 45 = 4504.977, while x and z are 6371 * cos 45 * sin 45 =
// 3185.5. At a pole the longitude makes no difference.
TEST(GeoToGlobe, MapsDegreesOntoTheSphere) {
  const GlobeCase cases[] = {
      {0, 0, 0, {0, 0, 6371}},
      {90, 0, 0, {0, 6371, 0}},
      {90, 123, 0, {0, 6371, 0}},
      {0, 90, 0, {6371, 0, 0}},
      {0, -90, 0, {-6371, 0, 0}},
      {-90, 0, 0, {0, -6371, 0}},
      {0, 180, 0, {0, 0, -6371}},
      {0, 0, 0.1f, {0, 0, 6371.1f}},
      {0, 0, -0.1f, {0, 0, 6370.9f}},
      {45, 45, 0, {3185.5f, 4504.977f, 3185.5f}},
  };
  for (const auto& c : cases) {
    const Vec3f v = GeoToGlobe(c.lat, c.lon, c.height);
    SCOPED_TRACE(testing::Message() << c.lat << ", " << c.lon << ", " << c.height);
    EXPECT_NEAR(v.x, c.expected.x, 0.01);
    EXPECT_NEAR(v.y, c.expected.y, 0.01);
    EXPECT_NEAR(v.z, c.expected.z, 0.01);
  }
}

// The values sit in the GlobeView, but the flag that allows a restore is in the camera, so b is
// refused although saved is filled. A restore sets view and target and clears the flag, so a
// second one fails.
TEST(SavedView, RestoresOnceAndMovesTheTarget) {
  RadarCamera a, b;
  GlobeView saved;
  a.ViewLat = 53.6f, a.ViewLon = 9.99f, a.ViewDist = 6500;
  SaveView(a, saved);
  EXPECT_TRUE(a.ViewSaved);
  EXPECT_FALSE(RestoreView(b, saved)) << "the flag is per window";
  a.ViewLat = 0, a.ViewLon = 0, a.ViewDist = 9000, a.TargetDist = 9000;
  ASSERT_TRUE(RestoreView(a, saved));
  EXPECT_FLOAT_EQ(a.ViewLat, 53.6f);
  EXPECT_FLOAT_EQ(a.TargetLon, 9.99f);
  EXPECT_FLOAT_EQ(a.TargetDist, 6500);
  EXPECT_FALSE(a.ViewSaved);
  EXPECT_FALSE(RestoreView(a, saved));
}

TEST(RadarCamera, StartsWithTheZoomAndPanLimits) {
  RadarCamera c;
  EXPECT_FLOAT_EQ(c.MaxViewDist, 42372.5f);
  EXPECT_FLOAT_EQ(c.PanRefDist, 6373.0f);
  EXPECT_FLOAT_EQ(c.PanScale, 7000.0f);
}

struct RangeCase {
  const char* name;
  double lat1, lon1, lat2, lon2;
  double distance, course;
};

// One degree of arc is 60 nautical miles. Due north is reported as 360; 0 is the answer for two
// equal points, which have no course. An acos argument even slightly past +-1 would give NaN, so
// it has to be kept in range.
TEST(GcDistanceCourseDeg, DistanceInNmAndCourseInDegrees) {
  const RangeCase cases[] = {
      {"same point", 10, 20, 10, 20, 0, 0},
      {"east", 0, 0, 0, 1, 60, 90},
      {"west", 0, 0, 0, -1, 60, 270},
      {"south", 0, 0, -1, 0, 60, 180},
      {"north is 360", 0, 0, 1, 0, 60, 360},
      // Courses along a meridian, where the acos argument rounds past +-1.
      {"north at 53.5", 53.5, 9.99, 54.5, 9.99, 60, 360},
      {"south at 53.5", 54.5, 9.99, 53.5, 9.99, 60, 180},
      {"north at -33.9", -33.9, 151.2, -32.9, 151.2, 60, 360},
      {"south at 47.3", 47.3, -122.3, 46.3, -122.3, 60, 180},
      {"south over 10 nm", 51.4775, -0.4614, 51.3108, -0.4614, 10.002, 180},
      {"from the north pole", 90, 0, 89, 0, 60, 180},
      {"from the south pole", -90, 0, -89, 0, 60, 360},
      {"north-east", 0, 0, 1, 1, 84.8507, 44.9956},
      {"across the date line", 0, 179.5, 0, -179.5, 60, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DistanceCourse r = GcDistanceCourseDeg(c.lat1, c.lon1, c.lat2, c.lon2);
    EXPECT_NEAR(r.distance, c.distance, 0.01);
    EXPECT_NEAR(r.course, c.course, 0.01);
    EXPECT_FALSE(std::isnan(r.course));
  }
}

struct DestinationCase {
  double lat, lon, course, distance;
  double lat2, lon2;
};

// Longitude wraps at the date line: one degree east of 179.5 is -179.5, not 180.5.
TEST(DestinationDeg, TravelsOnTheCourse) {
  const DestinationCase cases[] = {
      {0, 0, 90, 60, 0, 1},   {0, 0, 0, 60, 1, 0},      {0, 0, 180, 60, -1, 0},
      {0, 0, 270, 60, 0, -1}, {0, 179.5, 90, 60, 0, -179.5}, {53.5, 10, 0, 0, 53.5, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lat << "," << c.lon << " course " << c.course);
    const GeoPoint p = DestinationDeg(c.lat, c.lon, c.course, c.distance);
    EXPECT_NEAR(p.lat, c.lat2, 1e-9);
    EXPECT_NEAR(p.lon, c.lon2, 1e-9);
  }
}

// The courses cover all four quadrants, so a mix-up of east and west in either function shows.
TEST(DestinationDeg, GoesBackToTheStartWithTheRangeReadOut) {
  for (double course : {10.0, 45.0, 135.0, 200.0, 300.0}) {
    const GeoPoint p = DestinationDeg(53.63, 9.99, course, 120);
    const DistanceCourse r = GcDistanceCourseDeg(53.63, 9.99, p.lat, p.lon);
    EXPECT_NEAR(r.distance, 120, 1e-6) << course;
    EXPECT_NEAR(r.course, course, 1e-6) << course;
  }
}

// The result takes the sign of the divisor, so -1 modulo 3 is 2 where std::fmod gives -1, and a
// zero divisor yields 0 instead of NaN.
TEST(ModReal, WrapsAndNeverFails) {
  EXPECT_DOUBLE_EQ(ModReal(7, 3), 1);
  EXPECT_DOUBLE_EQ(ModReal(-1, 3), 2);
  EXPECT_DOUBLE_EQ(ModReal(5, 0), 0);
}

// -1 marks a missing course and cannot be mistaken for an angle. The same-point case of
// GcDistanceCourseDeg expects 0, so the marker must not reach its result.
TEST(GcCourseRad, FailsToMinusOneForADegenerateDistance) {
  EXPECT_DOUBLE_EQ(GcCourseRad(0.1, 0, 0.1, 0, 0), -1);
}

}  // namespace
