#pragma once
// The map display lists both radar windows draw: the global grid, and one
// waypoint list and one outline list per category 1..30, compiled from the
// map files of the checked map folders. Also the waypoint name table the
// search reads.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gl/canvas.h"
#include "radar/frame/map_files.h"

namespace torvask {

inline constexpr int kMapCategories = 30;

struct WaypointName {
  std::string name;  // at most 5 characters
  float lat = 0, lon = 0;
};

// 32768 entries; `count` stops at 32767, and once it does every further
// name overwrites the last entry.
struct WaypointNameTable {
  static constexpr std::int32_t kSize = 32768;
  std::vector<WaypointName> entries = std::vector<WaypointName>(kSize);
  std::int32_t count = 0;
  void add(std::string_view name, float lat, float lon);
};

// List numbers, index = category (entry 0 unused). 0 = not reserved yet.
struct MapDisplayLists {
  std::uint32_t grid = 0;
  std::array<std::uint32_t, kMapCategories + 1> waypoints{};
  std::array<std::uint32_t, kMapCategories + 1> outlines{};
};

// What the loader tells the program while it works.
struct MapLoadHooks {
  std::function<void(const std::string&)> status;          // splash status line
  std::function<void()> processMessages;                   // let pending window messages run
  std::function<void(const std::string&)> memoryError;     // message box text
};

// Compiles the grid of parallels and meridians into a new list; returns it.
std::uint32_t BuildGridList(Canvas& canvas);

// Reads every *.wpt and *.out file of the named folders (below the program
// folder, in the order given) and compiles the 30 + 30 category lists. The
// first time reserves the lists; later loads recompile them in place.
// Refills `names` from entry 0.
void LoadMapFolders(Canvas& canvas, MapDisplayLists& lists, bool firstTime,
                    const std::filesystem::path& programFolder,
                    const std::vector<std::string>& checkedFolders, WaypointNameTable& names,
                    const MapLoadHooks& hooks);

// The drawing of one category of one file into the list being compiled.
void LoadWaypointFile(Canvas& canvas, const std::vector<MapWaypoint>& waypoints, int category,
                      WaypointNameTable& names);
void LoadOutlineFile(Canvas& canvas, const std::vector<OutlineStrip>& strips, int category);

}  // namespace torvask
