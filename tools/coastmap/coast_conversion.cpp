/*
 * Makes the two outline files of a map folder from the binned data. ConvertLayer takes one layer
 * through the whole chain: read the file, decode the segments of one level, clip them to the area
 * and format the strips as text. ConvertCoastlines runs it for the coastlines and then for the
 * borders, holds both texts in memory, and only then touches the map folder.
 */
#include "coastmap/coast_conversion.h"

#include <stdexcept>
#include <vector>

#include "coastmap/binned_file.h"
#include "coastmap/binned_lines.h"
#include "coastmap/outline_text.h"
#include "platform/atomic_file.h"
#include "platform/text_helpers.h"

namespace coastmap {

namespace {

constexpr int kCoastLevel = 1;     // land against sea
constexpr int kNationalLevel = 1;  // borders between countries

// What differs between the two layers. The level selects segments in the data file, while the
// category is the number written into the outline file; the two are unrelated.
struct Layer {
  const char* filePrefix;
  const char* outName;
  const char* what;
  int level;
  int category;
};

// A finished file still in memory; the strip count is kept for the closing message.
struct LayerText {
  std::filesystem::path target;
  std::string text;
  std::size_t strips = 0;
};

LayerText ConvertLayer(const CoastConversion& job, const Layer& layer) {
  // Resolution 'i' and the prefix "binned_GSHHS_" give binned_GSHHS_i.nc.
  const std::filesystem::path source =
      job.dataFolder / (std::string(layer.filePrefix) + job.resolution + ".nc");
  const BinnedLines data = ReadBinnedFile(source);
  // One segment can yield no strip, when it lies outside the area, or several, when it leaves and
  // comes back, so this count differs from the number of segments.
  std::vector<GeoLine> strips;
  for (const LevelledLine& line : DecodeBinnedLines(data, job.area, layer.level))
    for (GeoLine& piece : ClipToBox(line.points, job.area)) strips.push_back(std::move(piece));
  const std::vector<std::string> comments = {
      std::string(layer.what) + " from the GSHHG data set (LGPL-3+), file " +
          source.filename().string(),
      "cut to latitude " + FloatToStrDot(job.area.south) + " to " + FloatToStrDot(job.area.north) +
          ", longitude " + FloatToStrDot(job.area.west) + " to " + FloatToStrDot(job.area.east)};
  return {job.mapFolder / layer.outName, OutlineSection(layer.category, strips, comments),
          strips.size()};
}

}  // namespace

std::string ConvertCoastlines(const CoastConversion& job) {
  // Both files are made before either is written: a data file that cannot
  // be read leaves the map folder as it was.
  const LayerText coast = ConvertLayer(
      job, {"binned_GSHHS_", "coastline.out", "Coastlines", kCoastLevel, job.coastCategory});
  const LayerText borders = ConvertLayer(
      job, {"binned_border_", "borders.out", "National borders", kNationalLevel, job.borderCategory});
  // A failure to make the folder is not reported here; what counts is whether the files can be
  // written, and that failure throws with the file's path.
  std::error_code ignored;
  std::filesystem::create_directories(job.mapFolder, ignored);
  // The coastline file last: its presence tells that the folder is complete.
  for (const LayerText* layer : {&borders, &coast})
    if (!WriteFileAtomically(layer->target, layer->text))
      throw std::runtime_error(layer->target.string() + ": cannot be written");
  return "Wrote " + std::to_string(coast.strips) + " coastline and " +
         std::to_string(borders.strips) + " border strips into " + job.mapFolder.string();
}

}  // namespace coastmap
