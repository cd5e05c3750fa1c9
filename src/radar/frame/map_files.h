#pragma once
// The two map file formats of the map folders, read into plain values.
//
// Waypoint files (*.wpt): one waypoint a line, comma-separated fields
// name, second text, category, (unused), latitude, longitude; a field ends
// at the next ",", so the longitude counts only when a "," follows it.
//
// Outline files (*.out): sections started by "$TYPE=nn" lines, holding
// lines of "lat+lon" pairs ("50.0+8.0, 50.5+8.5": each but the last followed
// by a separator and a gap of blanks or tabs); "-1" (alone or after the last
// pair) ends a line strip. A strip still open when the next section
// starts or the file ends is ended there.
//
// In both, lines are trimmed and empty lines and lines beginning with ";"
// or "{" are skipped. Texts are Windows-1252 bytes.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvask {

struct MapWaypoint {
  std::string name;  // drawn right of the symbol
  std::string text;  // drawn below right of the symbol
  int category = 1;
  float lat = 0, lon = 0;
};

struct MapPoint {
  float lat = 0, lon = 0;
};

struct OutlineStrip {
  int category = 1;
  std::vector<MapPoint> points;
};

// Leading and trailing blanks and control characters removed.
std::string_view TrimMapLine(std::string_view line);

// One waypoint line; nothing for a comment, an empty line, or a line whose
// category, latitude or longitude field is empty.
std::optional<MapWaypoint> ParseWaypointLine(std::string_view line);
// Every waypoint of a file's text, in file order.
std::vector<MapWaypoint> ParseWaypointText(std::string_view text);
// Every non-empty line strip of an outline file's text, in file order.
std::vector<OutlineStrip> ParseOutlineText(std::string_view text);

// A larger map file is not read: its display lists alone would take
// several times as much memory.
inline constexpr std::size_t kMaxMapFileBytes = 64u << 20;

// The whole file as bytes; empty when it cannot be read or is refused
// (platform/regular_file.h).
std::string ReadMapFile(const std::filesystem::path& path);

}  // namespace torvask
