#pragma once
// The flight strip of the selected (else the hovered) aircraft at the top of
// a radar window, and the closest-approach read-out beside it: their texts
// as plain functions and their drawing.
#include <string>
#include <string_view>
#include <vector>

#include "gl/canvas.h"
#include "radar/frame/aircraft_pass.h"
#include "radar/frame/frame_format.h"
#include "traffic/core/flight_table.h"

namespace torvask {

namespace radar_frame {

// "N53.630 E010.000": hemisphere letters, zeros so that degrees have two
// (latitude) or three (longitude) digits; "N?????" / "E?????" for a
// position text that is no number.
std::string StripPositionText(const Tflight& f);
// ">350 H270 i250 t430 m780 Q1013 b15> r8> [V] (-1100)": the selected
// altitude and the enhanced-surveillance values the aircraft has.
std::string EnhancedSurveillanceText(const Tflight& f);

// Where strip and read-out sit: moved left and up to the window's top while
// the head-up display is off, right while the PCR-1000 monitor runs.
struct StripOffsets {
  float dx = 0, dy = 0;
};
StripOffsets StripOffsetsOf(bool hudOff, bool pcrMonitorRunning);

struct StripTextsInput {
  const Tflight& flight;
  std::string_view bearing, range;  // the window's polar texts of the aircraft
  int height = 0;
  StripOffsets offsets;
};
// The strip's texts with their window positions (empty texts left out).
std::vector<PlacedText> FlightStripTexts(const StripTextsInput& in);

// The read-out's three lines at their positions.
std::vector<PlacedText> ReadoutTexts(const ClosestApproachResult& approach, TDateTime utcNow,
                                     int height, StripOffsets offsets);

struct StripColours {
  CanvasColor background, strip, distress, ident;
};

void DrawFlightStrip(Canvas& canvas, const StripTextsInput& in, bool solid,
                     const StripColours& colours);
// The fill turns to distress when the predicted miss is inside the
// separation and the levels are close.
void DrawClosestApproachReadout(Canvas& canvas, const ClosestApproachResult& approach,
                                int separationMode, TDateTime utcNow, int height,
                                StripOffsets offsets, bool solid, const StripColours& colours);

}  // namespace radar_frame

}  // namespace torvask
