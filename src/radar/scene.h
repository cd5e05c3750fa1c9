#pragma once
// One frame of a radar window apart from the aircraft: the globe
// projection, the world layers (radar rings, grid, map outlines and
// waypoints, globe texture), the centre mark and the overlay boxes (weather,
// clock, direction finder, head-up display, status lines). The aircraft
// passes and the flight strip are drawn through hooks at their places.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "gl/canvas.h"
#include "platform/clock.h"
#include "radar/map_lists.h"
#include "radar/scene_texts.h"

// Colour tables as the renderer reads them: 45 display colours, and the
// outline and waypoint colours by category (index 0 unused).
struct RadarColors {
  std::array<CanvasColor, 45> display{};
  std::array<CanvasColor, 31> outline{};
  std::array<CanvasColor, 31> waypoint{};
};

// Entries of the display colours the frame uses.
enum RadarColorEntry : int {
  kColorBackground = 0,
  kColorRadarRings = 1,
  kColorGlobalGrid = 2,
  kColorRangeRings = 3,   // separation circles, head-up display
  kColorFlightStrip = 14,
  kColorFlightList = 15,  // window name and status lines
  kColorMetar = 17,
  kColorDirectionFinder = 30,
};

// Lines of the colour list whose check marks switch parts of the frame.
enum ColorListLine : int {
  kLineRadarRings = 2,
  kLineGlobalGrid = 3,
  kLineStatusLines = 19,
  kLineMetar = 21,
  kLineDirectionFinder = 28,
};

struct SceneInput {
  int width = 0, height = 0;  // client size of the drawing panel
  int tag = 1;
  float viewLat = 0, viewLon = 0, viewDist = 0;

  const RadarColors* colors = nullptr;
  std::array<bool, 52> colorLines{};     // check marks of the colour list
  std::array<bool, 31> outlineLines{};   // line 0 is the master switch
  std::array<bool, 31> waypointLines{};
  int outlineLayer = 0;                  // 380, 300, 240, 190, 120, 60 pick categories 25..30
  MapDisplayLists lists;

  std::string ringLat, ringLon;          // ring centre texts
  std::string ringSpacing = "10";        // ring-spacing combo text
  bool clearInnerRing = false;

  bool worldTexture = false;             // globe picture box
  bool autoHeight = false;
  float autoHeightDist = 0;
  std::uint32_t textureList = 0;

  bool centreMarkOff = true;
  bool hudOff = false;
  bool screensolid = false;
  bool unlocked = true;
  bool showWinds = false, showTemp = false;
  int separationMode = 0;
  std::string upperText = "UNL", lowerText = "GND";
  WeatherTexts weather;
  TDateTime utc = 0, local = 0;

  // Direction finder: the picked flight's range and bearing texts, when one is picked.
  bool directionFinderFlight = false;
  std::string bearingText, rangeText;

  long long cycleMs = 0;
  std::array<bool, 3> serversEnabled{true, false, false};
  std::array<int, 3> serverretry{-2, -2, -2};
};

struct SceneHooks {
  std::function<void(Canvas&)> firstAircraftPass;   // on the globe
  std::function<void(Canvas&)> secondAircraftPass;  // in window pixels
  std::function<void(Canvas&)> flightStrip;         // strip and closest-approach read-out
};

// The outline categories the outline layer selects, beside their check marks.
bool OutlineLayerSelects(int outlineLayer, int category);

void DrawSceneFrame(Canvas& canvas, const SceneInput& in, const SceneHooks& hooks = {});
