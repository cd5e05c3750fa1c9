// The pointer rules of the radar window: head-up fields under the wheel,
// wheel notches, hovering, drag panning, presses and double clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radar/input/pointer_rules.h"

using namespace torvask;
using namespace torvask::radar_input;

namespace {

TEST(PointerRulesTest, WheelFieldsLieAtFixedPixels) {
  struct Row {
    int x, y;
    bool unlocked;
    HudField want;
  };
  // The rows sit on both sides of the borders: y 12 is the last row of the upper filter, 13 lies
  // in the gap, and 16 to 28 belong to the lower filter. The layer field reaches one row further,
  // to y 29. Locking the window takes the separation field away from the wheel, as (20, 10) shows.
  const Row rows[] = {
      {52, 5, true, HudField::UpperFilter},  {97, 12, true, HudField::UpperFilter},
      {60, 13, true, HudField::FilterGap},   {60, 16, true, HudField::LowerFilter},
      {60, 28, true, HudField::LowerFilter}, {60, 29, true, HudField::None},
      {51, 10, true, HudField::None},        {3, 5, true, HudField::Separation},
      {50, 28, true, HudField::Separation},  {20, 10, false, HudField::None},
      {619, 5, true, HudField::Layer},       {650, 29, true, HudField::Layer},
      {651, 10, false, HudField::None},      {300, 300, true, HudField::None},
  };
  for (const Row& r : rows)
    EXPECT_EQ(WheelFieldAt(r.x, r.y, r.unlocked), r.want) << r.x << "," << r.y;
  // The flag picks one of two keys per filter field. True gives the keys that a left press on the
  // same field gives in the press table below, false those of a right press.
  EXPECT_EQ(FilterKey(HudField::UpperFilter, true), '7');
  EXPECT_EQ(FilterKey(HudField::UpperFilter, false), '6');
  EXPECT_EQ(FilterKey(HudField::LowerFilter, true), '9');
  EXPECT_EQ(FilterKey(HudField::LowerFilter, false), '8');
  // The layer field is stepped without a key, so 0 stands for no key here.
  EXPECT_EQ(FilterKey(HudField::Layer, true), 0);
}

TEST(PointerRulesTest, WheelNotchesSumFineStepsPerField) {
  // One notch is 120 wheel units. The object keeps the remainder between calls, so three steps of
  // 40 add up to one notch on the third call, and a step of -240 gives two notches at once.
  WheelNotches n;
  EXPECT_EQ(n.add(HudField::Layer, 120), 1);
  EXPECT_EQ(n.add(HudField::Layer, -240), -2);
  EXPECT_EQ(n.add(HudField::Layer, 40), 0);
  EXPECT_EQ(n.add(HudField::Layer, 40), 0);
  EXPECT_EQ(n.add(HudField::Layer, 40), 1);
  EXPECT_EQ(n.add(HudField::Layer, 60), 0);
  // Had the 60 left over from the layer field been kept, this 60 would complete a notch. The
  // remainder is now 60 for the separation field, which the next -60 brings back to 0, so that
  // -120 then gives exactly -1.
  EXPECT_EQ(n.add(HudField::Separation, 60), 0) << "another field starts afresh";
  EXPECT_EQ(n.add(HudField::Separation, -60), 0);
  EXPECT_EQ(n.add(HudField::Separation, -120), -1);
}

// Two aircraft drawn at (100, 480 - 200) and (300, 480 - 200) of a 640 x 480 picture.
struct Scene {
  radar_frame::RadarCaches caches{4};
  std::vector<Tflight> flights = std::vector<Tflight>(4);
  RadarCamera camera;

