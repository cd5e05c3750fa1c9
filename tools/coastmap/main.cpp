// coastmap DATA_FOLDER MAP_FOLDER [--resolution=c|l|i] [--area=S,N,W,E]
// Writes coastline.out and borders.out of the coastline data set's binned
// files in DATA_FOLDER into MAP_FOLDER.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "coastmap/coast_conversion.h"
#include "platform/text_helpers.h"

namespace {

constexpr const char* kUsage =
    "usage: coastmap DATA_FOLDER MAP_FOLDER [--resolution=c|l|i] [--area=SOUTH,NORTH,WEST,EAST]\n";

// Reads south, north, west and east in that order. The area is assigned only after all checks have
// passed, so a refused text leaves the caller's value alone.
bool ParseArea(std::string_view text, coastmap::GeoBox& area) {
  std::vector<double> values;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    // Without a further comma, find gives npos and substr takes all the remaining text as the last
    // number.
    const auto value = ParseRealDot(text.substr(0, comma));
    if (!value) return false;
    values.push_back(*value);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  // The count is tested first, so the four indexes exist. Equal edges are refused too, and since
  // west must be below east, an area across 180 degrees cannot be given.
  if (values.size() != 4 || values[0] >= values[1] || values[2] >= values[3]) return false;
  area = {values[0], values[1], values[2], values[3]};
  return true;
}

// Reads one argument into the job; false for one it does not know.
bool TakeArgument(std::string_view arg, coastmap::CoastConversion& job,
                  std::vector<std::string>& folders) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The 13 below is the length of "--resolution=".
  if (arg.rfind("--resolution=", 0) == 0) {
    const std::string_view value = arg.substr(13);
    // The size test comes first, so value[0] is not read from an empty value.
    if (value.size() != 1 || std::string_view("cli").find(value[0]) == std::string_view::npos)
      return false;
    job.resolution = value[0];
    return true;
  }
  if (arg.rfind("--area=", 0) == 0) return ParseArea(arg.substr(7), job.area);
  // Has to follow the known options, or it would refuse them as well.
  if (arg.rfind("--", 0) == 0) return false;
  folders.emplace_back(arg);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  coastmap::CoastConversion job;
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i)
    if (!TakeArgument(argv[i], job, folders)) {
      std::fputs(kUsage, stderr);
      return 2;
    }
  // Folders may stand before, between or after the options; their order alone tells data from map.
  // Wrong usage ends with 2, a failed conversion with 1.
  if (folders.size() != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  job.dataFolder = folders[0];
  job.mapFolder = folders[1];
  try {
    std::printf("%s\n", coastmap::ConvertCoastlines(job).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "coastmap: %s\n", e.what());
    return 1;
  }
  return 0;
}
