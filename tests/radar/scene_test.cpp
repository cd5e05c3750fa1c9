// The frame's world layers and overlay boxes, drawn on a recording canvas,
// and the texts of its overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gl/recording_canvas.h"
#include "radar/globe.h"
#include "radar/scene.h"
#include "radar/scene_texts.h"

namespace {

TEST(ViewCentreText, InsertsOneZeroPerLimitBelow) {
  const struct {
    float lat, lon;
    const char* text;
  } cases[] = {
      {53.63f, 9.99f, "N53.63 E009.99"},  {-5.5f, -0.25f, "S05.50 W0000.25"},
      {0.5f, 120.0f, "N000.50 E120.00"},  {-45.0f, -75.5f, "S45.00 W075.50"},
      {9.999f, 0, "N010.00 E0000.00"},    {90, -180, "N90.00 W180.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(ViewCentreText(c.lat, c.lon), c.text) << c.text;
}

TEST(StatusLines, NameCentreCycleAltitudeThenEnabledServers) {
  // The altitude is the distance less the earth radius of 6372.5, so 6500 gives 127.5 km. The last
  // two arguments hold one entry per server: a disabled server gets no line, -1 means connected,
  // -2 searching without a countdown, and 4 the seconds left.
  const auto lines = StatusLines(2, 53.63f, 9.99f, 6500, 42, {false, true, true}, {-2, -1, 4});
  const std::vector<std::string> expected{"<RADAR 2>", "N53.63 E009.99", "Cycle:  42 ms",
                                          "Alt:  127.5 km", "", "Connected to Tavrix (2)",
                                          "Searching Tavrix (3) in 4 sec"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(ServerStatusLines({true, true, false}, {-2, -2, -2}),
            (std::vector<std::string>{"Searching Tavrix ...", "Searching Tavrix (2) ..."}));
  EXPECT_EQ(CycleText(0), "Cycle:   0 ms");
  EXPECT_EQ(CycleText(1234), "Cycle: 1234 ms");
  EXPECT_EQ(AltitudeText(42372.5f), "Alt: 36000.0 km");
}

TEST(OverlayTexts, ClockSeparationAndDirectionFinder) {
  const TDateTime utc = EncodeDateTime({2026, 12, 17, 4, 5, 6});
  const TDateTime local = EncodeDateTime({2026, 12, 17, 5, 5, 6});
  EXPECT_EQ(ClockText(utc, local), "04:05:06 UTC - 05:05:06 LT");
  EXPECT_EQ(SeparationModeText(0), "----");
  EXPECT_EQ(SeparationModeText(3), " 3NM");
  EXPECT_EQ(SeparationModeText(10), "10NM");
  EXPECT_EQ(DirectionFinderText("45", "12.3"), "QDR: 045\xB0/12.3");
  // The bearing is brought below 360 and padded to three digits, so 365 shows as 005. Text that is
  // no number gives an empty line instead of a wrong bearing.
  EXPECT_EQ(DirectionFinderText("365", "1"), "QDR: 005\xB0/1");
  EXPECT_EQ(DirectionFinderText("?", "1"), "");
}

TEST(WeatherBoxTexts, ModesPlaceTheReportsFromTheTwelfthCharacter) {
  const std::string metar = "2026/12/17 EDDH 170350Z 27010KT 9999 FEW020 05/02 Q1013 NOSIG=";
  std::string taf = "2026/12/17 TAF EDDH 170500Z 1706/1812 27012KT 9999 FEW025";
  while (taf.size() < 200) taf += " TEMPO 1706/1712 4000 RA";
  // The date and its space take 11 characters, so the reports are read from index 11. The forecast
  // has grown to 201 characters; the remaining 190 are too many for one line of 97 but fit into
  // two.
  const int width = 700;  // L = 97
  WeatherTexts wx{0, metar, taf, "2026/12/17 SHORT"};
  auto t = WeatherBoxTexts(wx, width);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0], (PlacedText{metar.substr(11), 4, 4, "12"}));
  // The pressure group is repeated as a separate text in the larger font, above the report line.
  EXPECT_EQ(t[1], (PlacedText{"Q1013", 4, 20, "18"}));

  wx.mode = 1;
  t = WeatherBoxTexts(wx, width);
  ASSERT_EQ(t.size(), 2u);
  // Heights count from the bottom of the window, so the first line has the larger y.
  EXPECT_EQ(t[0].y, 24);
  EXPECT_EQ(t[1].y, 8);
  EXPECT_EQ(t[0].text + t[1].text, taf.substr(11)) << "nothing lost or repeated";

  wx.mode = 4;
  t = WeatherBoxTexts(wx, width);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].y, 27);
  EXPECT_EQ(t[1], (PlacedText{"SHORT", 4, 12, "12"}));