  Scene() {
    // A flight can be found only if it is not dropped, has a position and has a valid raster
    // point, so flights 1 and 2 get all three. Tests then take away one condition at a time.
    for (int i : {1, 2}) {
      flights[std::size_t(i)].dropped = false;
      flights[std::size_t(i)].nopos = false;
      caches.RasterValid[std::size_t(i)] = 1;
      caches.ScreenX[std::size_t(i)] = i == 1 ? 100 : 300;
      // ScreenY counts from the bottom of the picture while the pointer's y counts from the top,
      // so 480 - 200 = 280 here is met by a pointer at y = 200.
      caches.ScreenY[std::size_t(i)] = 480 - 200;
    }
    camera.ViewLat = camera.TargetLat = 50;
    camera.ViewLon = camera.TargetLon = 8;
    camera.ViewDist = camera.TargetDist = 6450;
    // With PanScale equal to PanRefDist the drag factor s is 1, which leaves only the distance
    // band to scale a drag.
    camera.PanScale = camera.PanRefDist;
  }
  // Builds the input for a pointer at (x, y) of a window whose picture starts at (1000, 500) on
  // the screen. The pan cursor rests at the picture's centre, so the drag offset is (x - 320, y -
  // 240): a pointer at (200, 200) gives (-120, -40).
  MoveInput at(int x, int y) const {
    MoveInput in;
    in.x = x, in.y = y, in.width = 640, in.height = 480;
    in.screenX = x + 1000, in.screenY = y + 500;
    in.panCursorX = 1000 + 320, in.panCursorY = 500 + 240;
    return in;
  }
};

TEST(PointerRulesTest, FlightsInReachOfSixPixelsOnlyWhenShownAndPositioned) {
  Scene s;
  // Reach is tested on each axis by itself: 6 pixels off in both directions still hits, though the
  // straight distance is about 8.5. Seven pixels on a single axis miss.
  EXPECT_EQ(FlightInReach(s.caches, s.flights, 106, 194, 480), 1);
  EXPECT_EQ(FlightInReach(s.caches, s.flights, 107, 200, 480), -1);
  EXPECT_EQ(FlightInReach(s.caches, s.flights, 100, 207, 480), -1);
  s.flights[1].nopos = true;
  EXPECT_EQ(FlightInReach(s.caches, s.flights, 100, 200, 480), -1);
  s.flights[1].nopos = false;
  s.flights[1].dropped = true;
  EXPECT_EQ(FlightInReach(s.caches, s.flights, 100, 200, 480), -1);
  s.flights[1].dropped = false;
  s.caches.RasterValid[1] = 0;
  EXPECT_EQ(FlightInReach(s.caches, s.flights, 100, 200, 480), -1);
}

TEST(PointerRulesTest, HoverKeepsTheFirstFlightUntilThePointerLeavesAll) {
  Scene s;
  MoveInput in = s.at(100, 200);
  MoveOutcome out = PointerMoved(in, s.caches, s.flights, s.camera);
  EXPECT_EQ(out.pickedFlight2, 1);
  EXPECT_TRUE(out.redraw);
  EXPECT_FALSE(out.setPanCursor);

  in = s.at(300, 200);  // straight onto another flight
  // The caller carries the picked flight from one move to the next by passing it in again. Flight
  // 1 therefore stays picked even though flight 2 is now under the pointer, and nothing has
  // changed that would need a redraw.
  in.pickedFlight2 = 1;
  out = PointerMoved(in, s.caches, s.flights, s.camera);
  EXPECT_EQ(out.pickedFlight2, 1);
  EXPECT_FALSE(out.redraw);

  in = s.at(200, 200);  // no flight: cleared, but not in drag mode
  in.pickedFlight2 = 1;
  // Drag mode holds on to the picked flight although the pointer is on none. Once it is off, the
  // same position clears the pick and asks for a redraw.
  in.dragMode = true;
  EXPECT_EQ(PointerMoved(in, s.caches, s.flights, s.camera).pickedFlight2, 1);
  in.dragMode = false;
  out = PointerMoved(in, s.caches, s.flights, s.camera);
  EXPECT_EQ(out.pickedFlight2, -1);
  EXPECT_TRUE(out.redraw);
  EXPECT_TRUE(out.setPanCursor);
  EXPECT_FALSE(out.pan);
}

TEST(PointerRulesTest, UserColourFilterLimitsHoverUnlessDiamondsAreShown) {
  Scene s;
  MoveInput in = s.at(100, 200);
  // With this filter on, a flight without a user colour cannot be picked by hovering. Either
  // marking it in UserColored or showing the diamonds lifts the limit.
  in.usercolorshowonly = true;
  in.spbdiamonds = false;
  EXPECT_EQ(PointerMoved(in, s.caches, s.flights, s.camera).pickedFlight2, -1);
  s.caches.UserColored[1] = 1;
  EXPECT_EQ(PointerMoved(in, s.caches, s.flights, s.camera).pickedFlight2, 1);
  s.caches.UserColored[1] = 0;
  in.spbdiamonds = true;
  EXPECT_EQ(PointerMoved(in, s.caches, s.flights, s.camera).pickedFlight2, 1);
}

TEST(PointerRulesTest, DragPansOnlyAwayFromFlights) {
  Scene s;
  MoveInput in = s.at(200, 200);
  in.leftOrMiddleHeld = true;
  const MoveOutcome out = PointerMoved(in, s.caches, s.flights, s.camera);
  ASSERT_TRUE(out.pan);
  EXPECT_TRUE(out.setPanCursor);
  // dx = -120, dy = -40 at k = 500, s = 1.
  EXPECT_FLOAT_EQ(out.targets.lon, 8 + 120 / 500.0f);
  // The view moves against the pointer, so the map seems to follow the hand: 120 pixels to the
  // left raise the longitude to 8.24, and 40 pixels up lower the latitude to 49.92.
  EXPECT_FLOAT_EQ(out.targets.lat, 50 - 40 / 500.0f);
  in = s.at(100, 200);
  const MoveOutcome onFlight = PointerMoved(in, s.caches, s.flights, s.camera);
  EXPECT_FALSE(onFlight.pan);
  EXPECT_FALSE(onFlight.setPanCursor);
}

TEST(PointerRulesTest, PicturesEdgeShowsTheDragCursor) {
  Scene s;
  // The edge is 10 pixels wide: x below 10 or above 640 - 10 = 630, and y above 480 - 10 = 470.
  // The border values 10, 630 and 470 themselves are inside.
  for (const auto& [x, y, edge] : std::vector<std::tuple<int, int, bool>>{
           {9, 200, true}, {10, 200, false}, {631, 200, true}, {630, 200, false},
           {200, 9, true}, {200, 471, true}, {200, 470, false}})
    EXPECT_EQ(PointerMoved(s.at(x, y), s.caches, s.flights, s.camera).dragCursor, edge)
        << x << "," << y;
}

TEST(PointerRulesTest, PressesFollowTheFirstMatchingRule) {
  using B = PointerButton;
  using A = PressAction;
  // The flags stand in the order shift, ctrl, alt.
  constexpr ShiftState kNone{}, kCtrl{false, true, false}, kAlt{false, false, true},
      kCtrlShift{true, true, false};
  struct Row {
    const char* name;
    int x, y;
    B button;
    ShiftState shift;
    int onFlight, followed;
    bool unlocked;
    A want;
    std::uint16_t key;
    int flight;
  };
  // Rules are tried in order and the first match wins, so the edge row moves the window although
  // flight 3 is under the pointer. The last column names a flight only for actions that work on
  // one: while flight 5 is followed, a left press on flight 3 just redraws and returns -1.
  const Row rows[] = {
      {"edge, any button", 5, 200, B::Right, kNone, 3, -1, true, A::MoveWindow, 0, -1},
      {"middle", 300, 300, B::Middle, kNone, -1, -1, true, A::ToggleDragMode, 0, -1},
      {"upper filter left", 60, 11, B::Left, kNone, -1, -1, true, A::FilterKey, '7', -1},
      {"upper filter right", 60, 12, B::Right, kNone, -1, -1, true, A::FilterKey, '6', -1},
      {"lower filter left", 60, 20, B::Left, kNone, -1, -1, true, A::FilterKey, '9', -1},
      {"lower filter right", 60, 20, B::Right, kNone, -1, -1, true, A::FilterKey, '8', -1},
      {"auto label box", 20, 150, B::Right, kNone, -1, -1, true, A::ToggleAutoLabel, 0, -1},
      {"right on the left column", 20, 100, B::Right, kNone, 3, -1, true, A::Redraw, 0, -1},
      {"ctrl right on a flight", 300, 300, B::Right, kCtrl, 3, -1, true, A::Follow, 0, 3},
      {"ctrl shift right on a flight", 300, 300, B::Right, kCtrlShift, 3, -1, true,
       A::StepFlightLabel, 0, 3},
      {"right on a flight", 300, 300, B::Right, kNone, 3, -1, true, A::StepFlightLabel, 0, 3},
      {"alt right off flights", 300, 300, B::Right, kAlt, -1, -1, true, A::StepDefaultLabelPos,
       0, -1},
      {"right off flights", 300, 300, B::Right, kCtrl, -1, 4, true, A::StopFollowing, 0, -1},
      {"alt left on a flight", 300, 300, B::Left, kAlt, 3, -1, true, A::FetchRoute, 0, 3},
      {"separation field", 20, 10, B::Left, kNone, -1, -1, true, A::StepSeparation, 0, -1},
      {"separation field locked", 20, 10, B::Left, kNone, -1, -1, false, A::Select, 0, -1},
      {"maximise", 20, 40, B::Left, kNone, -1, -1, true, A::Maximise, 0, -1},
      {"normal size", 30, 40, B::Left, kNone, -1, -1, true, A::Normalise, 0, -1},
      {"size field end", 50, 40, B::Left, kNone, -1, -1, true, A::None, 0, -1},
      {"size field locked", 20, 40, B::Left, kNone, -1, -1, false, A::AskPassword, 0, -1},
      {"left column below", 20, 300, B::Left, kNone, 3, -1, true, A::Select, 0, 3},
      {"left picks", 300, 300, B::Left, kNone, 3, -1, true, A::Select, 0, 3},
      {"left off flights", 300, 300, B::Left, kNone, -1, -1, true, A::Select, 0, -1},
      {"left while following", 300, 300, B::Left, kNone, 3, 5, true, A::Redraw, 0, -1},
      {"other button", 300, 300, B::Other, kNone, 3, -1, true, A::None, 0, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PressInput in;
    in.x = r.x, in.y = r.y, in.width = 640, in.height = 480;
    in.button = r.button;
    in.shift = r.shift;
    in.pickedFlight2 = r.onFlight;
    in.followedFlight = r.followed;
    in.unlocked = r.unlocked;
    const PressOutcome out = PointerPressed(in);
    EXPECT_EQ(out.action, r.want);
    EXPECT_EQ(out.key, r.key);
    EXPECT_EQ(out.flight, r.flight);
    // Any other outcome in the table ends drag mode, even one with no action. Moving the window
    // must not end it, and the middle button toggles it by its own action.
    const bool keepsDragMode = r.want == A::MoveWindow || r.want == A::ToggleDragMode;
    EXPECT_EQ(out.clearDragMode, !keepsDragMode);
  }
}

TEST(PointerRulesTest, DoubleClicksOpenTheFilterOrCentreOutsideTheHud) {
  struct Row {
    int x, y;
    DoubleClickAction want;
  };
  // The filter field opens its filter, and the rest of the head-up area swallows the click so that
  // the view does not jump. The left column ends after x = 54 and y = 254: one pixel further on
  // either axis centres the view.
  const Row rows[] = {
      {52, 5, DoubleClickAction::OpenFilter},  {97, 28, DoubleClickAction::OpenFilter},
      {100, 20, DoubleClickAction::None},      {40, 200, DoubleClickAction::None},
      {54, 254, DoubleClickAction::None},      {102, 20, DoubleClickAction::Centre},
      {55, 200, DoubleClickAction::Centre},    {40, 255, DoubleClickAction::Centre},
      {300, 300, DoubleClickAction::Centre},
  };
  for (const Row& r : rows) EXPECT_EQ(DoubleClickAt(r.x, r.y), r.want) << r.x << "," << r.y;
}

TEST(PointerRulesTest, LabelPositionsStepRound) {
  EXPECT_EQ(NextLabelPos(0), 1);
  EXPECT_EQ(NextLabelPos(6), 7);
  EXPECT_EQ(NextLabelPos(7), 0);
  // A value outside 0 to 7 restarts the ring at 0 instead of counting on from 12.
  EXPECT_EQ(NextLabelPos(12), 0);
}

}  // namespace
