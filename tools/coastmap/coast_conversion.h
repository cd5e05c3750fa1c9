#pragma once
// Turns the packaged coastline data set into the outline files of one map
// folder: the coastlines (land against sea) and the national borders of one
// resolution, cut to an area.
#include <filesystem>
#include <string>

#include "coastmap/geo_lines.h"

namespace coastmap {

struct CoastConversion {
  std::filesystem::path dataFolder;  // holds binned_GSHHS_<r>.nc and binned_border_<r>.nc
  char resolution = 'i';             // c(rude), l(ow) or i(ntermediate)
  GeoBox area{46, 64, -12, 26};      // the North Sea and its shores
  std::filesystem::path mapFolder;   // gets coastline.out and borders.out
  int coastCategory = 4;
  int borderCategory = 20;
};

// Writes both files (each replaced whole, so a failed run leaves none half
// written) and returns a line telling what was written. Throws
// std::runtime_error when a data file cannot be read or a file not written.
std::string ConvertCoastlines(const CoastConversion& job);

}  // namespace coastmap
