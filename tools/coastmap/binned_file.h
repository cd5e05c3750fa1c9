#pragma once
// Reads a binned line file of the coastline data set (netCDF) into its
// arrays. Coastline files pack each segment's point count and level into
// one number; border and river files keep them in arrays of their own.
#include <filesystem>

#include "coastmap/binned_lines.h"

namespace coastmap {

// Throws std::runtime_error naming the file and what failed.
BinnedLines ReadBinnedFile(const std::filesystem::path& file);

}  // namespace coastmap
