#pragma once
// The fixed boxes of a radar window's overlay that belong to no aircraft:
// the head-up display (separation mode, altitude filter, wind and
// temperature switches, window-size fields or the lock), the clock box and
// the direction-finder read-out. Boxes are given as x1, x2 and t1, t2
// measured from the top of the panel.
#include <string>
#include <string_view>

#include "gl/canvas.h"
#include "platform/clock.h"

namespace torvask {

namespace radar_frame {

// "----" for 0, "10NM" for 10, otherwise a blank, the number and "NM".
std::string SeparationModeText(int mode);
// "hh:nn:ss UTC - hh:nn:ss LT".
std::string ClockText(TDateTime utc, TDateTime local);
// "QDR: 045°/12.3"; empty while the bearing is "?". A bearing above 360
// is taken less 360.
std::string DirectionFinderText(std::string_view bearingText, std::string_view rangeText);

struct HudInput {
  int height = 0;
  bool solid = true;              // screensolid: boxes get their filled background
  CanvasColor background, boxes;  // displaycolors 0 and 3
  int separationMode = 0;
  std::string upperText, lowerText;  // the altitude filter combos
  bool showWinds = false, showTemp = false;
  bool unlocked = true;
};
void DrawHud(Canvas& canvas, const HudInput& in);

// The clock box at the top, framed in the flight-strip colour.
void DrawClockBox(Canvas& canvas, int height, bool solid, const CanvasColor& background,
                  const CanvasColor& frame, const std::string& text);

// The direction-finder box in the bottom right corner; nothing for an empty text.
void DrawDirectionFinderBox(Canvas& canvas, int width, int height, bool solid,
                            const CanvasColor& background, const CanvasColor& frame,
                            const std::string& text);

}  // namespace radar_frame

}  // namespace torvask