  wx.mode = 3;
  t = WeatherBoxTexts(wx, width);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[1].y, 15);
  EXPECT_EQ(t[2].y, 2);

  // This text ends before the twelfth character, so there is nothing to place. "Loading..." is
  // just as short but is recognised and replaced by its own message.
  wx.metar = "short";
  wx.mode = 0;
  EXPECT_TRUE(WeatherBoxTexts(wx, width).empty());
  wx.metar = "Loading...";
  wx.mode = 2;
  EXPECT_EQ(WeatherBoxTexts(wx, width), (std::vector<PlacedText>{{"Loading WX data...", 4, 4, "12"}}));
  // An unknown mode draws nothing, even with a full report at hand.
  wx.mode = 7;
  wx.metar = metar;
  EXPECT_TRUE(WeatherBoxTexts(wx, width).empty());
}

class SceneTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each colour table uses its own channel, red, green or blue, with the index as hundredths. A
    // recorded colour thus tells both the table and the entry, except for index 0, which is black
    // in all three.
    for (std::size_t i = 0; i < colors_.display.size(); ++i)
      colors_.display[i] = {float(i) / 100, 0, 0};
    for (std::size_t k = 0; k < colors_.outline.size(); ++k) colors_.outline[k] = {0, float(k) / 100, 0};
    for (std::size_t k = 0; k < colors_.waypoint.size(); ++k) colors_.waypoint[k] = {0, 0, float(k) / 100};
    in_.width = 800;
    in_.height = 600;
    in_.viewLat = 53.6f;
    in_.viewLon = 10;
    in_.viewDist = 7000;
    in_.colors = &colors_;
    in_.colorLines.fill(true);
    in_.lists.grid = 500;
    // List numbers carry their table and index: 103 is outline 3 and 207 is waypoint 7, so the
    // recorded calls can be read directly.
    for (int k = 1; k <= 30; ++k) {
      in_.lists.outlines[std::size_t(k)] = 100 + std::uint32_t(k);
      in_.lists.waypoints[std::size_t(k)] = 200 + std::uint32_t(k);
    }
    in_.weather = {0, "2026/12/17 EDDH 170350Z 27010KT Q1013", "", ""};
    in_.directionFinderFlight = true;
    in_.bearingText = "90";
    in_.rangeText = "10";
  }

  bool drew(std::string_view text) const {
    const auto& t = canvas_.frame().texts;
    return std::any_of(t.begin(), t.end(), [&](const RecordedText& r) { return r.text == text; });
  }
  // The pointer refers into the recorded frame, so use it before the next DrawSceneFrame, which
  // records a new one.
  const RecordedText* find(std::string_view text) const {
    for (const auto& r : canvas_.frame().texts)
      if (r.text == text) return &r;
    return nullptr;
  }
  std::vector<std::uint32_t> calls() const {
    std::vector<std::uint32_t> out;
    for (const auto& c : canvas_.frame().listCalls) out.push_back(c.list);
    return out;
  }

  RadarColors colors_;
  SceneInput in_;
  RecordingCanvas canvas_;
};

TEST_F(SceneTest, OverlayBoxesAndTextsInTheirColours) {
  DrawSceneFrame(canvas_, in_);
  EXPECT_EQ(canvas_.background(), colors_.display[0]);
  const RecordedText* clock = find(ClockText(0, 0));
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->window.x, 108);
  EXPECT_EQ(clock->window.y, 580);
  EXPECT_EQ(clock->color, colors_.display[14]);
  const RecordedText* name = find("<RADAR 1>");
  ASSERT_NE(name, nullptr);
  // The text is set flush right: nine characters of 6 pixels and a margin of 4 give x = 742. The
  // direction finder below does the same with twelve characters of 12 pixels and no margin.
  EXPECT_EQ(name->window.x, 800 - 6 * 9 - 4);
  EXPECT_EQ(name->window.y, 600 - 13);
  EXPECT_EQ(name->color, colors_.display[15]);
  const RecordedText* sep = find("----");
  ASSERT_NE(sep, nullptr);
  EXPECT_EQ(sep->color, colors_.display[3]);
  EXPECT_EQ(sep->size, FontSize::Size18);
  const RecordedText* df = find("QDR: 090\xB0/10");
  ASSERT_NE(df, nullptr);
  EXPECT_EQ(df->window.x, 800 - 12 * 12);
  EXPECT_EQ(df->window.y, 10);
  EXPECT_TRUE(drew("Q1013"));
  EXPECT_TRUE(drew("Max"));
  EXPECT_FALSE(drew("LOCKED"));
  EXPECT_FALSE(drew("WND"));
}

TEST_F(SceneTest, HudOffLeavesOnlyTheDirectionFinderAndTheStrip) {
  in_.hudOff = true;
  int stripCalls = 0;
  // The first two hooks, the aircraft passes, may be left empty. The third draws the strip and has
  // to run even though the head-up display is off.
  DrawSceneFrame(canvas_, in_, {nullptr, nullptr, [&](Canvas&) { ++stripCalls; }});
  EXPECT_EQ(stripCalls, 1);
  EXPECT_TRUE(drew("QDR: 090\xB0/10"));
  EXPECT_FALSE(drew("<RADAR 1>"));
  EXPECT_FALSE(drew("----"));
  EXPECT_FALSE(drew("Q1013"));
  EXPECT_EQ(find(ClockText(0, 0)), nullptr);
}

