#pragma once
// What the pointer does over a radar window's picture: which head-up field
// a position lies in, which flight is in reach, and what a wheel step, a
// move, a press or a double click is to do. The rules decide; the window
// carries out what they return. Positions are pixels of the picture (origin
// top left, y down) as the frame draws them.
#include <cstdint>
#include <vector>

#include "platform/virtual_keys.h"
#include "radar/frame/globe.h"
#include "radar/frame/radar_caches.h"
#include "traffic/core/flight_table.h"

namespace torvask {

namespace radar_input {

// The head-up fields the wheel steps.
enum class HudField { None, UpperFilter, LowerFilter, FilterGap, Separation, Layer };
// The separation field answers only while the display lock is open.
HudField WheelFieldAt(int x, int y, bool unlocked);
// The filter key of one wheel notch or click: upper 7 up, 6 down; lower 9
// up, 8 down; 0 for any other field.
std::uint16_t FilterKey(HudField field, bool up);

// Sums wheel deltas over the head-up fields to whole notches of 120, so a
// fine-grained wheel steps a field once a notch. Moving to another field
// starts the sum afresh.
class WheelNotches {
 public:
  // Whole notches to apply now (sign: direction); the rest is kept.
  int add(HudField field, int delta);

 private:
  HudField field_ = HudField::None;
  int sum_ = 0;
};

// Within 10 pixels of an edge of the picture: the window is dragged from there.
bool NearPictureEdge(int x, int y, int width, int height);

// The first flight (index order) whose symbol lies within 6 pixels of the
// point; -1 when none. The caches count y from the bottom.
int FlightInReach(const radar_frame::RadarCaches& caches, const std::vector<Tflight>& flights,
                  int x, int y, int height);

struct MoveInput {
  int x = 0, y = 0, width = 0, height = 0;  // picture pixels
  int screenX = 0, screenY = 0;             // the pointer on the screen
  bool leftOrMiddleHeld = false;
  int pickedFlight2 = -1;
  bool dragMode = false;
  bool usercolorshowonly = false, spbdiamonds = true;
  int panCursorX = 0, panCursorY = 0;
};

struct MoveOutcome {
  bool dragCursor = false;  // else the cross-hair
  int pickedFlight2 = -1;   // the flight under the pointer from now on
  bool redraw = false;
  bool setPanCursor = false;  // PanCursorX, PanCursorY := the screen position
  bool pan = false;           // the view's targets become `targets`
  GlobeView targets;
};

MoveOutcome PointerMoved(const MoveInput& in, const radar_frame::RadarCaches& caches,
                         const std::vector<Tflight>& flights, const RadarCamera& camera);

enum class PointerButton { Left, Right, Middle, Other };

struct PressInput {
  int x = 0, y = 0, width = 0, height = 0;
  PointerButton button = PointerButton::Left;
  ShiftState shift;
  int pickedFlight2 = -1;  // the flight under the pointer, -1 none
  int followedFlight = -1;
  bool unlocked = true;
};

enum class PressAction {
  None,
  MoveWindow,           // the user drags the window by its edge
  ToggleDragMode,       // middle button
  FilterKey,            // `key` goes to the keyboard map
  ToggleAutoLabel,      // then redraw
  Redraw,
  Follow,               // followed and picked := `flight`, GPS centring off, redraw
  StepDefaultLabelPos,  // redraw
  StopFollowing,        // followed and picked := -1, redraw
  StepFlightLabel,      // `flight`'s label placed by the user one step on, redraw
  FetchRoute,           // `flight`'s route looked up, redraw
  StepSeparation,       // redraw
  Maximise,             // normal bounds kept
  Normalise,
  AskPassword,
  Select,               // unless following: picked := `flight` (pick mark), redraw
};

struct PressOutcome {
  PressAction action = PressAction::None;
  bool clearDragMode = false;
  std::uint16_t key = 0;
  int flight = -1;
};

PressOutcome PointerPressed(const PressInput& in);

enum class DoubleClickAction { OpenFilter, None, Centre };
DoubleClickAction DoubleClickAt(int x, int y);

// Label positions 0..7 step round.
int NextLabelPos(int pos);

}  // namespace radar_input

}  // namespace torvask
