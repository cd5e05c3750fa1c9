/*
 * Computes great-circle destinations, distances and courses on a sphere. The degree routines
 * convert to radians and call the radian ones. GcDistanceCourseDeg finds the distance first
 * because GcCourseRad needs it as input.
 */
#include "radar/frame/trigo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace torvask {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = kPi / 180.0;

// Rounding can push a cosine a hair past 1 (a course due north or south);
// acos of that would fail where the answer is plainly 0 or pi.
double ClampedAcos(double v) { return std::acos(std::clamp(v, -1.0, 1.0)); }

}  // namespace

double ModReal(double y, double x) {
  // Floor rather than truncation keeps the result from going negative for a positive x:
  // ModReal(-1, 4) gives 3.
  const double r = y - x * std::floor(y / x);
  return std::isfinite(r) ? r : 0.0;
}

GeoPoint DestinationRad(double lat1, double lon1, double tc, double d) {
  const double lat2 =
      std::asin(std::clamp(std::sin(lat1) * std::cos(d) + std::cos(lat1) * std::sin(d) * std::cos(tc),
                           -1.0, 1.0));
  const double dlon = std::atan2(std::sin(tc) * std::sin(d) * std::cos(lat1),
                                 std::cos(d) - std::sin(lat1) * std::sin(lat2));
  // Wraps into (-pi, pi]: in degrees, 170 plus 20 becomes 350 after the modulo and -170 at the
  // end.
  const double lon2 = -(ModReal(-lon1 - dlon + kPi, 2 * kPi) - kPi);
  return {lat2, lon2};
}

GeoPoint DestinationDeg(double lat1, double lon1, double courseDeg, double distanceNm) {
  const GeoPoint r = DestinationRad(lat1 * kDegToRad, lon1 * kDegToRad, courseDeg * kDegToRad,
                                    distanceNm / 60.0 * kDegToRad);
  return {r.lat / kDegToRad, r.lon / kDegToRad};
}

double GcDistanceRad(double lat1, double lon1, double lat2, double lon2) {
  const double c =
      std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(lon1 - lon2);
  const double d = ClampedAcos(c);
  return std::isfinite(d) ? d : -1.0;
}

double GcCourseRad(double lat1, double lon1, double lat2, double lon2, double d) {
  // At a pole the cosine is too small to divide by; the course is due south from the north pole
  // and due north from the south pole.
  if (std::cos(lat1) < 1e-15) return lat1 > 0 ? kPi : 2 * kPi;
  const double r = (std::sin(lat2) - std::sin(lat1) * std::cos(d)) / (std::sin(d) * std::cos(lat1));
  // Tested before clamping, since an infinite quotient would be clamped to 1 or -1 and pass as a
  // real course.
  if (!std::isfinite(r)) return -1.0;
  const double a = ClampedAcos(r);
  // With west-positive longitudes a negative sine means the target lies east. Due north gives a =
  // 0 and hence 2 pi.
  return std::sin(lon2 - lon1) < 0 ? a : 2 * kPi - a;
}

DistanceCourse GcDistanceCourseDeg(double lat1, double lon1, double lat2, double lon2) {
  DistanceCourse out;
  // Equal points would make the course formula divide by sin(0).
  if (std::abs(lat1 - lat2) < 1e-15 && std::abs(lon1 - lon2) < 1e-15) return out;
  const double p1 = lat1 * kDegToRad, l1 = -lon1 * kDegToRad;
  const double p2 = lat2 * kDegToRad, l2 = -lon2 * kDegToRad;
  const double d = GcDistanceRad(p1, l1, p2, l2);
  out.course = GcCourseRad(p1, l1, p2, l2, d) / kDegToRad;
  out.distance = d / kDegToRad * 60.0;
  return out;
}

}  // namespace torvask
