/*
 * Writes segments given in degrees as a netCDF-4 file of ten-degree bins. WriteBinnedFile first
 * groups the segments by bin and flattens them into arrays, in which a bin points to its first
 * segment and a segment to its first point; then it defines the dimensions and variables and
 * writes the arrays. Writer folds the netCDF statuses into one flag, so a failure anywhere makes
 * the result false. WriteDataFolder does this for the coast and, if that succeeded, for the
 * borders.
 */
#include "binned_fixture.h"

#include <netcdf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

namespace coastmap_fixture {

namespace {

// 600 arc minutes are 10 degrees, hence 36 bins across and 18 down. The 10.0 in the functions
// below has to agree with these.
constexpr int kBinMinutes = 600;
constexpr int kAcross = 36, kDown = 18;

struct Writer {
  int id = -1;
  bool ok = true;
  void check(int status) { ok = ok && status == NC_NOERR; }
  int dim(const char* name, std::size_t length) {
    int d = 0;
    // Length 0 would ask netCDF for an unlimited dimension, so an empty array gets length 1.
    check(nc_def_dim(id, name, length == 0 ? 1 : length, &d));
    return d;
  }
  int var(const char* name, nc_type type, int dimension) {
    int v = 0;
    check(nc_def_var(id, name, type, 1, &dimension, &v));
    return v;
  }
};

// Rows count from the north pole, columns eastward from 0 degrees. 55 N, 5 W: row floor(3.5) = 3,
// column floor(35.5) = 35, bin 3 * 36 + 35 = 143. The clamp keeps latitude -90 in the last row.
int BinOf(const coastmap::GeoPoint& p) {
  const int row = std::clamp(int(std::floor((90.0 - p.lat) / 10.0)), 0, kDown - 1);
  double lon = p.lon < 0 ? p.lon + 360.0 : p.lon;
  const int column = std::clamp(int(std::floor(lon / 10.0)), 0, kAcross - 1);
  return row * kAcross + column;
}

// Ten degrees span 65535 steps, kept as an unsigned 16-bit value in a signed short: 5 degrees give
// 32768, which is stored as -32768. A point outside the bin is pulled to its edge.
short Relative(double degrees, double corner) {
  const double steps = std::round((degrees - corner) / 10.0 * 65535.0);
  return static_cast<short>(static_cast<std::uint16_t>(std::clamp(steps, 0.0, 65535.0)));
}

}  // namespace

bool WriteBinnedFile(const std::filesystem::path& file, Layout layout,
                     const std::vector<Segment>& segments) {
  // Segments sorted by bin, as the file keeps them.
  std::multimap<int, const Segment*> byBin;
  // Empty segments are dropped, as front() needs a point. The map holds pointers into the caller's
  // vector and keeps the given order within a bin.
  for (const Segment& s : segments)
    if (!s.points.empty()) byBin.emplace(BinOf(s.points.front()), &s);
  std::vector<int> firstSegment(kAcross * kDown, 0), packed, firstPoint;
  std::vector<short> segmentCount(kAcross * kDown, 0), pointCount, level, lon, lat;
  int next = 0;
  for (int bin = 0; bin < kAcross * kDown; ++bin) {
    firstSegment[std::size_t(bin)] = next;
    const auto [from, to] = byBin.equal_range(bin);
    const double south = 90.0 - (bin / kAcross + 1) * 10.0, west = (bin % kAcross) * 10.0;
    for (auto it = from; it != to; ++it, ++next) {
      const Segment& s = *it->second;
      ++segmentCount[std::size_t(bin)];
      // Taken before the points are appended, so the size is the index of this segment's first
      // point.
      firstPoint.push_back(int(lon.size()));
      const int n = int(s.points.size());
      // Points from bit 9 up, level in bits 6 to 8, so a level above 7 would spill into the count.
      // Three points at level 1 give 1536 + 64 + 36 = 1636.
      packed.push_back((n << 9) | (s.level << 6) | (4 << 3) | 4);
      pointCount.push_back(short(n));
      level.push_back(short(s.level));
      for (const coastmap::GeoPoint& p : s.points) {
        lat.push_back(Relative(p.lat, south));
        // In the western half a negative longitude is shifted to match west: -5 becomes 355, 5
        // degrees into the bin that starts at 350.
        lon.push_back(Relative(p.lon < 0 && west >= 180.0 ? p.lon + 360.0 : p.lon, west));
      }
    }
  }
  Writer w;
  w.check(nc_create(file.c_str(), NC_CLOBBER | NC_NETCDF4, &w.id));
  if (!w.ok) return false;
  const int scalar = w.dim("Dimension_of_scalar", 1);
  const int bins = w.dim("Dimension_of_bin_arrays", firstSegment.size());
  const int segs = w.dim("Dimension_of_segment_arrays", firstPoint.size());
  const int points = w.dim("Dimension_of_point_arrays", lon.size());
  const int vMinutes = w.var("Bin_size_in_minutes", NC_INT, scalar);
  const int vAcross = w.var("N_bins_in_360_longitude_range", NC_INT, scalar);
  const int vDown = w.var("N_bins_in_180_degree_latitude_range", NC_INT, scalar);
  const int vFirstSeg = w.var("Id_of_first_segment_in_a_bin", NC_INT, bins);
  const int vSegCount = w.var("N_segments_in_a_bin", NC_SHORT, bins);
  const int vFirstPoint = w.var("Id_of_first_point_in_a_segment", NC_INT, segs);
  const int vLon = w.var("Relative_longitude_from_SW_corner_of_bin", NC_SHORT, points);
  const int vLat = w.var("Relative_latitude_from_SW_corner_of_bin", NC_SHORT, points);
  int vPacked = -1, vCount = -1, vLevel = -1;
  if (layout == Layout::kCoast) {
    vPacked = w.var("Embedded_npts_levels_exit_entry_for_a_segment", NC_INT, segs);
  } else {
    vCount = w.var("N_points_for_a_segment", NC_SHORT, segs);
    vLevel = w.var("Hierarchial_level_of_a_segment", NC_SHORT, segs);
  }
  w.check(nc_enddef(w.id));
  const int minutes = kBinMinutes, across = kAcross, down = kDown;
  w.check(nc_put_var_int(w.id, vMinutes, &minutes));
  w.check(nc_put_var_int(w.id, vAcross, &across));
  w.check(nc_put_var_int(w.id, vDown, &down));
  w.check(nc_put_var_int(w.id, vFirstSeg, firstSegment.data()));
  w.check(nc_put_var_short(w.id, vSegCount, segmentCount.data()));
  // Without segments the dimensions still have length 1, so writing would read one element from
  // empty vectors.
  if (!firstPoint.empty()) {
    w.check(nc_put_var_int(w.id, vFirstPoint, firstPoint.data()));
    w.check(nc_put_var_short(w.id, vLon, lon.data()));
    w.check(nc_put_var_short(w.id, vLat, lat.data()));
    if (layout == Layout::kCoast) {
      w.check(nc_put_var_int(w.id, vPacked, packed.data()));
    } else {
      w.check(nc_put_var_short(w.id, vCount, pointCount.data()));
      w.check(nc_put_var_short(w.id, vLevel, level.data()));
    }
  }
  // Reached after earlier failures too, so the file is closed in either case, and an error while
  // closing counts.
  w.check(nc_close(w.id));
  return w.ok;
}

bool WriteDataFolder(const std::filesystem::path& folder, char resolution,
                     const std::vector<Segment>& coast, const std::vector<Segment>& borders) {
  std::filesystem::create_directories(folder);
  const std::string r(1, resolution);
  return WriteBinnedFile(folder / ("binned_GSHHS_" + r + ".nc"), Layout::kCoast, coast) &&
         WriteBinnedFile(folder / ("binned_border_" + r + ".nc"), Layout::kBorder, borders);
}

}  // namespace coastmap_fixture
