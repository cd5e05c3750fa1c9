// Waypoint and outline files of the map folders: any bytes parse, in time
// proportional to their length.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "radar/frame/map_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  torvask::ParseWaypointText(text);
  torvask::ParseOutlineText(text);
  return 0;
}
