/*
 * Turns the map files of the checked folders into display lists and fills the waypoint name table
 * on the way. A load runs waypoints first, then outlines, and within a layer one category at a
 * time: it opens that category's list, goes through the files of the folders, draws the matching
 * entries and closes the list. Parsed files are kept for the length of a load, because the
 * category loop comes back to the same files thirty times. Names enter the table as a side effect
 * of drawing waypoints, so they are ordered by category first, then by folder and file.
 */
#include "radar/frame/map_lists.h"

#include <map>

#include "platform/text_helpers.h"
#include "radar/frame/globe.h"
#include "radar/frame/glyphs.h"

namespace torvask {

namespace {

constexpr const char* kWaypointMemoryError = "Memory error on waypoint display list";
constexpr const char* kOutlineMemoryError = "Memory error on outlines display list";

// The parsed files of one load: every file is read once and drawn once per category.
template <class T>
class ParsedFiles {
 public:
  explicit ParsedFiles(std::vector<T> (*parse)(std::string_view)) : parse_(parse) {}
  // The key includes the folder, so equal file names in two folders stay apart. The result is
  // stored even when it is empty, so a file that could not be read is not tried again for the next
  // category. The returned reference stays valid while later files are added, since a std::map
  // does not move its elements.
  const std::vector<T>& get(const std::filesystem::path& path) {
    auto it = files_.find(path);
    if (it == files_.end()) it = files_.emplace(path, parse_(ReadMapFile(path))).first;
    return it->second;
  }

 private:
  std::vector<T> (*parse_)(std::string_view);
  std::map<std::filesystem::path, std::vector<T>> files_;
};

struct LayerPass {
  const char* statusWord;  // "waypoints" / "outlines"
  const char* mask;
  const char* memoryError;
};

template <class T, class Draw>
void LoadLayer(Canvas& canvas, std::array<std::uint32_t, kMapCategories + 1>& lists, bool firstTime,
               const std::filesystem::path& programFolder, const std::vector<std::string>& folders,
               const MapLoadHooks& hooks, const LayerPass& pass, ParsedFiles<T>& files, Draw draw) {
  for (int k = 1; k <= kMapCategories; ++k) {
    // A list still at 0 gets its number here on a later load too. The others keep theirs, so a
    // window that calls a list by number gets the recompiled content.
    if (firstTime || lists[std::size_t(k)] == 0) lists[std::size_t(k)] = canvas.genLists(1);
    canvas.beginList(lists[std::size_t(k)]);
    for (const std::string& folder : folders) {
      if (hooks.status)
        hooks.status(std::string("Loading ") + pass.statusWord + " (" + std::to_string(k) +
                     ")... " + folder + "\\");
      if (hooks.processMessages) hooks.processMessages();
      const std::filesystem::path dir = programFolder / folder;
      for (const std::string& file : ListFiles(dir, pass.mask)) {
        draw(files.get(dir / file), k);
        if (hooks.processMessages) hooks.processMessages();
      }
    }
    // A failed list is reported and the loop goes on with the next category.
    if (!canvas.endList() && hooks.memoryError) hooks.memoryError(pass.memoryError);
  }
}

}  // namespace

void WaypointNameTable::add(std::string_view name, float lat, float lon) {
  // The entry is written before count moves, and count stops one short of the size, so the index
  // stays inside the table: the 32767th name goes to entry 32766 and raises count to 32767, the
  // 32768th goes to entry 32767 and count stays.
  WaypointName& e = entries[std::size_t(count)];
  e.name = std::string(name.substr(0, 5));
  e.lat = lat;
  e.lon = lon;
  if (count < kSize - 1) ++count;
}

std::uint32_t BuildGridList(Canvas& canvas) {
  const std::uint32_t list = canvas.genLists(1);
  canvas.beginList(list);
  // Meridians: latitudes past the poles continue on the far side, so each
  // strip is the whole circle of lon and lon + 180.
  for (int lon = -90; lon <= 90; lon += 10) {
    canvas.begin(Primitive::LineStrip);
    for (int lat = -180; lat <= 180; ++lat) GeoVertex(canvas, float(lat), float(lon), kGridHeightKm);
    canvas.end();
  }
  for (int lat = -90; lat <= 90; lat += 10) {
    canvas.begin(Primitive::LineStrip);
    for (int lon = -180; lon <= 180; ++lon) GeoVertex(canvas, float(lat), float(lon), kGridHeightKm);
    canvas.end();
  }
  canvas.endList();
  return list;
}

void LoadWaypointFile(Canvas& canvas, const std::vector<MapWaypoint>& waypoints, int category,
                      WaypointNameTable& names) {
  for (const MapWaypoint& w : waypoints) {
    if (w.category != category) continue;
    const Vec3f p = GeoToGlobe(w.lat, w.lon, kMapHeightKm);
    canvas.rasterPos(p);
    canvas.moveRaster(-4, -4);
    // The ring's move leaves the name 6 px right of and 2 px above the point.
    canvas.drawGlyphBitmap(kGlyphSmallRing, 10, 6);
    if (!w.name.empty()) {
      canvas.drawText(w.name, FontSize::Size10);
      names.add(w.name, w.lat, w.lon);
    }
    if (!w.text.empty()) {
      // Drawing the name has moved the raster position, so the second text starts again from the
      // point.
      canvas.rasterPos(p);
      canvas.moveRaster(6, -8);
      canvas.drawText(w.text, FontSize::Size10);
    }
  }
}

void LoadOutlineFile(Canvas& canvas, const std::vector<OutlineStrip>& strips, int category) {
  for (const OutlineStrip& s : strips) {
    if (s.category != category) continue;
    canvas.begin(Primitive::LineStrip);
    for (const MapPoint& p : s.points) GeoVertex(canvas, p.lat, p.lon, kMapHeightKm);
    canvas.end();
  }
}

void LoadMapFolders(Canvas& canvas, MapDisplayLists& lists, bool firstTime,
                    const std::filesystem::path& programFolder,
                    const std::vector<std::string>& checkedFolders, WaypointNameTable& names,
                    const MapLoadHooks& hooks) {
  // Only the count is reset; entries of the last load stay in place until they are overwritten.
  names.count = 0;
  ParsedFiles<MapWaypoint> wpt(&ParseWaypointText);
  LoadLayer(canvas, lists.waypoints, firstTime, programFolder, checkedFolders, hooks,
            {"waypoints", "*.wpt", kWaypointMemoryError}, wpt,
            [&](const std::vector<MapWaypoint>& w, int k) { LoadWaypointFile(canvas, w, k, names); });
  ParsedFiles<OutlineStrip> out(&ParseOutlineText);
  LoadLayer(canvas, lists.outlines, firstTime, programFolder, checkedFolders, hooks,
            {"outlines", "*.out", kOutlineMemoryError}, out,
            [&](const std::vector<OutlineStrip>& s, int k) { LoadOutlineFile(canvas, s, k); });
}

}  // namespace torvask
