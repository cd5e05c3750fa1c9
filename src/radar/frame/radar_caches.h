#pragma once
// The per-window caches of a radar window, 2000 entries each, indexed like
// `flights`. The first aircraft pass of every frame writes position, screen
// point, visibility and colours; the merge writes label positions and the
// range and bearing texts through the window; the second pass, the hover
// test and the list windows read them. An entry skipped by a frame keeps the
// values of the last frame that drew it.
#include <cstdint>
#include <string>
#include <vector>

#include "gl/canvas.h"
#include "traffic/core/colour_tables.h"
#include "traffic/core/flight_table.h"

namespace torvask {

namespace radar_frame {

// LabelPosSource values.
inline constexpr int kLabelPlacedByUser = -1;
inline constexpr int kLabelDefaultPos = 0;
inline constexpr int kLabelFromTrack = 1;

// The text the range and bearing caches hold before a flight has been
// measured; the read-outs show nothing for it.
inline constexpr const char* kNoBearing = "?";

struct RadarCaches {
  explicit RadarCaches(int size = 2000);

  int size() const { return int(ScreenX.size()); }

  std::vector<float> PosLat, PosLon;           // degrees, from lattext / lontext
  std::vector<std::int32_t> ScreenX, ScreenY;  // window pixels, y from the bottom
  std::vector<std::uint8_t> RasterValid;       // in view for this frame's second pass
  std::vector<std::uint8_t> RasterValidSaved;  // in view, before the user-colour filter
  std::vector<std::uint8_t> UserColored;
  std::vector<ColorTriple> FlightColor;  // the user colour winning
  std::vector<ColorTriple> LabelColor;   // before the user colour wins
  std::vector<std::int32_t> LabelPos;    // 0..7
  std::vector<std::int32_t>
      LabelPosSource;                    // kLabelPlacedByUser, kLabelDefaultPos, kLabelFromTrack
  std::vector<std::string> RangeText;    // at most 6 characters
  std::vector<std::string> BearingText;  // at most 4 characters

  // Entries the first pass of the current frame went through (not skipped);
  // their RasterValid is put back from RasterValidSaved after the second pass.
  std::vector<std::uint8_t> passed;

  // Work the frame saves between frames: the position texts last read into
  // PosLat / PosLon, and the globe points of the trail dots (trail points
  // change once per feed tick, frames come far more often).
  std::vector<std::string> parsedLat, parsedLon;
  struct TrailPoint {
    float lat, lon;
    Vec3f globe;
  };
  std::vector<TrailPoint> trailPoints;  // kTrailRoom per entry

  // The entry is no longer shown (ClearFlight, dropped aircraft).
  void clearRaster(int index);
  bool has(int index) const { return index >= 0 && index < size(); }
};

}  // namespace radar_frame

}  // namespace torvask
