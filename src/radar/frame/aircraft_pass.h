#pragma once
// The first aircraft pass of a frame, drawn while the globe projection is
// active: for every aircraft with a position its altitude class and colour,
// its window point (stored in the window's caches), and what lies on the
// globe: separation circle, speed vector, closest-approach extensions,
// direction-finder line, radar-site segments and trail dots. It also finds
// the closest approach of the selected and the hovered aircraft.
#include <string>

#include "gl/canvas.h"
#include "radar/frame/frame_inputs.h"
#include "radar/frame/radar_caches.h"

namespace torvask {

namespace radar_frame {

// Altitude classes.
enum AltitudeClass : int { kClassShown = 1, kClassFiltered = 2, kClassOnGround = 3 };

// The altitude filter of a frame, hundreds of feet.
struct AltitudeFilter {
  int upper = 999, lower = 0;
  bool lowerIsGnd = true;  // cblower on "GND"
};
AltitudeFilter AltitudeFilterOf(const RadarControls& controls);
int AltitudeClassOf(const std::string& altlabel, const AltitudeFilter& filter);

// Speed vector divisor of the cbvector item: ground speed / k nm.
double VectorDivisor(int vectorIndex);
// Trail step of the cbtrails1 item.
int TrailStep(int trailStepIndex);

// An aircraft's colour and the user colour that may win over it.
struct FlightColours {
  ColorTriple colour;
  ColorTriple userColour;
  bool userColored = false;
};
FlightColours FlightColoursOf(const Tflight& f, const RadarControls& controls,
                              const std::string& maxvratenocolorchange,
                              const ColourTables& colours);

// The closest approach of the selected and the hovered aircraft, for the
// read-out of the second pass. Lives for one frame.
struct ClosestApproachResult {
  bool available = false;
  double firstDistance = 0, smallest = 0;  // nautical miles
  int timeSec = 0;                         // time to go
  RasterPos pointA, pointB;                // window points at closest approach
  std::string labelA, labelB;              // at most 8 characters
  std::string levelA, levelB;              // at most 7 characters
  bool verticalAlarm = false;
};
// The label with its first "!" removed, trimmed, cut to 8 characters.
std::string ApproachLabel(const std::string& label);
// The level (hundreds of feet) after timeSec seconds, never below 0.
int PredictedLevel(int timeSec, double vratenum, int altfl);
// "350=", "120+150": three digits at least, the trend sign, the selected altitude.
std::string PredictedLevelText(int level, double vratenum, const std::string& selalt);

struct AircraftPassInput {
  const RadarControls& controls;
  const RadarWindowFields& fields;
  const FrameGlobals& globals;
  const FrameTables& tables;
};

ClosestApproachResult RunAircraftFirstPass(Canvas& canvas, const AircraftPassInput& in,
                                           RadarCaches& caches);

}  // namespace radar_frame

}  // namespace torvask
