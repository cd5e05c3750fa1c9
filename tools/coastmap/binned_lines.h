#pragma once
// The binned line files of the packaged coastline data set (coastlines,
// borders): the globe is cut into square bins, rows from the north pole
// down, columns eastward from 0 degrees; each bin holds its line segments,
// and each point is stored relative to the bin's south-west corner in
// 1/65535 of the bin size. A segment carries a level: for coastlines 1 is
// land against sea, 2 lake shores, 3 and 4 islands in lakes and ponds on
// them; for borders 1 is a national border, 2 an inner one, 3 a maritime one.
#include <cstdint>
#include <vector>

#include "coastmap/geo_lines.h"

namespace coastmap {

// The arrays of one binned file, as stored.
struct BinnedLines {
  int binMinutes = 0;  // the side of a bin in minutes of arc
  int binsAcross = 0;  // bins in one row, around 360 degrees
  int binsDown = 0;    // rows, from 90 N to 90 S
  std::vector<int> firstSegmentOfBin, segmentsOfBin;
  std::vector<int> firstPointOfSegment, pointsOfSegment, levelOfSegment;
  std::vector<std::uint16_t> pointLon, pointLat;  // relative, 0..65535 across the bin
};

struct LevelledLine {
  int level = 0;
  GeoLine points;
};

// The segments of the given level in the bins that overlap the area, as
// lines with longitudes from -180 to 180. Throws std::runtime_error when the
// arrays do not fit together (a damaged file).
std::vector<LevelledLine> DecodeBinnedLines(const BinnedLines& data, const GeoBox& area, int level);

}  // namespace coastmap
