// The frame as a whole: when it draws, its projection, the world layers
// and their switches, the camera following a flight, the order of the
// later passes, and that a failing pass cannot escape the frame.
#include <gtest/gtest.h>

#include <stdexcept>

#include "../frame_test_scene.h"
#include "radar/frame/frame_world.h"

namespace torvask::radar_frame {
namespace {

using testing::Display;
using testing::FrameScene;

// Draws whole frames through a FrameScene and checks what the canvas recorded, what the camera and
// caches hold and what FrameResult reports. A test sets switches, calls draw() and reads the
// record, then often changes a switch and draws again; this works because a drawn frame replaces
// the record of the one before. The outline rule is checked by calling OutlineCategoryShown
// directly. Two overlay pass subclasses go into draw() by pointer, to watch or break a frame from
// inside.
TEST(DrawScene, NothingWhileSettingsAreBusy) {
  FrameScene s;
  s.draw();
  const std::size_t texts = s.drawn().texts.size();
  ASSERT_GT(texts, 0u);
  s.globals.settingsbusy = true;
  // A followed flight at 1.0, 2.0 would pull the view away from latitude 53.6, so the camera check
  // below shows that a busy frame returns before the following step.
  s.fields.FollowedFlight = 5;
  s.aircraft(5, 1.0f, 2.0f);
  const FrameResult r = s.draw();
  EXPECT_FALSE(r.drawn);
  EXPECT_FALSE(r.startTimer);  // the timer is left as it was
  EXPECT_EQ(s.drawn().texts.size(), texts);
  EXPECT_FLOAT_EQ(s.camera.ViewLat, 53.6f);
}

TEST(DrawScene, TimerStartsAgainUnlessQuitting) {
  FrameScene s;
  FrameResult r = s.draw();
  EXPECT_TRUE(r.drawn);
  EXPECT_TRUE(r.completed);
  EXPECT_TRUE(r.startTimer);
  s.globals.quitting = true;
  r = s.draw();
  EXPECT_TRUE(r.drawn);
  EXPECT_FALSE(r.startTimer);
}

TEST(DrawScene, ClearsInTheBackgroundColour) {
  FrameScene s;
  s.draw();
  EXPECT_EQ(s.canvas.background(), Display(s.colours, kColorRadarBackground));
}

TEST(DrawScene, FollowedFlightMovesViewAndTarget) {
  FrameScene s;
  s.aircraft(5, 48.1f, 11.5f);
  s.fields.FollowedFlight = 5;
  // One draw must move the camera first and project the aircraft afterwards; with the old camera
  // this flight would not land on the window centre.
  s.draw();
  EXPECT_FLOAT_EQ(s.camera.ViewLat, 48.1f);
  EXPECT_FLOAT_EQ(s.camera.TargetLat, 48.1f);
  EXPECT_FLOAT_EQ(s.camera.ViewLon, 11.5f);
  EXPECT_FLOAT_EQ(s.camera.TargetLon, 11.5f);
  EXPECT_EQ(s.caches.ScreenX[5], 400);  // the followed flight sits in the centre
  EXPECT_EQ(s.caches.ScreenY[5], 300);
}

std::vector<std::uint32_t> ListsCalled(const FrameScene& s) {
  std::vector<std::uint32_t> out;
  for (const auto& c : s.drawn().listCalls) out.push_back(c.list);
  return out;
}

bool Called(const FrameScene& s, std::uint32_t list) {
  for (std::uint32_t l : ListsCalled(s))
    if (l == list) return true;
  return false;
}

TEST(DrawScene, GridAndMapListsFollowTheirCheckMarks) {
  FrameScene s;
  s.fields.OutlineLayer = 0;
  s.draw();
  EXPECT_TRUE(Called(s, 100));
  EXPECT_TRUE(Called(s, 201));
  EXPECT_TRUE(Called(s, 330));
  // Index 0 also fixes the order: the grid is the first list called in the frame.
  EXPECT_EQ(s.drawn().listCalls[0].color, Display(s.colours, kColorGlobalGrid));
  s.controls.colorLines[kLineGlobalGrid] = false;
  s.controls.outlines[3] = false;
  s.controls.waypoints[0] = false;
  s.draw();
  EXPECT_FALSE(Called(s, 100));
  EXPECT_FALSE(Called(s, 203));
  // List 204 is still called, so clearing outlines[3] takes away its own list 203 and not the
  // whole group.
  EXPECT_TRUE(Called(s, 204));
  EXPECT_FALSE(Called(s, 301));
}

struct LayerCase {
  int layer, category;
  bool checked, master, shown;
};

TEST(DrawScene, OutlineLayerSelectsItsCategory) {
  // A category shows by its own check mark or by the layer value that belongs to it, and
  // outlines[0] must be on in both cases: 380 brings up 25 unchecked, 300 does not, and 380 with
  // the master off shows nothing.
  const LayerCase cases[] = {
      {380, 25, false, true, true}, {300, 26, false, true, true}, {240, 27, false, true, true},
      {190, 28, false, true, true}, {120, 29, false, true, true}, {60, 30, false, true, true},
      {300, 25, false, true, false}, {0, 26, false, true, false}, {380, 25, false, false, false},
      {0, 25, true, true, true},
  };
  for (const auto& c : cases) {
    RadarControls controls;
    controls.outlines[std::size_t(c.category)] = c.checked;
    controls.outlines[0] = c.master;
    EXPECT_EQ(OutlineCategoryShown(controls, c.layer, c.category), c.shown)
        << c.layer << " " << c.category;
  }
}

TEST(DrawScene, GlobeTextureByHeight) {
  FrameScene s;
  s.globals.textureList = 999;
  s.controls.world = true;
  s.draw();  // 7000 km is below the automatic height of 7122.5 km
  EXPECT_FALSE(Called(s, 999));
  s.camera.ViewDist = 8000;
  s.draw();
  EXPECT_TRUE(Called(s, 999));
  s.camera.ViewDist = 7000;
  // Without the automatic height the distance no longer matters: the same 7000 km that hid the
  // texture above now shows it.
  s.controls.autoheight = false;
  s.draw();
  EXPECT_TRUE(Called(s, 999));
}

TEST(DrawScene, RangeRingsAroundTheRingCentre) {
  FrameScene s;
  s.draw();
  const CanvasColor rings = Display(s.colours, kColorRadarRings);
  int n = 0;
  for (const auto& p : s.drawn().primitives) n += p.color == rings;
  // Nine primitives: four for the centre mark, one for each of the rings at 60, 120, 180 and 240
  // nm, and one that holds the radials together.
  EXPECT_EQ(n, 4 + 4 + 1);  // centre mark, rings at 60..240 nm, radials
  s.controls.colorLines[kLineRadarRings] = false;
  s.draw();
  n = 0;
  for (const auto& p : s.drawn().primitives) n += p.color == rings;
  EXPECT_EQ(n, 0);
}

TEST(DrawScene, CentreMarkWhenSwitchedOn) {
  FrameScene s;
  s.draw();
  // The scene starts with the mark off, and the field is a negative one: false turns the mark on.
  EXPECT_EQ(s.glyphs(10), 0);
  s.fields.CentreMarkOff = false;
  s.draw();
  ASSERT_EQ(s.glyphs(10), 1);
  for (const auto& g : s.drawn().glyphs)
    if (g.glyph == 10) {
      EXPECT_EQ(g.window.x, 400 - 4);
      EXPECT_EQ(g.window.y, 300 - 4);
    }
}

// Notes the call order and how many texts the canvas holds at the moment of each call, which the
// finished frame could no longer tell. The casts are unchecked and need the scene's canvas to be a
// RecordingCanvas.
struct OrderProbe : FrameOverlayPasses {
  std::vector<std::string> calls;
  std::size_t textsAtSecond = 0, textsAtStrip = 0;
  bool approachSeen = false;
  void secondPass(FrameContext& c) override {
    calls.push_back("second");
    textsAtSecond = static_cast<RecordingCanvas&>(c.canvas).frame().texts.size();
    approachSeen = c.approach.available;
  }
  void flightStripAndReadout(FrameContext& c) override {
    calls.push_back("strip");
    textsAtStrip = static_cast<RecordingCanvas&>(c.canvas).frame().texts.size();
  }
};

TEST(DrawScene, LaterPassesRunInTheirPlaces) {
  FrameScene s;
  s.fields.MetarText = "EDDH 1710Z 27010KT 9999 Q1013";
  OrderProbe probe;
  s.draw(&probe);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"second", "strip"}));
  EXPECT_EQ(probe.textsAtSecond, 0u);  // before the weather box and clock
  EXPECT_EQ(probe.textsAtStrip, 3u);   // weather line, pressure, clock
}

struct ThrowingPass : FrameOverlayPasses {
  void secondPass(FrameContext&) override { throw std::runtime_error("broken label"); }
};

TEST(DrawScene, AFailingPassEndsTheFrameQuietly) {
  FrameScene s;
  ThrowingPass broken;
  FrameResult r;
  EXPECT_NO_THROW(r = s.draw(&broken));
  // The exception is caught inside draw(), so completed is the sign that the frame broke off;
  // startTimer stays true and one bad frame does not stop the timer.
  EXPECT_TRUE(r.drawn);
  EXPECT_FALSE(r.completed);
  EXPECT_TRUE(r.startTimer);
}

TEST(DrawScene, OddWindowSizesDrawWithoutFailing) {
  for (auto [w, h] : {std::pair{0, 0}, {1, 1}, {5000, 20}}) {
    FrameScene s;
    s.fields.width = w;
    s.fields.height = h;
    s.aircraft(1, 53.6f, 10.0f);
    // Since draw() swallows exceptions, completed has to be tested here; a mere call would pass
    // even if a zero height or an extreme aspect ratio had made a pass throw.
    EXPECT_TRUE(s.draw().completed) << w << "x" << h;
  }
}

}  // namespace
}  // namespace torvask::radar_frame
