/*
 * Draws the world layers of a frame by calling display lists that already exist, setting the
 * layer's colour before each call. Outline categories can be forced on by the window's outline
 * layer, while waypoint categories follow their check marks alone.
 */
#include "radar/frame/frame_world.h"

#include "radar/frame/frame_format.h"

namespace torvask {

namespace radar_frame {

namespace {

void CallList(Canvas& canvas, std::uint32_t list) {
  if (list != 0) canvas.callList(list);
}

// The 0 for any other layer matches no category, because the caller compares it only with k from 1
// up.
int LayerCategory(int outlineLayer) {
  switch (outlineLayer) {
    case 380: return 25;
    case 300: return 26;
    case 240: return 27;
    case 190: return 28;
    case 120: return 29;
    case 60: return 30;
    default: return 0;
  }
}

}  // namespace

bool OutlineCategoryShown(const RadarControls& controls, int outlineLayer, int k) {
  // The range test must come before k is used as an array index.
  if (!controls.outlines[0] || k < 1 || k > kMapCategories) return false;
  return controls.outlines[std::size_t(k)] || LayerCategory(outlineLayer) == k;
}

void DrawGridAndMaps(Canvas& canvas, const RadarControls& controls, int outlineLayer,
                     const ColourTables& colours, const MapDisplayLists& maps) {
  if (controls.colorLines[kLineGlobalGrid]) {
    canvas.setColor(ToCanvas(colours.displaycolors[kColorGlobalGrid]));
    CallList(canvas, maps.grid);
  }
  for (int k = 1; k <= kMapCategories; ++k) {
    if (!OutlineCategoryShown(controls, outlineLayer, k)) continue;
    canvas.setColor(ToCanvas(colours.outlinecolors[std::size_t(k)]));
    CallList(canvas, maps.outlines[std::size_t(k)]);
  }
  if (!controls.waypoints[0]) return;
  for (int k = 1; k <= kMapCategories; ++k) {
    if (!controls.waypoints[std::size_t(k)]) continue;
    canvas.setColor(ToCanvas(colours.waypointcolors[std::size_t(k)]));
    CallList(canvas, maps.waypoints[std::size_t(k)]);
  }
}

void DrawGlobeTexture(Canvas& canvas, const RadarControls& controls, float viewDist,
                      const FrameGlobals& globals) {
  // White leaves the picture's own colours unchanged where the texture is multiplied by the
  // current colour. With automatic height on, the default threshold is 750 + 6372.5 = 7122.5 km
  // from the earth's centre.
  canvas.setColor({1, 1, 1});
  if (controls.world && (!controls.autoheight || viewDist > globals.autoheightdist))
    CallList(canvas, globals.textureList);
}

}  // namespace radar_frame

}  // namespace torvask
