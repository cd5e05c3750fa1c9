#pragma once
// Lines on the map as latitude/longitude pairs in degrees (north and east
// positive), and the cut of such lines to a latitude/longitude box.
#include <vector>

namespace coastmap {

struct GeoPoint {
  double lat = 0, lon = 0;
  bool operator==(const GeoPoint&) const = default;
};

using GeoLine = std::vector<GeoPoint>;

// A box bounded by two parallels and two meridians, west below east (no
// wrap at 180 degrees); its edges belong to it.
struct GeoBox {
  double south = 0, north = 0, west = 0, east = 0;
  bool contains(const GeoPoint& p) const {
    return p.lat >= south && p.lat <= north && p.lon >= west && p.lon <= east;
  }
  bool overlaps(const GeoBox& other) const {
    return other.south <= north && other.north >= south && other.west <= east &&
           other.east >= west;
  }
};

// The pieces of the line inside the box, in order; where the line leaves or
// enters the box its piece ends or starts on the edge. A point repeated at
// once is kept once, and pieces left with one point (a touch of a corner, a
// line of one point) are left out.
std::vector<GeoLine> ClipToBox(const GeoLine& line, const GeoBox& box);

}  // namespace coastmap
