#pragma once

namespace torvask {

// Great-circle helpers. Inside the radian formulas longitudes are positive
// to the west; the degree routines take east-positive longitudes and
// convert. None of them throws: a failed evaluation gives the value named.
struct GeoPoint {
  double lat = 0, lon = 0;
};

struct DistanceCourse {
  double distance = 0;  // nautical miles
  double course = 0;    // degrees in (0, 360]; 0 only for two equal points
};

// y - x * floor(y / x); 0 when that cannot be evaluated (x = 0).
double ModReal(double y, double x);
// Destination from (lat1, lon1) on course tc over the angular distance d,
// all radians, lon1 and the result east-positive.
GeoPoint DestinationRad(double lat1, double lon1, double tc, double d);
// The same in degrees, with the distance in nautical miles (1 nm = 1/60 degree).
GeoPoint DestinationDeg(double lat1, double lon1, double courseDeg, double distanceNm);
// Angular distance in radians; -1 when it cannot be evaluated.
double GcDistanceRad(double lat1, double lon1, double lat2, double lon2);
// Initial course in radians (west-positive longitudes, d the distance in
// radians); -1 when it cannot be evaluated.
double GcCourseRad(double lat1, double lon1, double lat2, double lon2, double d);
// Distance (nm) and initial course (degrees) between two points in degrees,
// east-positive; both 0 for equal points.
DistanceCourse GcDistanceCourseDeg(double lat1, double lon1, double lat2, double lon2);

}  // namespace torvask
