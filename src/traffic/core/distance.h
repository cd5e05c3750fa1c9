#pragma once
// Flat-earth distance and the closest approach of two aircraft flying
// straight on at their ground speeds (the radar windows' read-out).
#include <vector>

#include "traffic/core/flight_table.h"

namespace torvask {

// Distance in nautical miles between two positions in degrees.
double DistanceNm(double lon1, double lat1, double lon2, double lat2);

struct ClosestApproach {
  bool closing = false;        // the smallest distance lies ahead (time > 0)
  double firstDistance = 999;  // after the first one-second step
  double smallest = 999;       // nautical miles
  int timeSec = 0;             // when the smallest distance is reached
  double latA = 0, lonA = 0, latB = 0, lonB = 0;  // positions at that time
};

// Steps both aircraft second by second up to the horizon.
ClosestApproach PredictClosestApproach(const std::vector<Tflight>& flights, int a, int b,
                                       int horizonSec);

}  // namespace torvask
