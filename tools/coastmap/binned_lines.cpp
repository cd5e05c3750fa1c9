/*
 * Turns the stored arrays into lines in degrees. DecodeBinnedLines has CheckShape compare the
 * array sizes first, then walks the bins row by row, skips those away from the area, and follows
 * each remaining bin to its segments and these to their points. The lines come out as whole
 * segments and may reach beyond the area; cutting them is left to the caller.
 */
#include "coastmap/binned_lines.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace coastmap {

namespace {

// Bins of 60 minutes, for example, need 360 across and 180 down, so both bin arrays must hold
// 64800 entries. The products with binMinutes are formed in 64 bits because the numbers come
// unchecked from a file.
void CheckShape(const BinnedLines& d) {
  const auto bins = std::size_t(d.binsAcross) * std::size_t(d.binsDown);
  const bool ok = d.binMinutes > 0 && d.binsAcross > 0 && d.binsDown > 0 &&
                  std::int64_t(d.binMinutes) * d.binsAcross == 360 * 60 &&
                  std::int64_t(d.binMinutes) * d.binsDown == 180 * 60 &&
                  d.firstSegmentOfBin.size() == bins && d.segmentsOfBin.size() == bins &&
                  d.pointsOfSegment.size() == d.firstPointOfSegment.size() &&
                  d.levelOfSegment.size() == d.firstPointOfSegment.size() &&
                  d.pointLat.size() == d.pointLon.size();
  if (!ok) throw std::runtime_error("the bin and segment arrays do not fit together");
}

bool InRange(long first, long count, std::size_t size) {
  // The signs are tested before the conversion to unsigned. An empty range that starts right at
  // the end passes.
  return first >= 0 && count >= 0 && std::size_t(first) + std::size_t(count) <= size;
}

}  // namespace

std::vector<LevelledLine> DecodeBinnedLines(const BinnedLines& d, const GeoBox& area, int level) {
  CheckShape(d);
  const double side = d.binMinutes / 60.0;
  // Divided by 65535, not 65536, so the largest offset lands on the bin's far edge, where the next
  // bin begins.
  const double step = side / 65535.0;
  std::vector<LevelledLine> lines;
  for (int row = 0; row < d.binsDown; ++row)
    for (int column = 0; column < d.binsAcross; ++column) {
      const double south = 90.0 - (row + 1) * side;
      double west = column * side;
      // With bins of 20 degrees, row 1 and column 17 give south 50 and west 340, which becomes
      // -20. CheckShape makes binsAcross twice binsDown, so a bin edge lies on 180 degrees and no
      // bin straddles it.
      if (west >= 180.0) west -= 360.0;
      if (!area.overlaps({south, south + side, west, west + side})) continue;
      const std::size_t bin = std::size_t(row) * std::size_t(d.binsAcross) + std::size_t(column);
      const int first = d.firstSegmentOfBin[bin], count = d.segmentsOfBin[bin];
      if (!InRange(first, count, d.firstPointOfSegment.size()))
        throw std::runtime_error("bin " + std::to_string(bin) + " names segments the file lacks");
      for (int s = first; s < first + count; ++s) {
        if (d.levelOfSegment[std::size_t(s)] != level) continue;
        const int from = d.firstPointOfSegment[std::size_t(s)], n = d.pointsOfSegment[std::size_t(s)];
        if (!InRange(from, n, d.pointLon.size()))
          throw std::runtime_error("segment " + std::to_string(s) + " names points the file lacks");
        LevelledLine line{level, {}};
        line.points.reserve(std::size_t(n));
        for (int k = from; k < from + n; ++k)
          line.points.push_back({south + d.pointLat[std::size_t(k)] * step,
                                 west + d.pointLon[std::size_t(k)] * step});
        lines.push_back(std::move(line));
      }
    }
  return lines;
}

}  // namespace coastmap
