// The first aircraft pass: altitude classes, the colour chain, the window
// caches, skipped entries, the user-colour filter, vectors, circles,
// trails and the closest approach of the selected and hovered aircraft.
#include <gtest/gtest.h>

#include <cmath>

#include "../frame_test_scene.h"
#include "radar/frame/aircraft_pass.h"
#include "radar/frame/globe.h"
#include "radar/frame/glyphs.h"
#include "radar/frame/trigo.h"

namespace torvask::radar_frame {
namespace {

using testing::Display;
using testing::FrameScene;

// Tests the pass on two levels. Functions such as AltitudeClassOf, FlightColoursOf and
// PredictedLevel are called directly with tables of cases; the pass itself runs inside
// FrameScene::draw(), and its results are read from the caches, the recorded glyphs and
// primitives, and the approach in FrameResult. The caches are indexed by flight number and outlive
// a frame, so a test can draw, change a flight and see which values are kept. Lines and circles
// are found by their colour, which ties these checks to the palette.
struct ClassCase {
  const char* altlabel;
  int upperIndex, lowerIndex;
  int cls;
};

TEST(FrameAircraftClass, FromAltitudeLabelAndFilter) {
  // Items: 0 "UNL", 1 "450", 11 "350", 16 "300", 46 "000", 47 "GND".
  const ClassCase cases[] = {
      {"", 16, 11, kClassShown},       // no altitude label is never filtered
      {"F350", 0, 47, kClassShown},    {"F350", 11, 11, kClassShown},  // bounds inclusive
      {"F351", 11, 47, kClassFiltered}, {"F299", 0, 16, kClassFiltered},
      {"A045", 0, 46, kClassShown},    {"G000", 0, 47, kClassOnGround},
      {"G---", 0, 46, kClassFiltered}, {"Fxyz", 0, 46, kClassShown},  // no number reads as 1
  };
  // The list runs from high to low, so a larger index is a lower level and upperIndex is normally
  // the smaller number. F351 with upper item 11 is above 350 and filtered; F299 with lower item 16
  // is below 300 and filtered. The unreadable "Fxyz" counts as level 1, which lies between 000 and
  // UNL.
  for (const auto& c : cases) {
    RadarControls controls;
    controls.upperIndex = c.upperIndex;
    controls.lowerIndex = c.lowerIndex;
    EXPECT_EQ(AltitudeClassOf(c.altlabel, AltitudeFilterOf(controls)), c.cls)
        << c.altlabel << " " << c.upperIndex << "/" << c.lowerIndex;
  }
}

TEST(FrameAircraftClass, ComboItems) {
  EXPECT_EQ(AltitudeFilterItem(0), "UNL");
  EXPECT_EQ(AltitudeFilterItem(1), "450");
  EXPECT_EQ(AltitudeFilterItem(42), "040");
  EXPECT_EQ(AltitudeFilterItem(46), "000");
  EXPECT_EQ(AltitudeFilterItem(47), "GND");
  // One past the last item gives an empty text instead of failing.
  EXPECT_EQ(AltitudeFilterItem(48), "");
  // The divisor is the part of an hour that the vector covers: 3600 / 120 = 30 seconds for item 0
  // and 3600 / 30 = 120 seconds for item 3. Knots divided by it give the vector's length in
  // nautical miles.
  EXPECT_EQ(VectorDivisor(0), 120);
  EXPECT_EQ(VectorDivisor(2), 45);  // "90": 80 seconds of travel
  EXPECT_EQ(VectorDivisor(3), 30);
  EXPECT_EQ(TrailStep(0), 1);
  EXPECT_EQ(TrailStep(3), 12);
}

struct ColourCase {
  const char* name;
  int active;
  bool feedmark3;
  const char* label;
  const char* registration;
  const char* vrate;
  std::vector<std::pair<int, std::string>> userLines;  // line, text
  int colour;                                          // displaycolors entry
  int userColour;                                      // -1: not user coloured
};

TEST(FrameAircraftColour, Chain) {
  // The rows fix the precedence: inactive beats the feed mark, a later matching user line beats an
  // earlier one, and a climb or descent beats a user colour. The climb colour starts at +5, so +4
  // changes nothing. An empty search text is contained in any string, so it has to be skipped or
  // it would colour every aircraft.
  const ColourCase cases[] = {
      {"active", 1, false, "DLH1", "D-AIAB", "", {}, kColorActive, -1},
      {"inactive", 0, false, "DLH1", "D-AIAB", "", {}, kColorInactive, -1},
      {"third feed mark", 1, true, "DLH1", "D-AIAB", "", {}, kColorVehicle, -1},
      {"inactive beats the feed mark", 0, true, "DLH1", "", "", {}, kColorInactive, -1},
      {"user line on the label", 1, false, "DLH1", "D-AIAB", "", {{30, "DLH"}}, 32, 32},
      {"user line on the registration", 1, false, "KLM5", "D-AIAB", "", {{31, "AIA"}}, 33, 33},
      {"a later line wins", 1, false, "DLH1", "D-AIAB", "", {{30, "DLH"}, {35, "AIA"}}, 37, 37},
      {"empty text matches nothing", 1, false, "DLH1", "", "", {{30, ""}}, kColorActive, -1},
      {"climbing +5", 1, false, "DLH1", "", "+5", {}, 27, -1},
      {"climbing +4 keeps its colour", 1, false, "DLH1", "", "+4", {}, kColorActive, -1},
      {"climbing +12", 1, false, "DLH1", "", "+12", {}, 27, -1},
      {"descending -20", 1, false, "DLH1", "", " -20", {}, 28, -1},
      {"trend over a user colour", 1, false, "DLH1", "", "+30", {{30, "DLH"}}, 27, 32},
      {"one character", 1, false, "DLH1", "", "+", {}, kColorActive, -1},
  };
  // Palette entries that differ from one another are needed here; with two equal ones a wrong
  // choice could still compare equal.
  const ColourTables colours = testing::DistinctColours();
  for (const auto& c : cases) {
    RadarControls controls;
    for (int line = kLineUserFirst; line <= kLineUserLast; ++line)
      controls.colorLines[std::size_t(line)] = false;
    for (const auto& [line, text] : c.userLines) {
      controls.colorLines[std::size_t(line)] = true;
      controls.userColorTexts[std::size_t(line - kLineUserFirst)] = text;
    }
    Tflight f;
    f.active = c.active;
    f.feedmark3 = c.feedmark3;
    f.label = c.label;
    f.registration = c.registration;
    f.vrate = c.vrate;
    const FlightColours fc = FlightColoursOf(f, controls, "400", colours);
    EXPECT_EQ(fc.colour, colours.displaycolors[std::size_t(c.colour)]) << c.name;
    EXPECT_EQ(fc.userColored, c.userColour >= 0) << c.name;
    if (c.userColour >= 0) {
      EXPECT_EQ(fc.userColour, colours.displaycolors[std::size_t(c.userColour)]) << c.name;
    }
  }
}

TEST(FrameAircraftColour, TrendLinesSwitchTheTrendColours) {
  RadarControls controls;
  // +20 is well past the limit for a climb, so the switch alone keeps the aircraft in the active
  // colour.
  controls.colorLines[kLineClimbing] = false;
  Tflight f;
  f.active = 1;
  f.vrate = "+20";
  const ColourTables colours = testing::DistinctColours();
  EXPECT_EQ(FlightColoursOf(f, controls, "400", colours).colour,
            colours.displaycolors[kColorActive]);
}

TEST(FrameAircraftLevels, PredictedLevelTexts) {
  // The level is padded to three digits, then comes =, + or - for the sign of the rate, then the
  // selected level if there is one.
  EXPECT_EQ(PredictedLevelText(350, 0, ""), "350=");
  EXPECT_EQ(PredictedLevelText(120, 15, "150"), "120+150");
  EXPECT_EQ(PredictedLevelText(45, -10, ""), "045-");
  EXPECT_EQ(PredictedLevelText(5, 0, ""), "005=");
  EXPECT_EQ(PredictedLevelText(0, -1, "000"), "000-000");
  EXPECT_EQ(ApproachLabel(" DLH123 !"), "DLH123");
  // The mark is removed before the cut to eight characters; cutting first would leave the seven
  // letters ABCDEFG.
  EXPECT_EQ(ApproachLabel("!ABCDEFGHIJ"), "ABCDEFGH");
}

TEST(FrameAircraftLevels, PredictedLevelFollowsTheRateInHundredsOfFeetAMinute) {
  // The arguments are seconds, rate and present level, and the result is level + rate * seconds /
  // 60: 120 + 10 * 120 / 60 = 140. In the third case 50 - 30 * 600 / 60 = -250, which is raised to
  // 0.
  EXPECT_EQ(PredictedLevel(120, 10, 120), 140);  // two minutes at 1000 ft/min
  EXPECT_EQ(PredictedLevel(60, -20, 100), 80);
  EXPECT_EQ(PredictedLevel(600, -30, 50), 0);    // never below 0
  EXPECT_EQ(PredictedLevel(0, 50, -9), 0);       // unknown level
  EXPECT_EQ(PredictedLevel(30, 1, 350), 350);    // 350.5 rounds to even
}

TEST(FramePass, PositionedAircraftGetsCachesAndWindowPoint) {
  FrameScene s;
  s.aircraft(5, 53.6f, 10.0f);  // at the view centre
  s.draw();
  EXPECT_TRUE(s.caches.RasterValid[5]);
  EXPECT_TRUE(s.caches.RasterValidSaved[5]);
  EXPECT_EQ(s.caches.ScreenX[5], 400);
  EXPECT_EQ(s.caches.ScreenY[5], 300);
  EXPECT_FLOAT_EQ(s.caches.PosLat[5], 53.6f);
  EXPECT_FLOAT_EQ(s.caches.PosLon[5], 10.0f);
  // The cache holds the palette value itself, not the canvas colour that Display returns.
  EXPECT_EQ(s.caches.FlightColor[5], s.colours.displaycolors[kColorActive]);
  EXPECT_FALSE(s.caches.UserColored[5]);
}

TEST(FramePass, FarSideKeepsTheLastScreenPoint) {
  FrameScene s;
  s.aircraft(5, 53.6f, 10.0f);
  s.draw();
  s.flights[5].lat = -53.6f;  // behind the globe, beyond the far plane
  s.flights[5].lon = -170.0f;
  s.draw();
  // The window point is left stale on purpose of the test's contract: RasterValid must be read
  // first, because ScreenX and ScreenY still show where the aircraft was last seen.
  EXPECT_FALSE(s.caches.RasterValid[5]);
  EXPECT_EQ(s.caches.ScreenX[5], 400);
  EXPECT_EQ(s.caches.ScreenY[5], 300);
}

struct SkipCase {
  const char* name;
  bool dropped, nopos, ppdata, planeplotter;
  bool passed;
};

TEST(FramePass, SkippedEntriesKeepTheirCaches) {
  const SkipCase cases[] = {
      {"live", false, false, false, false, true},
      {"dropped", true, false, false, false, false},
      {"no position", false, true, false, false, false},
      {"planeplotter data, source off", false, false, true, false, false},
      {"planeplotter data, source on", false, false, true, true, true},
  };
  for (const auto& c : cases) {
    FrameScene s;
    Tflight& f = s.aircraft(9, 53.6f, 10.0f);
    f.dropped = c.dropped;
    f.nopos = c.nopos;
    f.ppdata = c.ppdata;
    s.globals.planeplotter = c.planeplotter;
    // A marker that the pass would overwrite with 400, the window centre, so finding -77
    // afterwards proves that the entry was skipped before its projection.
    s.caches.ScreenX[9] = -77;
    s.draw();
    EXPECT_EQ(bool(s.caches.passed[9]), c.passed) << c.name;
    EXPECT_EQ(s.caches.ScreenX[9] == -77, !c.passed) << c.name;
    EXPECT_EQ(bool(s.caches.RasterValid[9]), c.passed) << c.name;
  }
}

// Takes the RasterValid entries the second pass sees.
struct SecondPassProbe : FrameOverlayPasses {
  // Has to be a copy: the hidden entries are valid again once the second pass is over, so a look
  // at the caches after draw() would miss the filter.
  std::vector<std::uint8_t> seen;
  void secondPass(FrameContext& c) override { seen = c.caches.RasterValid; }
};

TEST(FramePass, UserColourFilterHidesOthersForTheSecondPassOnly) {
  FrameScene s;
  s.controls.usercolorshowonly = true;
  s.controls.colorLines[30] = true;
  s.controls.userColorTexts[0] = "KLM";
  s.aircraft(1, 53.6f, 10.0f).label = "KLM1";
  // Flights 2 and 5 keep the scene's own label, which does not match KLM, and are neither selected
  // nor hovered; they are the two that get hidden.
  s.aircraft(2, 53.5f, 10.0f);
  s.aircraft(3, 53.7f, 10.0f);  // selected
  s.aircraft(4, 53.6f, 10.1f);  // hovered
  s.aircraft(5, 53.6f, 9.9f);
  s.fields.PickedFlight = 3;
  s.fields.PickedFlight2 = 4;
  SecondPassProbe probe;
  s.draw(&probe);
  // Also proves that the probe was called, as the vector would otherwise be empty and the indexing
  // below out of range.
  ASSERT_EQ(probe.seen.size(), std::size_t(kMaxFlights));
  EXPECT_TRUE(probe.seen[1]);
  EXPECT_FALSE(probe.seen[2]);
  EXPECT_TRUE(probe.seen[3]);
  EXPECT_TRUE(probe.seen[4]);
  EXPECT_FALSE(probe.seen[5]);
  EXPECT_TRUE(s.caches.RasterValid[2]);  // back after the second pass
  EXPECT_TRUE(s.caches.UserColored[1]);
  EXPECT_EQ(s.glyphs(kGlyphDiamond), 2);  // the hidden ones as diamonds
  s.controls.spbdiamonds = false;
  s.draw();
  EXPECT_EQ(s.glyphs(kGlyphDiamond), 0);
}

// Lines of a colour with their lengths in nautical miles.
std::vector<double> LineLengthsNm(const FrameScene& s, const CanvasColor& colour) {
  // Finds two-point lines by colour and turns their ends back into latitude and longitude, so a
  // length can be compared in nautical miles. The y axis runs through the poles: latitude is
  // asin(y / r) and longitude atan2(x, z).
  std::vector<double> out;
  for (const auto& p : s.drawn().primitives) {
    if (p.kind != Primitive::Lines || p.color != colour || p.vertices.size() != 2) continue;
    const Vec3f a = p.vertices[0], b = p.vertices[1];
    // Globe points are in kilometres from the earth's centre and so lie more than 6000 away, while
    // window coordinates are far smaller; testing the first end is enough to tell the two apart.
    if (std::hypot(a.x, a.y, a.z) < 6000) continue;  // overlay lines
    const double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
    const double la = std::asin(ay / std::sqrt(ax * ax + ay * ay + az * az));
    const double lb = std::asin(by / std::sqrt(bx * bx + by * by + bz * bz));
    const GeoPoint pa{la * 180 / 3.141592653589793, std::atan2(ax, az) * 180 / 3.141592653589793};
    const GeoPoint pb{lb * 180 / 3.141592653589793, std::atan2(bx, bz) * 180 / 3.141592653589793};
    out.push_back(GcDistanceCourseDeg(pa.lat, pa.lon, pb.lat, pb.lon).distance);
  }
  return out;
}

TEST(FramePass, SpeedVectorCoversTheTimeOfTheVectorItem) {
  FrameScene s;
  Tflight& f = s.aircraft(5, 53.6f, 10.0f);
  f.track = "090";
  f.trackdeg = 90;
  f.gspeed = "450";
  f.gspeedkt = 450;
  s.controls.vectorIndex = 2;  // "90": 80 seconds
  s.draw();
  const auto lengths = LineLengthsNm(s, Display(s.colours, kColorActive));
  ASSERT_EQ(lengths.size(), 1u);
  // 450 kt / 45 = 10 nm, the same as 450 * 80 / 3600.
  EXPECT_NEAR(lengths[0], 10.0, 0.05);
  s.controls.okvector = false;  // class 1's vector button up
  s.draw();
  EXPECT_TRUE(LineLengthsNm(s, Display(s.colours, kColorActive)).empty());
}

TEST(FramePass, GroundVehicleGetsAShortStickAndNoCircle) {
  FrameScene s;
  s.fields.SeparationMode = 3;
  Tflight& f = s.aircraft(5, 53.6f, 10.0f);
  f.label = "FOLLOWv";
  f.altlabel = "G---";
  f.track = "180";
  f.trackdeg = 180;
  f.gspeed = "20";
  f.gspeedkt = 20;
  // Item 47 is GND. With item 46 as the lower bound "G---" would be filtered, as the class table
  // shows, and there would be no stick to measure.
  s.controls.lowerIndex = 47;
  s.draw();
  const auto lengths = LineLengthsNm(s, Display(s.colours, kColorActive));
  ASSERT_EQ(lengths.size(), 1u);
  // At 20 kt the ordinary 60 second vector would be 20 / 60 = 0.33 nm; the expected 0.033 nm shows
  // that the stick's length does not come from the speed.
  EXPECT_NEAR(lengths[0], 1.0 / 30.0, 0.01);
  EXPECT_TRUE(LineLengthsNm(s, Display(s.colours, kColorRangeRings)).empty());
}

struct CircleCase {
  int mode;
  const char* altlabel;
  bool drawn;
  double radius;
};

TEST(FramePass, SeparationCircles) {
  // The radius is half the separation, so the circles of two aircraft touch when they are exactly
  // that far apart. An aircraft without an altitude label passes the altitude filter but still
  // gets no circle.
  const CircleCase cases[] = {{0, "F350", false, 0}, {3, "F350", true, 1.5},
                              {5, "F350", true, 2.5}, {10, "F350", true, 5},
                              {3, "", false, 0},      {3, "F500", false, 0}};
  for (const auto& c : cases) {
    FrameScene s;
    s.fields.SeparationMode = c.mode;
    s.aircraft(5, 53.6f, 10.0f).altlabel = c.altlabel;
    s.controls.upperIndex = 6;  // "400": F500 is filtered
    s.draw();
    const CanvasColor rings = Display(s.colours, kColorRangeRings);
    // Points into the recorded frame, so it must not be used after another draw. The test for more
    // than 50 vertices keeps short lines of the same colour out.
    const RecordedPrimitive* circle = nullptr;
    for (const auto& p : s.drawn().primitives)
      if (p.color == rings && p.vertices.size() > 50 && p.kind == Primitive::Lines) circle = &p;
    EXPECT_EQ(circle != nullptr, c.drawn) << c.mode << " " << c.altlabel;
    if (!circle) continue;
    const Vec3f centre = GeoToGlobe(53.6f, 10.0f, kLineHeightKm);
    const Vec3f north = circle->vertices[0];
    // A straight distance in kilometres instead of one along the surface; at 5 nm or less the
    // difference is far below the one percent allowed. For mode 3 it should be about 1.5 * 1.852 =
    // 2.78 km.
    const double km = std::hypot(north.x - centre.x, north.y - centre.y, north.z - centre.z);
    EXPECT_NEAR(km / 1.852, c.radius, 0.01 * c.radius) << c.mode;
  }
}

struct TrailCase {
  const char* name;
  int count;
  bool wrapped;
  int stepIndex;
  const char* plotcode;
  int dots;
};

TEST(FramePass, TrailDots) {
  // Until the ring wraps, count is the number of points stored; afterwards the whole ring is used,
  // so a count of 3 does not limit the dots. Seven points at step 5 give the points 0 and 5, and
  // plot code 20 overrides the step.
  const TrailCase cases[] = {
      {"wrapped ring, step 5", 3, true, 1, "0", 6},    // points 0, 5, ... 25
      {"wrapped ring, step 12", 3, true, 3, "0", 3},   // 0, 12, 24
      {"seven points, step 5", 7, false, 1, "0", 2},   // 0 and 5
      {"seven points, every one", 7, false, 0, "0", 7},
      {"plot code 20 takes every point", 7, false, 1, "20", 7},
      {"empty ring", 0, false, 1, "0", 0},
  };
  for (const auto& c : cases) {
    FrameScene s;
    s.aircraft(5, 53.6f, 10.0f).plotcode = c.plotcode;
    s.trails[5].count = c.count;
    s.trails[5].wrapped = c.wrapped;
    s.controls.trailStepIndex = c.stepIndex;
    s.draw();
    EXPECT_EQ(s.glyphs(kGlyphTrailDot), c.dots) << c.name;
  }
}

TEST(FramePass, TrailsNeedTheirButtonAndTheTrailStyle) {
  FrameScene s;
  s.aircraft(5, 53.6f, 10.0f);
  // Gives the flight a full trail, so that the zero counts below come from the switches and not
  // from an empty ring.
  s.trails[5].wrapped = true;
  s.controls.oktrails = false;
  s.draw();
  EXPECT_EQ(s.glyphs(kGlyphTrailDot), 0);
  s.controls.oktrails = true;
  s.fields.LabelsOff = true;
  s.draw();
  EXPECT_EQ(s.glyphs(kGlyphTrailDot), 0);
}

// Two aircraft 20 nm apart flying towards each other at 300 kt each.
void HeadOn(FrameScene& s) {
  // The gap is 0.6 degrees of longitude, about 0.6 * 60 * 0.593 = 21.4 nm at this latitude. It
  // closes at 600 kt, so the two meet after roughly 128 seconds.
  Tflight& a = s.aircraft(10, 53.6f, 9.7f);
  Tflight& b = s.aircraft(20, 53.6f, 10.3f);
  for (Tflight* f : {&a, &b}) {
    f->gspeed = "300";
    f->gspeedkt = 300;
    f->coslat = std::cos(53.6 * 3.141592653589793 / 180);
    f->altfl = 350;
  }
  a.track = "090";
  a.trackdeg = 90;
  b.track = "270";
  b.trackdeg = 270;
  a.label = "DLH1 !";
  b.label = "KLM2";
  b.vratenum = -20;
  b.selalt = "300";
  s.fields.PickedFlight = 10;
  s.fields.PickedFlight2 = 20;
}

TEST(FramePass, ClosestApproachOfSelectedAndHovered) {
  FrameScene s;
  HeadOn(s);
  const FrameResult r = s.draw();
  ASSERT_TRUE(r.approach.available);
  EXPECT_GT(r.approach.timeSec, 0);
  EXPECT_LT(r.approach.smallest, 0.1);
  EXPECT_EQ(r.approach.labelA, "DLH1");
  EXPECT_EQ(r.approach.labelB, "KLM2");
  EXPECT_EQ(r.approach.levelA, "350=");
  // Takes the time from the result, so the level check follows the pass's own rounding of it. At
  // 128 seconds flight 20 would be at 350 - 20 * 128 / 60 = 307.3, giving "307-300"; that is 43
  // levels below 350, and the alarm needs fewer than 8.
  const int t = r.approach.timeSec;
  const int levelB = int(std::nearbyint(350 - 20.0 * t / 60));
  EXPECT_EQ(r.approach.levelB, std::to_string(levelB) + "-300");
  EXPECT_EQ(r.approach.verticalAlarm, std::abs(350 - levelB) < 8);
  EXPECT_TRUE(r.approach.pointA.valid);
  EXPECT_TRUE(r.approach.pointB.valid);
  // Same level: both extension lines in the distress colour.
  EXPECT_EQ(LineLengthsNm(s, Display(s.colours, kColorDistress)).size(), 2u);
}

TEST(FramePass, ClosestApproachNeedsBothGroundSpeeds) {
  FrameScene s;
  HeadOn(s);
  // Clears the text and leaves gspeedkt at 300: the empty text alone marks the speed as unknown.
  s.flights[20].gspeed.clear();
  EXPECT_FALSE(s.draw().approach.available);
  FrameScene apart;
  HeadOn(apart);
  // Both now head west at the same speed, so the gap does not shrink. The track text still says
  // 090, which shows that the course is taken from trackdeg.
  apart.flights[10].trackdeg = 270;  // flying apart: nothing ahead
  EXPECT_FALSE(apart.draw().approach.available);
}

TEST(FramePass, ExtensionLinesInIdentWhenLevelsDiffer) {
  FrameScene s;
  HeadOn(s);
  // The line colour goes by the present levels, here 350 and 300. In the head-on scene they are
  // equal, although flight 20 is descending, and the lines take the distress colour.
  s.flights[20].altfl = 300;
  s.draw();
  const auto ident = LineLengthsNm(s, Display(s.colours, kColorIdent));
  // Ten minutes at 300 kt are 50 nm; the first 300 / 60 = 5 nm belong to the speed vector, which
  // has another colour, so the extension measures 45 nm.
  ASSERT_EQ(ident.size(), 2u);
  // Vector (60 s at the default item) and extension reach ten minutes: 50 nm.
  EXPECT_NEAR(ident[0], 50.0 - 5.0, 0.2);
}

TEST(FramePass, RadarSiteSegmentsOnceWhileAnAircraftReachesThem) {
  FrameScene s;
  s.globals.ssrDraw = true;
  s.globals.ssrSite[0] = true;
  // Two segments and two spare items that make no third one.
  s.globals.ssrLines[0] = {"53.0", "9.0", "54.0", "10.0", "53.5", "9.5", "53.6", "10.5", "1", "2"};
  const CanvasColor site = ToCanvas(s.colours.outlinecolors[27]);
  // Counts anew on each call, so it must be called after the draw whose segments are wanted.
  auto segments = [&] {
    int n = 0;
    for (const auto& p : s.drawn().primitives) n += p.color == site;
    return n;
  };
  s.draw();
  EXPECT_EQ(segments(), 0);  // no positioned aircraft
  for (int i : {1, 2, 3}) s.aircraft(i, 53.6f, 10.0f + 0.1f * float(i));
  s.draw();
  // Four texts make a segment, two latitude and longitude pairs, so ten texts give two and leave
  // two over. Drawn once per aircraft, the three flights would have made six.
  EXPECT_EQ(segments(), 2);
  s.controls.outlines[27] = false;
  s.draw();
  EXPECT_EQ(segments(), 0);
}

TEST(FramePass, DirectionFinderLineToTheRingCentre) {
  FrameScene s;
  s.aircraft(5, 54.0f, 11.0f);
  s.fields.RingLat = "53.5";
  s.fields.RingLon = "10.0";
  const CanvasColor df = ToCanvas(s.colours.outlinecolors[28]);
  // The pointers lead into the record of the latest frame, so the lambda is called again after
  // each draw instead of keeping its result.
  auto dfLines = [&] {
    std::vector<const RecordedPrimitive*> out;
    for (const auto& p : s.drawn().primitives)
      if (p.color == df) out.push_back(&p);
    return out;
  };
  s.draw();
  EXPECT_TRUE(dfLines().empty());
  s.fields.PickedFlight2 = 5;
  s.draw();
  EXPECT_TRUE(dfLines().empty());  // hovered needs Ctrl
  s.fields.MouseShiftCtrl = true;
  s.draw();
  ASSERT_EQ(dfLines().size(), 1u);
  const Vec3f centre = GeoToGlobe(53.5f, 10.0f, kLineHeightKm);
  // Exact equality is possible because the expected point goes through GeoToGlobe at line height;
  // it also shows that the ring centre was read from its texts and is the second end of the line.
  EXPECT_EQ(dfLines()[0]->vertices[1], centre);
}

}  // namespace
}  // namespace torvask::radar_frame
