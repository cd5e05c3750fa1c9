#pragma once
// The world layers of a frame drawn from the shared display lists: the
// global grid, the outline and waypoint categories, and the globe texture.
#include "gl/canvas.h"
#include "radar/frame/frame_inputs.h"

namespace torvask {

namespace radar_frame {

// True when outline category k (1..30) shows: its line is checked, or the
// window's outline layer selects it (25 with 380, 26 with 300, 27 with 240,
// 28 with 190, 29 with 120, 30 with 60); never while the master line is off.
bool OutlineCategoryShown(const RadarControls& controls, int outlineLayer, int k);

void DrawGridAndMaps(Canvas& canvas, const RadarControls& controls, int outlineLayer,
                     const ColourTables& colours, const MapDisplayLists& maps);

// The globe texture, when switched on and not hidden by the automatic height.
void DrawGlobeTexture(Canvas& canvas, const RadarControls& controls, float viewDist,
                      const FrameGlobals& globals);

}  // namespace radar_frame

}  // namespace torvask
