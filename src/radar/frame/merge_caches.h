#pragma once
// The window caches the aircraft merge fills: where a label goes by the
// flight's track, and the range and bearing of the flight from the window's
// ring centre.
#include <string>

#include "radar/frame/radar_caches.h"

namespace torvask {

namespace radar_frame {

struct LabelPlace {
  int pos = 0;     // 0..7
  int source = 0;  // kLabelDefaultPos or kLabelFromTrack
};
// An empty track gives the window's default position; a track that is no
// whole number reads as 1.
LabelPlace LabelPosOfTrack(const std::string& track, int defaultLabelPos);

// "%5.1f" without blanks, cut to 6 characters.
std::string RangeText(double nauticalMiles);
// Rounded half-even, 360 as 0, three digits; a course that is no number is 0.
std::string BearingText(double degrees);

struct RangeBearing {
  std::string range;    // nautical miles, one decimal, at most 6 characters
  std::string bearing;  // whole degrees, three digits
};
// False for a flight at a latitude or longitude of exactly 0 (no position
// yet) and when the great-circle figures cannot be had; `out` then stays.
bool RangeBearingFrom(float ringLat, float ringLon, float lat, float lon, RangeBearing& out);

// Writes both into the caches' entry `index` (when the caches have it).
void FromRadar(RadarCaches& caches, int index, float lat, float lon, float ringLat,
               float ringLon);

}  // namespace radar_frame

}  // namespace torvask
