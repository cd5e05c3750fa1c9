/*
 * Reads the ring centre from the window's text fields and draws the range rings around it, with
 * the spacing and inner-ring choice of the controls; nothing is drawn while the ring line of the
 * colour list is off.
 */
#include "radar/range_rings.h"

#include "platform/text_helpers.h"
#include "radar/frame_format.h"
#include "radar/primitives.h"

namespace radar_frame {

RingCentre RingCentreOf(const RadarWindowFields& fields) {
  return {float(StrToFloatDot(fields.RingLat)), float(StrToFloatDot(fields.RingLon))};
}

void DrawRangeRings(Canvas& canvas, const RadarControls& controls, const RadarWindowFields& fields,
                    const ColourTables& colours) {
  if (!controls.colorLines[kLineRadarRings]) return;
  const RingCentre c = RingCentreOf(fields);
  drawradarrings(canvas, c.lat, c.lon, ToCanvas(colours.displaycolors[kColorRadarRings]),
                 RingSpacingItem(controls.ringsIndex), controls.inner);
}

}  // namespace radar_frame
