/*
 * Decides what a pointer event means from its position, the button, the modifiers and the flight
 * under the pointer, and returns the decision as a value. A move works out the picked flight and
 * any pan; a press then takes that flight as input, so presses rely on the moves before them.
 * Presses are sorted by edge, middle button and filter fields before the left and right rules
 * apply. The pixel ranges follow the head-up boxes that scene.cpp draws. WheelNotches alone keeps
 * state between calls.
 */
#include "radar/input/pointer_rules.h"

#include <cstdlib>

#include "radar/input/view_steps.h"

namespace torvask {

namespace radar_input {

namespace {

constexpr int kEdge = 10;
constexpr int kReach = 6;
constexpr int kLastLabelPos = 7;

bool In(int v, int low, int high) { return v >= low && v <= high; }

// The altitude filter fields: X 52..97, upper Y 5..12, lower Y 16..28.
bool InFilterColumn(int x) { return In(x, 52, 97); }
bool InUpperFilter(int x, int y) { return InFilterColumn(x) && In(y, 5, 12); }
bool InLowerFilter(int x, int y) { return InFilterColumn(x) && In(y, 16, 28); }

// Compared as a whole: with another modifier held as well, a press counts as neither of the two.
const ShiftState kCtrlOnly{false, true, false};
const ShiftState kAltOnly{false, false, true};

PressOutcome Outcome(PressAction action, int flight = -1) {
  PressOutcome out;
  out.action = action;
  out.flight = flight;
  return out;
}

PressOutcome RightPress(const PressInput& in) {
  // This column is taken before any flight is looked at, so a right press on a symbol here does
  // not reach it.
  if (In(in.x, 2, 50))
    return Outcome(In(in.y, 141, 158) ? PressAction::ToggleAutoLabel : PressAction::Redraw);
  const bool onFlight = in.pickedFlight2 != -1;
  if (onFlight && in.shift == kCtrlOnly) return Outcome(PressAction::Follow, in.pickedFlight2);
  if (!onFlight && in.shift == kAltOnly) return Outcome(PressAction::StepDefaultLabelPos);
  if (!onFlight) return Outcome(PressAction::StopFollowing);
  return Outcome(PressAction::StepFlightLabel, in.pickedFlight2);
}

PressOutcome Select(const PressInput& in) {
  // A followed flight stays selected.
  if (in.followedFlight != -1) return Outcome(PressAction::Redraw);
  return Outcome(PressAction::Select, in.pickedFlight2);
}

PressOutcome LeftPress(const PressInput& in) {
  if (in.pickedFlight2 != -1 && in.shift == kAltOnly)
    return Outcome(PressAction::FetchRoute, in.pickedFlight2);
  if (!In(in.x, 2, 50)) return Select(in);
  // While locked, a press on this field falls through to Select.
  if (In(in.y, 4, 30) && in.unlocked) return Outcome(PressAction::StepSeparation);
  if (In(in.y, 32, 50)) {
    if (!in.unlocked) return Outcome(PressAction::AskPassword);
    // x 10..24 maximises, 25..49 restores, and 50 does nothing; x below 10 was already taken by
    // the window edge.
    if (in.x < 25) return Outcome(PressAction::Maximise);
    return Outcome(in.x <= 49 ? PressAction::Normalise : PressAction::None);
  }
  return Select(in);
}

}  // namespace

HudField WheelFieldAt(int x, int y, bool unlocked) {
  if (InUpperFilter(x, y)) return HudField::UpperFilter;
  if (InLowerFilter(x, y)) return HudField::LowerFilter;
  // Catches what the two fields above leave over, rows 13 to 15, so it must come after them.
  if (InFilterColumn(x) && In(y, 5, 28)) return HudField::FilterGap;
  if (In(x, 3, 50) && In(y, 5, 28) && unlocked) return HudField::Separation;
  if (In(x, 619, 650) && In(y, 5, 29)) return HudField::Layer;
  return HudField::None;
}

std::uint16_t FilterKey(HudField field, bool up) {
  if (field == HudField::UpperFilter) return up ? '7' : '6';
  if (field == HudField::LowerFilter) return up ? '9' : '8';
  return 0;
}

int WheelNotches::add(HudField field, int delta) {
  constexpr int kNotch = 120;
  if (field != field_) sum_ = 0;
  field_ = field;
  sum_ += delta;
  // Division rounds towards zero, so both directions behave alike: deltas 50, 50, 50 give 0, 0, 1
  // and keep 30; -150 gives -1 and keeps -30.
  const int notches = sum_ / kNotch;
  sum_ -= notches * kNotch;
  return notches;
}

bool NearPictureEdge(int x, int y, int width, int height) {
  // At a width of 800, x 10 to 790 is inside; 9 and 791 are edge.
  return x < kEdge || y < kEdge || x > width - kEdge || y > height - kEdge;
}

int FlightInReach(const radar_frame::RadarCaches& caches, const std::vector<Tflight>& flights,
                  int x, int y, int height) {
  // With height 600, a pointer at y 100 becomes 500 and meets symbols whose ScreenY is 494 to 506.
  const int fromBottom = height - y;
  // The caches and the flight table may differ in length; the shorter one bounds both indexes.
  const int count = std::min(caches.size(), int(flights.size()));
  for (int i = 0; i < count; ++i) {
    const auto k = std::size_t(i);
    if (!caches.RasterValid[k] || flights[k].dropped || flights[k].nopos) continue;
    if (std::abs(caches.ScreenY[k] - fromBottom) <= kReach &&
        std::abs(caches.ScreenX[k] - x) <= kReach)
      return i;
  }
  return -1;
}

MoveOutcome PointerMoved(const MoveInput& in, const radar_frame::RadarCaches& caches,
                         const std::vector<Tflight>& flights, const RadarCamera& camera) {
  MoveOutcome out;
  out.dragCursor = NearPictureEdge(in.x, in.y, in.width, in.height);
  out.pickedFlight2 = in.pickedFlight2;
  const int reached = FlightInReach(caches, flights, in.x, in.y, in.height);
  if (reached >= 0) {
    // The first flight hovered stays until the pointer leaves every flight.
    const bool shown = !in.usercolorshowonly || in.spbdiamonds ||
                       caches.UserColored[std::size_t(reached)];
    if (in.pickedFlight2 == -1 && shown) {
      out.pickedFlight2 = reached;
      out.redraw = true;
    }
    // Over a symbol there is no pan and the pan cursor stays put, even if the flight is not shown.
    // A drag that crosses one pauses, and the next move off it covers the whole gap.
    return out;
  }
  if (in.pickedFlight2 != -1 && !in.dragMode) {
    out.pickedFlight2 = -1;
    out.redraw = true;
  }
  // Set without a button too, so the first move of a drag is measured from the latest position.
  out.setPanCursor = true;
  if (!in.leftOrMiddleHeld) return out;
  out.pan = true;
  out.targets =
      DragPanTargets(camera, in.screenX - in.panCursorX, in.screenY - in.panCursorY);
  return out;
}

PressOutcome PointerPressed(const PressInput& in) {
  // The edge wins over the fields: at y 5 to 9 a press on the upper filter moves the window, and
  // the filter answers from y 10.
  if (NearPictureEdge(in.x, in.y, in.width, in.height)) return Outcome(PressAction::MoveWindow);
  if (in.button == PointerButton::Middle) return Outcome(PressAction::ToggleDragMode);
  PressOutcome out;
  const bool left = in.button == PointerButton::Left, right = in.button == PointerButton::Right;
  const HudField filter = InUpperFilter(in.x, in.y)   ? HudField::UpperFilter
                          : InLowerFilter(in.x, in.y) ? HudField::LowerFilter
                                                      : HudField::None;
  if ((left || right) && filter != HudField::None) {
    out.action = PressAction::FilterKey;
    out.key = FilterKey(filter, left);
  } else if (right) {
    out = RightPress(in);
  } else if (left) {
    out = LeftPress(in);
  }
  // Must follow the branches, since RightPress and LeftPress replace the whole outcome.
  out.clearDragMode = true;
  return out;
}

DoubleClickAction DoubleClickAt(int x, int y) {
  // Tested first because the filter fields lie inside the dead area below: (70, 20) opens the
  // filter, (70, 29) does nothing, (70, 40) centres.
  if (InFilterColumn(x) && In(y, 5, 28)) return DoubleClickAction::OpenFilter;
  if ((y < 30 && x < 102) || (y < 255 && x < 55)) return DoubleClickAction::None;
  return DoubleClickAction::Centre;
}

int NextLabelPos(int pos) { return pos >= kLastLabelPos || pos < 0 ? 0 : pos + 1; }

}  // namespace radar_input

}  // namespace torvask
