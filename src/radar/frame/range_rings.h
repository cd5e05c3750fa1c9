#pragma once
// The radar rings of a window around its ring centre.
#include "gl/canvas.h"
#include "radar/frame/frame_inputs.h"

namespace torvask {

namespace radar_frame {

struct RingCentre {
  float lat = 0, lon = 0;
};
// The ring centre texts read as degrees; a text that is no number gives 1.0.
RingCentre RingCentreOf(const RadarWindowFields& fields);

// The rings and radials when the "Radar rings/radials" line is checked.
void DrawRangeRings(Canvas& canvas, const RadarControls& controls, const RadarWindowFields& fields,
                    const ColourTables& colours);

}  // namespace radar_frame

}  // namespace torvask
