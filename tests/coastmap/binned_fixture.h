#pragma once
// Small binned line files in the coastline data set's netCDF layout, for the
// tests: 10-degree bins, segments given in degrees and placed into the bin
// that holds their first point.
#include <filesystem>
#include <vector>

#include "coastmap/geo_lines.h"

namespace coastmap_fixture {

struct Segment {
  int level = 1;
  coastmap::GeoLine points;  // all inside one bin
};

enum class Layout {
  kCoast,   // point count and level packed into one word per segment
  kBorder,  // point counts and levels in arrays of their own
};

// Writes the file; false when netCDF refused.
bool WriteBinnedFile(const std::filesystem::path& file, Layout layout,
                     const std::vector<Segment>& segments);

// A data folder with binned_GSHHS_<r>.nc and binned_border_<r>.nc.
bool WriteDataFolder(const std::filesystem::path& folder, char resolution,
                     const std::vector<Segment>& coast, const std::vector<Segment>& borders);

}  // namespace coastmap_fixture
