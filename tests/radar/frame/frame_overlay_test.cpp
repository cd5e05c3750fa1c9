// The overlay of a radar frame that belongs to no aircraft: status lines,
// weather box, head-up display, clock and direction-finder box, checked as
// texts with their window positions on a recording canvas.
#include <gtest/gtest.h>

#include "../frame_test_scene.h"
#include "radar/frame/hud.h"
#include "radar/frame/status_lines.h"
#include "radar/frame/weather_box.h"

namespace torvask::radar_frame {
namespace {

using testing::Display;
using testing::FrameScene;

struct CentreCase {
  float lat, lon;
  const char* text;
};

// Each axis is a hemisphere letter, filler zeros and the magnitude with two decimals. Latitude
// gains a zero below 10 and another below 1; longitude gains one each below 100, 10 and 1, so a
// longitude of -0.25 reads W0000.25. The zeros are chosen before rounding: 9.999 is still below
// 10, gets its zero and then rounds to 10.00, giving N010.00.
TEST(FrameStatusLines, ViewCentreGetsOneZeroPerLimitBelow) {
  const CentreCase cases[] = {
      {53.63f, 9.99f, "N53.63 E009.99"},     {-5.5f, -0.25f, "S05.50 W0000.25"},
      {0.5f, 0.0f, "N000.50 E0000.00"},      {10.0f, 100.0f, "N10.00 E100.00"},
      {-90.0f, -179.5f, "S90.00 W179.50"},   {9.999f, 99.999f, "N010.00 E0100.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ViewCentreText(c.lat, c.lon), c.text) << c.lat << "," << c.lon;
}

// The cycle time is padded to three characters and the height to six; a wider number pushes the
// unit to the right. The height is the camera distance less 6372.5, so 7000 gives 627.5.
TEST(FrameStatusLines, CycleAndHeightFormats) {
  EXPECT_EQ(CycleText(0), "Cycle:   0 ms");  // zero is printed
  EXPECT_EQ(CycleText(42), "Cycle:  42 ms");
  EXPECT_EQ(CycleText(12345), "Cycle: 12345 ms");
  EXPECT_EQ(CameraHeightText(7000.0f), "Alt:  627.5 km");
  EXPECT_EQ(CameraHeightText(6372.5f), "Alt:    0.0 km");
  EXPECT_EQ(CameraHeightText(42372.5f), "Alt: 36000.0 km");
}

// A retry value of -2 means still searching, -1 connected, and zero or more the seconds until the
// next attempt.
struct ServerCase {
  std::array<bool, 3> enabled;
  std::array<int, 3> retry;
  std::vector<std::string> lines;
};

// A disabled server yields no line whatever its retry value, as the last case shows. The first
// server searched for alone goes without a number, while a connected line carries its number even
// when that server is alone.
TEST(FrameStatusLines, ServerLinesCloseUpOverDisabledServers) {
  const ServerCase cases[] = {
      {{true, false, false}, {-2, -2, -2}, {"Searching Tavrix ..."}},
      {{true, false, false}, {-1, -2, -2}, {"Connected to Tavrix (1)"}},
      {{false, true, false}, {-2, -1, -2}, {"Connected to Tavrix (2)"}},
      {{true, true, true}, {4, -2, 0},
       {"Searching Tavrix (1) in 4 sec", "Searching Tavrix (2) ...",
        "Searching Tavrix (3) in 0 sec"}},
      {{false, false, false}, {-1, -1, -1}, {}},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k)
    EXPECT_EQ(ServerStatusLines(cases[k].enabled, cases[k].retry), cases[k].lines) << "case " << k;
}

// Right alignment counts 6 pixels a character plus a margin of 4, so the nine characters of <RADAR
// 2> start at 800 - 54 - 4 = 742. Window y grows upwards: row 0 lies at 587 and row 5 at 537.
TEST(FrameStatusLines, DrawnRightAlignedTenPixelsApart) {
  FrameScene s;
  s.fields.tag = 2;
  s.globals.serverEnabled = {false, true, false};
  s.feed.serverretry = {-2, -1, -2};
  s.feed.cycleMs = 0;
  s.draw();
  const int w = 800, h = 600;
  const std::pair<std::string, int> lines[] = {{"<RADAR 2>", 0},
                                               {"N53.60 E010.00", 1},
                                               {"Cycle:   0 ms", 2},
                                               {"Alt:  627.5 km", 3},
                                               {"Connected to Tavrix (2)", 5}};
  for (const auto& [text, k] : lines) {
    const RecordedText* t = s.text(text);
    ASSERT_NE(t, nullptr) << text;
    EXPECT_EQ(t->window.x, float(w - 6 * int(text.size()) - 4)) << text;
    EXPECT_EQ(t->window.y, float(h - 13 - 10 * k)) << text;
    EXPECT_EQ(t->size, FontSize::Size10);
    EXPECT_EQ(t->color, Display(s.colours, kColorFlightList)) << text;
  }
}

TEST(FrameStatusLines, LineNineteenHidesAllOfThem) {
  FrameScene s;
  s.controls.colorLines[kLineStatusLines] = false;
  s.draw();
  EXPECT_FALSE(s.drew("<RADAR 1>"));
  EXPECT_FALSE(s.drew("Searching Tavrix ..."));
  EXPECT_TRUE(s.drew("UNL"));  // the head-up display stays
}

}  // namespace
// GoogleTest finds PrintTo by argument-dependent lookup, which does not search an unnamed
// namespace, so that namespace is closed around this function. Otherwise a failed comparison would
// print raw bytes.
void PrintTo(const PlacedText& t, std::ostream* os) {
  *os << "{\"" << t.text << "\" at " << t.x << "," << t.y << " size " << int(t.size) << "}";
}
namespace {

struct WeatherCase {
  const char* name;
  WeatherBoxInput in;
  std::vector<PlacedText> texts;
};

// Modes 0 to 4 select METAR, long TAF, short TAF, METAR with long TAF and METAR with short TAF. A
// report loses its first 11 characters, so one of exactly 11 leaves nothing to draw, and a line
// break becomes a blank. Mode 0 repeats the pressure group, Q or A, in large type.
TEST(FrameWeatherBox, Layouts) {
  const std::string metar = "EDDH 1710Z 27010KT 9999\nFEW020 12/08 Q1013 NOSIG";
  const std::string metarLine = "27010KT 9999 FEW020 12/08 Q1013 NOSIG";
  // A panel 280 wide holds L = 37 characters a line.
  const std::string taf = "TAF EDDH 171100Z 1712/1818 27012KT 9999 SCT025 BECMG 1715/1717 30008KT";
  // At 34 characters this stays under the limit of 37 and takes one line. The long TAF has 70: its
  // first line takes characters 11 to 35 and the second starts at 36. The break falls by count,
  // here inside the group 9999.
  const std::string shortTaf = "TAF EDDH 171100Z 1712/1718 27012KT";
  // Line heights depend on the mode and on the split: below a METAR at 27, a split TAF stands at
  // 15 and then at 2 in mode 3 but 5 in mode 4, and an unsplit one in mode 4 at 12.
  const WeatherCase cases[] = {
      {"metar", {0, metar, taf, shortTaf, 280},
       {{metarLine, 4, 4}, {"Q1013", 4, 20, FontSize::Size18}}},
      {"altimeter in inches", {0, "KJFK 1710Z 31012KT 10SM A3002 RMK", "", "", 280},
       {{"31012KT 10SM A3002 RMK", 4, 4}, {"A3002", 4, 20, FontSize::Size18}}},
      {"long taf split", {1, metar, taf, shortTaf, 280},
       {{taf.substr(11, 37 - 12), 4, 24}, {taf.substr(36), 4, 8}}},
      {"short taf on one line", {2, metar, taf, shortTaf, 280}, {{shortTaf.substr(11), 4, 24}}},
      {"metar and taf", {3, metar, taf, shortTaf, 280},
       {{metarLine, 4, 27}, {taf.substr(11, 37 - 12), 4, 15}, {taf.substr(36), 4, 2}}},
      {"metar and short taf", {4, metar, taf, taf, 280},
       {{metarLine, 4, 27}, {taf.substr(11, 37 - 12), 4, 15}, {taf.substr(36), 4, 5}}},
      {"metar and a taf on one line", {4, metar, taf, shortTaf, 280},
       {{metarLine, 4, 27}, {shortTaf.substr(11), 4, 12}}},
      {"loading whatever the mode", {3, "Loading...", taf, "", 280},
       {{"Loading WX data...", 4, 4}}},
      {"reports of 11 characters show nothing", {3, "EDDH 171020", "EDDH 171100", "", 280}, {}},
      {"unknown mode", {5, metar, taf, shortTaf, 280}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(WeatherBoxTexts(c.in), c.texts) << c.name;
}

TEST(FrameWeatherBox, SplitLosesAndRepeatsNothing) {
  const std::string taf = "TAF EDDH 171100Z 1712/1818 27012KT 9999 SCT025 BECMG 1715/1717 30008KT";
  const auto texts = WeatherBoxTexts({1, "", taf, "", 280});
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text + texts[1].text, taf.substr(11));
}

TEST(FrameWeatherBox, DrawnInTheMetarColourWhileLineTwentyOneIsChecked) {
  FrameScene s;
  s.fields.MetarText = "EDDH 171020Z 27010KT 9999 Q1013";
  s.draw();
  ASSERT_TRUE(s.drew("Q1013"));
  EXPECT_EQ(s.text("Q1013")->color, Display(s.colours, kColorMetar));
  EXPECT_EQ(s.text("Q1013")->size, FontSize::Size18);
  s.controls.colorLines[kLineMetar] = false;
  // The second draw has to start from an empty recording, or the Q1013 of the first would still be
  // found.
  s.draw();
  EXPECT_FALSE(s.drew("Q1013"));
}

// The separation text is padded so that it keeps four characters. A bearing is brought below 360
// and filled to three digits, so 400 becomes 040. One that is not a number gives an empty text.
TEST(FrameHud, Texts) {
  EXPECT_EQ(SeparationModeText(0), "----");
  EXPECT_EQ(SeparationModeText(3), " 3NM");
  EXPECT_EQ(SeparationModeText(5), " 5NM");
  EXPECT_EQ(SeparationModeText(10), "10NM");
  EXPECT_EQ(DirectionFinderText("045", "12.3"), "QDR: 045\xB0/12.3");
  EXPECT_EQ(DirectionFinderText("7", "1.0"), "QDR: 007\xB0/1.0");
  EXPECT_EQ(DirectionFinderText("400", "99.9"), "QDR: 040\xB0/99.9");
  EXPECT_EQ(DirectionFinderText("?", "12.3"), "");
}

struct HudText {
  const char* text;
  float x, yFromTop;
  FontSize size;
};

TEST(FrameHud, BoxesTextsAndPositions) {
  FrameScene s;
  s.fields.SeparationMode = 5;
  s.controls.upperIndex = 10;  // "360"
  s.controls.lowerIndex = 1;   // "450"
  s.globals.showWinds = s.globals.showTemp = true;
  s.draw();
  const HudText texts[] = {
      {" 5NM", 4, 22, FontSize::Size18}, {"360", 66, 13, FontSize::Size12},
      {"450", 66, 28, FontSize::Size12}, {"WND", 6, 64, FontSize::Size10},
      {"TMP", 31, 64, FontSize::Size10}, {"Max", 6, 44, FontSize::Size10},
      {"Nrm", 31, 44, FontSize::Size10}, {"10:20:30 UTC - 11:20:30 LT", 108, 20, FontSize::Size12},
  };
  for (const auto& t : texts) {
    const RecordedText* r = s.text(t.text);
    ASSERT_NE(r, nullptr) << t.text;
    EXPECT_EQ(r->window.x, t.x) << t.text;
    EXPECT_EQ(r->window.y, 600 - t.yFromTop) << t.text;
    EXPECT_EQ(r->size, t.size) << t.text;
  }
  EXPECT_EQ(s.text("Max")->color, Display(s.colours, kColorRangeRings));
  EXPECT_EQ(s.text("10:20:30 UTC - 11:20:30 LT")->color, Display(s.colours, kColorFlightStrip));
  EXPECT_FALSE(s.drew("LOCKED"));
}

TEST(FrameHud, LockedDisplayAndDefaults) {
  FrameScene s;
  s.globals.unlocked = false;
  s.draw();
  EXPECT_TRUE(s.drew("LOCKED"));
  EXPECT_FALSE(s.drew("Max"));
  EXPECT_FALSE(s.drew("WND"));
  EXPECT_TRUE(s.drew("----"));
  EXPECT_TRUE(s.drew("UNL"));
  EXPECT_TRUE(s.drew("GND"));
}

TEST(FrameHud, FilledBoxesOnlyOnASolidScreen) {
  FrameScene s;
  s.draw();
  auto quads = [&] {
    int n = 0;
    for (const auto& p : s.drawn().primitives) n += p.kind == Primitive::Quads;
    return n;
  };
  EXPECT_EQ(quads(), 3);  // clock box and the two head-up fields
  s.globals.screensolid = false;
  s.draw();
  EXPECT_EQ(quads(), 0);
}

TEST(FrameHud, HudOffLeavesOnlyTheDirectionFinder) {
  FrameScene s;
  s.fields.HudOff = true;
  s.fields.MetarText = "EDDH 171020Z 27010KT 9999 Q1013";
  s.fields.PickedFlight = 7;
  s.caches.BearingText[7] = "045";
  s.caches.RangeText[7] = "12.3";
  s.draw();
  EXPECT_FALSE(s.drew("Q1013"));
  EXPECT_FALSE(s.drew("UNL"));
  EXPECT_FALSE(s.drew("<RADAR 1>"));
  EXPECT_FALSE(s.drew("10:20:30 UTC - 11:20:30 LT"));
  const std::string df = "QDR: 045\xB0/12.3";
  const RecordedText* t = s.text(df);
  ASSERT_NE(t, nullptr);
  // The degree sign is a single byte here, so the text has 14 characters of 12 pixels and starts
  // at 800 - 168 = 632.
  EXPECT_EQ(t->window.x, float(800 - 12 * int(df.size())));
  EXPECT_EQ(t->window.y, 10.0f);
  EXPECT_EQ(t->size, FontSize::Size18);
  EXPECT_EQ(t->color, Display(s.colours, 30));
}

struct DfCase {
  const char* name;
  int picked, hovered;
  bool ctrl, line28;
  const char* bearing;
  bool shown;
};

TEST(FrameHud, DirectionFinderBoxChoosesPickedThenHoveredWithCtrl) {
  const DfCase cases[] = {
      {"picked", 3, -1, false, true, "090", true},
      {"hovered without ctrl", -1, 4, false, true, "090", false},
      {"hovered with ctrl", -1, 4, true, true, "090", true},
      {"line 28 off", 3, -1, false, false, "090", false},
      {"no bearing yet", 3, -1, false, true, "?", false},
      {"nothing picked", -1, -1, true, true, "090", false},
  };
  for (const auto& c : cases) {
    FrameScene s;
    s.fields.PickedFlight = c.picked;
    s.fields.PickedFlight2 = c.hovered;
    s.fields.MouseShiftCtrl = c.ctrl;
    s.controls.colorLines[kLineDirectionFinder] = c.line28;
    // Both slots get the same texts, so the check shows whether a box is drawn, not which aircraft
    // supplied it.
    for (int j : {3, 4}) {
      s.caches.BearingText[std::size_t(j)] = c.bearing;
      s.caches.RangeText[std::size_t(j)] = "5.0";
    }
    s.draw();
    EXPECT_EQ(s.drew(std::string("QDR: ") + c.bearing + "\xB0/5.0"), c.shown) << c.name;
  }
}

}  // namespace
}  // namespace torvask::radar_frame
