#pragma once
// What one frame of a radar window reads, as plain values: the state of the
// window's controls (defaults as a fresh settings file gives them), the
// window's own fields, the program's globals and the tables of the traffic
// core. The window fills these from its controls before every frame.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "radar/frame/label_layout.h"
#include "radar/frame/map_lists.h"
#include "radar/frame/stack_lines.h"
#include "traffic/core/colour_tables.h"
#include "traffic/core/feed_tick.h"
#include "traffic/core/flight_table.h"

namespace torvask {

namespace radar_frame {

// Lines of the colour list `cbcolors` whose check marks switch parts of the frame.
enum ColorListLine : int {
  kLineRadarRings = 2,
  kLineGlobalGrid = 3,
  kLineSeparation = 4,
  kLineFlightStrip = 18,
  kLineStatusLines = 19,
  kLineMetar = 21,
  kLineColourCodes = 22,
  kLineClimbing = 25,
  kLineDescending = 26,
  kLineDirectionFinder = 28,
  kLineUserFirst = 30,
  kLineUserLast = 42,
  kLineOnGround = 44,
  kLineVehicles = 45,
};
inline constexpr int kColorListLines = 52;
inline constexpr int kUserColorLines = kLineUserLast - kLineUserFirst + 1;  // 13
// The user lines 30..42 colour with the entries 32..44 of displaycolors.
inline constexpr int kUserLineToColor = 2;

// Items of the altitude filter combos `cbupper` and `cblower`: "UNL",
// "450" ... "000" in steps of 10, "GND".
inline constexpr int kFilterItems = 48;
inline constexpr int kFilterGndItem = 47;
// The item's text; empty for an index the list does not have.
std::string AltitudeFilterItem(int index);
// Hundreds of feet: "UNL" 999, "GND" 0, else the number (1 when none).
int AltitudeFilterValue(int index);

// The state of a radar window's controls that the frame reads.
struct RadarControls {
  std::array<bool, kColorListLines> colorLines;             // cbcolors check marks
  std::array<std::string, kUserColorLines> userColorTexts;  // texts of lines 30..42
  std::array<bool, kMapCategories + 1> outlines;            // cboutlines, 0 = master
  std::array<bool, kMapCategories + 1> waypoints;           // cbwaypoints, 0 = master
  int upperIndex = 0;                                       // cbupper
  int lowerIndex = kFilterGndItem;                          // cblower
  int vectorIndex = 1;                                      // cbvector: "30", "60", "90", "120"
  int trailStepIndex = 1;                                   // cbtrails1: "1", "5", "6", "12"
  int ringsIndex = 5;                                       // cbrings: "10" ... "100"
  bool inner = true;                                        // cbinner
  // Symbol, trail and vector buttons per altitude class.
  bool okvector = true, xvector = true, gndvector = true;
  bool oktrails = true, xtrails = true, gndtrails = true;
  bool oksymbol = true, xsymbol = true, gndsymbol = true;
  bool spbshowregs = false;   // labels show type and registration of user-coloured flights
  bool spbstacklist = false;  // the frame fills the window's stack list
  int fontIndex = 0;          // cbfont: "8", "10"
  bool usercolorshowonly = false, spbdiamonds = true, spbhideall = false;
  bool atctrails = true, userstyle = false;  // cbatctrails, cbuserstyle
  bool world = false, autoheight = true;     // cbworld, cbautoheight

  RadarControls();
};

// Items of the ring-spacing combo; empty for an index it does not have.
std::string RingSpacingItem(int index);

// Fields of the radar window the frame reads.
struct RadarWindowFields {
  int tag = 1;
  int width = 640, height = 480;  // client size of pnradar
  int PickedFlight = -1, PickedFlight2 = -1, FollowedFlight = -1;
  int SeparationMode = 0;  // 0, 3, 5 or 10 nm
  int OutlineLayer = 300;  // 0, 60, 120, 190, 240, 300, 380
  bool LabelsOff = false, CentreMarkOff = true, HudOff = false;
  int DefaultLabelPos = 0;  // 0..7, where a label without track goes
  StackBoxes stackBoxes = DefaultStackBoxes();
  bool MouseShiftCtrl = false;  // Ctrl held at the last mouse move
  std::string RingLat = "53.5300", RingLon = "10.1600";
  std::string MetarText, TafText, ShortTafText;
  int WxMode = 0;  // 0..4
  float AisVectorDivisor = 6.0f;
  bool AisHidden = false;
};

// The program-wide values a frame reads.
struct FrameGlobals {
  bool settingsbusy = false, quitting = false;
  bool unlocked = true;     // the display lock is open
  bool screensolid = true;  // boxes get a filled background
  float autoheightdist = 750.0f + 6372.5f;
  std::string maxvratenocolorchange = "400";
  int traillength = kTrailLength;
  bool planeplotter = false;                                         // cbplaneplotter
  std::array<bool, kFeedServers> serverEnabled{true, false, false};  // cbsrv, cbsrv1, cbsrv2
  bool showWinds = false, showTemp = false;  // label editor's cbshowwinds, cbshowtemp
  // Radar-site segments of the radar control window: cbssrdraw, cbpr1..4, lbssr1..4.
  bool ssrDraw = false;
  std::array<bool, 4> ssrSite{};
  std::array<std::vector<std::string>, 4> ssrLines;
  std::uint32_t textureList = 0;  // globe texture; 0 while none is made
  // The label editor's layout (null: the default layout) and the control
  // window's "Mark flight label".
  const LabelLayout* labelLayout = nullptr;
  bool markLabel = true;
  // The stack window of each radar window (tag 1, tag 2): sort buttons and "UC only".
  struct StackWindow {
    bool sortid = true, sortalt = false, sortreg = false;
    bool uconly = false;
  };
  std::array<StackWindow, 2> stackWindows;
  const StackWindow& stackWindow(int tag) const { return stackWindows[tag == 2 ? 1 : 0]; }
  bool pcrMonitorRunning = false;  // the PCR-1000 monitor's timer; it never starts
};

// The tables of the traffic core, read only.
struct FrameTables {
  const std::vector<Tflight>& flights;
  const std::vector<Ttrail>& trails;
  const ColourTables& colours;
  const FeedState& feed;
  const MapDisplayLists& maps;
  const Clock& clock;
};

}  // namespace radar_frame

}  // namespace torvask
