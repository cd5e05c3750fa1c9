/*
 * Draws a window's radar rings around the centre parsed from its two text fields, afresh on each
 * call, so no parsed centre is kept between frames.
 */
#include "radar/frame/range_rings.h"

#include "platform/text_helpers.h"
#include "radar/frame/frame_format.h"
#include "radar/frame/primitives.h"

namespace torvask {

namespace radar_frame {

RingCentre RingCentreOf(const RadarWindowFields& fields) {
  return {float(StrToFloatDot(fields.RingLat)), float(StrToFloatDot(fields.RingLon))};
}

void DrawRangeRings(Canvas& canvas, const RadarControls& controls, const RadarWindowFields& fields,
                    const ColourTables& colours) {
  // Leaving first spares the parsing of the centre texts while the line is unchecked.
  if (!controls.colorLines[kLineRadarRings]) return;
  const RingCentre c = RingCentreOf(fields);
  drawradarrings(canvas, c.lat, c.lon, ToCanvas(colours.displaycolors[kColorRadarRings]),
                 RingSpacingItem(controls.ringsIndex), controls.inner);
}

}  // namespace radar_frame

}  // namespace torvask
