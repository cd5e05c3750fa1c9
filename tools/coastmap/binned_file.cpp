/*
 * Copies the arrays of one netCDF file into a BinnedLines and closes the file again. NetcdfFile
 * owns the open handle and turns failed reads into exceptions that name the file and the variable,
 * while ReadBinnedFile fetches the variables by name and brings both storage forms of counts and
 * levels into the same vectors. Whether the arrays fit together is not tested here;
 * DecodeBinnedLines does that before it follows them.
 */
#include "coastmap/binned_file.h"

#include <netcdf.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace coastmap {

namespace {

// The packed segment word of coastline files: point count from bit 9 up,
// level in bits 6-8 (bits 0-5 tell where the segment meets the bin's edges).
constexpr const char* kPackedSegments = "Embedded_npts_levels_exit_entry_for_a_segment";

class NetcdfFile {
 public:
  explicit NetcdfFile(const std::filesystem::path& path) : path_(path) {
    // When opening fails, the exception leaves the constructor, so the destructor does not run and
    // nc_close is not called on the unset id.
    check(nc_open(path.c_str(), NC_NOWRITE, &id_), "open");
  }
  ~NetcdfFile() { nc_close(id_); }
  // A copy would close the same netCDF id a second time.
  NetcdfFile(const NetcdfFile&) = delete;
  NetcdfFile& operator=(const NetcdfFile&) = delete;

  // Does not throw, unlike the other lookups, so it can be used to choose between two file
  // layouts.
  bool has(const char* name) const {
    int var = 0;
    return nc_inq_varid(id_, name, &var) == NC_NOERR;
  }
  // Even a single number must be stored as an array of length one, since length() refuses
  // variables without exactly one dimension.
  int scalar(const char* name) const {
    const std::vector<int> v = ints(name);
    if (v.size() != 1) fail(name, "is no single number");
    return v[0];
  }
  std::vector<int> ints(const char* name) const {
    // The vector gets its full size first, because the netCDF call writes the whole variable
    // without being told how much room there is.
    std::vector<int> v(length(name));
    check(nc_get_var_int(id_, varid(name), v.data()), name);
    return v;
  }
  std::vector<short> shorts(const char* name) const {
    std::vector<short> v(length(name));
    check(nc_get_var_short(id_, varid(name), v.data()), name);
    return v;
  }

 private:
  int varid(const char* name) const {
    int var = 0;
    check(nc_inq_varid(id_, name, &var), name);
    return var;
  }
  std::size_t length(const char* name) const {
    const int var = varid(name);
    int dims = 0;
    check(nc_inq_varndims(id_, var, &dims), name);
    if (dims != 1) fail(name, "is not a plain array");
    int dim = 0;
    check(nc_inq_vardimid(id_, var, &dim), name);
    std::size_t n = 0;
    check(nc_inq_dimlen(id_, dim, &n), name);
    return n;
  }
  void check(int status, const std::string& what) const {
    if (status != NC_NOERR) fail(what, nc_strerror(status));
  }
  [[noreturn]] void fail(const std::string& what, const std::string& why) const {
    throw std::runtime_error(path_.string() + ": " + what + ": " + why);
  }

  std::filesystem::path path_;
  int id_ = -1;
};

std::vector<int> WidenShorts(const std::vector<short>& values) {
  return {values.begin(), values.end()};
}

// Counts are stored in 16 bits without a sign.
std::vector<int> Counts(const std::vector<short>& values) {
  // Going through uint16_t undoes the sign: a count of 40000 arrives as the short -25536 and
  // becomes 40000 again. Widening directly would give a negative count.
  std::vector<int> out;
  out.reserve(values.size());
  for (short v : values) out.push_back(static_cast<std::uint16_t>(v));
  return out;
}

std::vector<std::uint16_t> Relative(const std::vector<short>& values) {
  std::vector<std::uint16_t> out;
  out.reserve(values.size());
  // The far edge of a bin, 65535, arrives as -1 and is restored by this cast.
  for (short v : values) out.push_back(static_cast<std::uint16_t>(v));
  return out;
}

}  // namespace

BinnedLines ReadBinnedFile(const std::filesystem::path& file) {
  const NetcdfFile nc(file);
  BinnedLines d;
  d.binMinutes = nc.scalar("Bin_size_in_minutes");
  d.binsAcross = nc.scalar("N_bins_in_360_longitude_range");
  d.binsDown = nc.scalar("N_bins_in_180_degree_latitude_range");
  d.firstSegmentOfBin = nc.ints("Id_of_first_segment_in_a_bin");
  d.segmentsOfBin = Counts(nc.shorts("N_segments_in_a_bin"));
  d.firstPointOfSegment = nc.ints("Id_of_first_point_in_a_segment");
  if (nc.has(kPackedSegments)) {
    for (int packed : nc.ints(kPackedSegments)) {
      // Unsigned, so that a set top bit is shifted down as part of the count and does not make it
      // negative. Example: 5184 is 10 * 512 + 1 * 64, which gives 10 points at level 1.
      const auto word = static_cast<std::uint32_t>(packed);
      d.pointsOfSegment.push_back(int(word >> 9));
      d.levelOfSegment.push_back(int((word >> 6) & 7));
    }
  } else {
    d.pointsOfSegment = Counts(nc.shorts("N_points_for_a_segment"));
    d.levelOfSegment = WidenShorts(nc.shorts("Hierarchial_level_of_a_segment"));
  }
  d.pointLon = Relative(nc.shorts("Relative_longitude_from_SW_corner_of_bin"));
  d.pointLat = Relative(nc.shorts("Relative_latitude_from_SW_corner_of_bin"));
  return d;
}

}  // namespace coastmap