TEST_F(SceneTest, StatusLinesFollowTheirColourListLine) {
  in_.colorLines[kLineStatusLines] = false;
  in_.unlocked = false;
  DrawSceneFrame(canvas_, in_);
  EXPECT_FALSE(drew("<RADAR 1>"));
  EXPECT_FALSE(drew("Cycle:   0 ms"));
  EXPECT_TRUE(drew("LOCKED"));
}

TEST_F(SceneTest, MapLayersFollowTheirCheckMarksAndTheOutlineLayer) {
  in_.outlineLines[0] = true;
  in_.outlineLines[3] = true;
  in_.waypointLines[0] = true;
  in_.waypointLines[7] = true;
  in_.outlineLayer = 380;
  DrawSceneFrame(canvas_, in_);
  // Index 0 of each line array is the main switch and the other indexes are single layers. Outline
  // 25 is drawn without its own check mark because layer 380 selects it. The order is grid,
  // outlines, waypoints.
  EXPECT_EQ(calls(), (std::vector<std::uint32_t>{500, 103, 125, 207}));
  EXPECT_EQ(canvas_.frame().listCalls[0].color, colors_.display[2]);
  EXPECT_EQ(canvas_.frame().listCalls[2].color, colors_.outline[25]);
  EXPECT_EQ(canvas_.frame().listCalls[3].color, colors_.waypoint[7]);

  // Marks 3 and 7 are still set, but without the main switches neither they nor the selected
  // outline layer are drawn.
  in_.outlineLines[0] = false;
  in_.waypointLines[0] = false;
  in_.colorLines[kLineGlobalGrid] = false;
  DrawSceneFrame(canvas_, in_);
  EXPECT_TRUE(calls().empty());
}

TEST_F(SceneTest, GlobePictureOnlyAboveTheAutoHeight) {
  in_.worldTexture = true;
  in_.textureList = 900;
  in_.autoHeight = true;
  in_.autoHeightDist = 8000;
  // With the grid off, the picture's list is the only call that can be recorded.
  in_.colorLines[kLineGlobalGrid] = false;
  DrawSceneFrame(canvas_, in_);
  EXPECT_TRUE(calls().empty());
  in_.viewDist = 9000;
  DrawSceneFrame(canvas_, in_);
  EXPECT_EQ(calls(), (std::vector<std::uint32_t>{900}));
  EXPECT_EQ(canvas_.frame().listCalls[0].color, (CanvasColor{1, 1, 1}));
}

TEST_F(SceneTest, AircraftPassesRunInTheGlobeAndInTheOverlay) {
  RasterPos centre, corner;
  SceneHooks hooks;
  // The two hooks run under different projections. In the first, the geographic view centre must
  // land in the middle of the window at (400, 300); in the second, coordinates are plain window
  // pixels, so the origin is the corner.
  hooks.firstAircraftPass = [&](Canvas& c) {
    c.rasterPos(GeoToGlobe(53.6f, 10, 0.01f));
    centre = c.currentRaster();
  };
  hooks.secondAircraftPass = [&](Canvas& c) {
    c.rasterPos(0, 0, 0);
    corner = c.currentRaster();
  };
  DrawSceneFrame(canvas_, in_, hooks);
  EXPECT_TRUE(centre.valid);
  EXPECT_NEAR(centre.x, 400, 0.01);
  EXPECT_NEAR(centre.y, 300, 0.01);
  EXPECT_TRUE(corner.valid);
  EXPECT_EQ(corner.x, 0);
}

TEST_F(SceneTest, CentreMarkOnlyWhenSwitchedOn) {
  DrawSceneFrame(canvas_, in_);
  EXPECT_TRUE(canvas_.frame().glyphs.empty());
  in_.centreMarkOff = false;
  DrawSceneFrame(canvas_, in_);
  ASSERT_EQ(canvas_.frame().glyphs.size(), 1u);
  EXPECT_EQ(canvas_.frame().glyphs[0].glyph, 10);
  // The glyph starts 4 pixels left of the centre at x = 400.
  EXPECT_EQ(canvas_.frame().glyphs[0].window.x, 396);
  EXPECT_EQ(canvas_.frame().glyphs[0].color, (CanvasColor{1, 1, 1}));
}

TEST(OutlineLayerSelects, OneCategoryPerLayer) {
  EXPECT_TRUE(OutlineLayerSelects(380, 25));
  EXPECT_TRUE(OutlineLayerSelects(60, 30));
  EXPECT_FALSE(OutlineLayerSelects(380, 26));
  EXPECT_FALSE(OutlineLayerSelects(0, 25));
}

}  // namespace
