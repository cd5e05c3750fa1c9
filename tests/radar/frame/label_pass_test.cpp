// The second aircraft pass on a recording canvas: colours, glyphs, label
// pages and positions, closing up, ground distances, extended labels, the
// stack list, the flight strip and the closest-approach read-out.
#include "radar/frame/label_pass.h"

#include <gtest/gtest.h>

#include <span>

#include "../frame_test_scene.h"
#include "radar/frame/flight_strip.h"
#include "radar/frame/glyphs.h"

namespace torvask::radar_frame {
namespace {

using testing::Display;
using testing::FrameScene;

// Short name so that the page tables below can show where a blank field sits.
constexpr int B = kFieldBlank;

// Joins the frame scene with the label layout and stack list that the second pass works on. The
// passes and the globals hold pointers to members of this object, so a scene is used where it was
// built and not copied. Each test builds its own, since caches and list contents carry over from
// one draw to the next.
struct LabelScene : FrameScene {
  StackListModel stackList;
  AircraftOverlayPasses passes{&stackList};
  LabelLayout layout;

  // Only the address is handed over, so a later page() call changes what the next draw shows
  // without setting the layout again.
  LabelScene() { globals.labelLayout = &layout; }
  // Hides the base draw so that every frame of these tests runs with the aircraft passes. Calling
  // it again gives the next frame on the same caches and stack list, and drawn() then shows only
  // that newer frame.
  FrameResult draw() { return FrameScene::draw(&passes); }

  // Page p shows the field kinds given line by line (blank elsewhere).
  void page(int p, std::initializer_list<std::initializer_list<int>> lines) {
    // The whole page is blanked first; otherwise kinds of the default layout would stay in the
    // fields that the test does not name.
    for (auto& line : layout.kinds[std::size_t(p)]) line.fill(B);
    std::size_t l = 0;
    for (const auto& kinds : lines) {
      std::size_t f = 0;
      // Neither index is checked against the page, so a caller must not give more lines or fields
      // than the layout holds.
      for (int k : kinds) layout.kinds[std::size_t(p)][l][f++] = k;
      ++l;
    }
  }
  // The glyph drawn centred on a window point, or -1.
  int glyphAt(float x, float y) const {
    // A glyph's recorded window point is its lower left corner, 4 pixels left of and below its
    // centre: a symbol on (400, 300) is found at (396, 296). The compare is exact, so the point
    // must come from whole pixel values, as ScreenX and ScreenY do. With several glyphs on one
    // point the first one drawn is returned.
    for (const RecordedGlyph& g : drawn().glyphs)
      if (g.window.x == x - 4 && g.window.y == y - 4) return g.glyph;
    return -1;
  }
};

// ---- colour and glyph rules ----------------------------------------------------

struct LookCase {
  // One row for the colour chain. The expected colour is an index into displaycolors, or -1 when
  // the colour from the first pass must survive. The last two fields have no default, so rows fill
  // every field by position and the order here must match the table.
  const char* name;
  const char* altlabel;
  const char* squawk;
  int active = 1;
  bool hovered = false, selected = false, feedmark3 = false;
  const char* label = "DLH1";
  int colour;
  int cls;
};

// Rows that meet two conditions at once fix the order of the rules: selected wins over hovered,
// 7700 wins over selected, and the mark "*" gives the ident colour even on 7600. Colour and class
// are judged apart: an empty altitude takes the on-ground colour but stays kClassShown, while
// "G000" changes both.
TEST(SecondPassLook, ColourChainAndClass) {
  const LookCase cases[] = {
      {"airborne keeps the first pass colour", "F350", "1000", 1, false, false, false, "DLH1", -1, kClassShown},
      {"inactive", "F350", "1000", 0, false, false, false, "DLH1", kColorInactive, kClassShown},
      {"hovered", "F350", "1000", 1, true, false, false, "DLH1", kColorHighlighted, kClassShown},
      {"selected beats hovered", "F350", "1000", 1, true, true, false, "DLH1", kColorSelected, kClassShown},
      {"emergency", "F350", "7700", 1, false, true, false, "DLH1", kColorDistress, kClassShown},
      {"emergency mark", "F350", "E123", 1, false, false, false, "DLH1", kColorDistress, kClassShown},
      {"ident last", "F350", "7600*", 1, false, false, false, "DLH1", kColorIdent, kClassShown},
      {"no altitude: on ground colour", "", "1000", 1, false, false, false, "DLH1", kColorOnGround, kClassShown},
      {"no altitude but selected", "", "1000", 1, false, true, false, "DLH1", kColorSelected, kClassShown},
      {"no altitude but 7700", "", "7700", 1, false, false, false, "DLH1", kColorDistress, kClassShown},
      {"on ground", "G000", "1000", 1, false, false, false, "DLH1", kColorOnGround, kClassOnGround},
      {"vehicle on ground", "G000", "1000", 1, false, false, false, "v12", kColorVehicle, kClassOnGround},
      {"hovered vehicle", "G000", "1000", 1, true, false, false, "v12", kColorHighlighted, kClassOnGround},
      {"third feed mark", "F350", "1000", 1, false, false, true, "DLH1", kColorVehicle, kClassShown},
  };
  // The looks are compared by colour value, so a wrong rule shows up only because the table
  // entries differ from one another.
  const ColourTables colours = testing::DistinctColours();
  // Entry 40 plays the first pass colour. It has to differ from the colours the rules can choose,
  // or the row that expects no change would prove nothing.
  const ColorTriple first = colours.displaycolors[40];
  for (const LookCase& c : cases) {
    Tflight f;
    f.altlabel = c.altlabel;
    f.squawk = c.squawk;
    f.active = c.active;
    f.feedmark3 = c.feedmark3;
    f.label = c.label;
    RadarControls controls;
    RadarWindowFields fields;
    // Both fields hold an aircraft index, and 3 is the index passed to SecondPassLookOf below.
    // They are built anew for each row, so a pick cannot leak into the next one.
    if (c.hovered) fields.PickedFlight2 = 3;
    if (c.selected) fields.PickedFlight = 3;
    const SecondPassLook look = SecondPassLookOf(f, 3, first, controls, fields, colours);
    const ColorTriple want = c.colour < 0 ? first : colours.displaycolors[std::size_t(c.colour)];
    EXPECT_EQ(look.colour, want) << c.name;
    EXPECT_EQ(look.altitudeClass, c.cls) << c.name;
  }
}

// An aircraft without altitude would normally take the on-ground colour. With that line switched
// off the user's colour code decides, and with the code line off as well nothing is left to
// replace the first pass colour.
TEST(SecondPassLook, ColourCodesAndSwitchedOffLines) {
  const ColourTables colours = testing::DistinctColours();
  Tflight f;
  f.altlabel = "";
  f.active = 1;
  f.usercolour = "3";
  RadarControls controls;
  controls.colorLines[kLineOnGround] = false;
  RadarWindowFields fields;
  const ColorTriple first = colours.displaycolors[40];
  SecondPassLook look = SecondPassLookOf(f, 0, first, controls, fields, colours);
  // User codes count from 1, so "3" is the third user colour, at kColorUserFirst + 2.
  EXPECT_EQ(look.colour, colours.displaycolors[kColorUserFirst + 2]);
  // The flag tells that the colour came from a code; it must fall back to false together with the
  // colour once the code line is off.
  EXPECT_TRUE(look.listColour);
  controls.colorLines[kLineColourCodes] = false;
  look = SecondPassLookOf(f, 0, first, controls, fields, colours);
  EXPECT_EQ(look.colour, first);
  EXPECT_FALSE(look.listColour);
}

// For plot code "0" the class picks square or diamond, but a label placed by the user gives the
// checker for both classes. The last two rows show the feed marks winning over the plot code: "1"
// alone is a zigzag, with feedmark2 it becomes a cross, and ppdata together with feedmark2 gives
// the hourglass.
TEST(SecondPassGlyph, ByClassPlotCodeAndFeedMarks) {
  const struct {
    const char* plotcode;
    int cls, source;
    bool ppdata, feedmark2;
    int glyph;
  } cases[] = {
      {"0", kClassShown, 0, false, false, kGlyphSquare},
      {"0", kClassFiltered, 0, false, false, kGlyphDiamond},
      {"0", kClassOnGround, 1, false, false, kGlyphSquare},
      {"0", kClassShown, kLabelPlacedByUser, false, false, kGlyphChecker},
      {"0", kClassFiltered, kLabelPlacedByUser, false, false, kGlyphChecker},
      {"-1", kClassShown, 0, false, false, kGlyphPennant},
      {"1", kClassShown, 0, false, false, kGlyphZigZag},
      {"5", kClassShown, 0, false, false, kGlyphCross},
      {"0", kClassShown, 0, true, true, kGlyphHourglass},
      {"1", kClassShown, 0, false, true, kGlyphCross},
  };
  for (const auto& c : cases) {
    Tflight f;
    f.plotcode = c.plotcode;
    f.ppdata = c.ppdata;
    f.feedmark2 = c.feedmark2;
    EXPECT_EQ(AircraftGlyph(f, c.cls, c.source), c.glyph) << c.plotcode << " " << c.cls;
  }
}

// ---- labels in the frame --------------------------------------------------------

// The aircraft at the view centre is drawn at (400, 300) of the 800 x 600 window.
constexpr float kX = 400, kY = 300;

// No page is set here, so this pins the built-in layout: flight id, squawk and altitude on one
// line, joined by single blanks, starting 30 pixels right of the symbol.
TEST(SecondPass, DefaultLayoutLabelBesideTheSymbol) {
  LabelScene s;
  Tflight& f = s.aircraft(5, 53.6f, 10.0f);
  f.squawk = "1000";
  s.draw();
  // Checked before the screen position, which means something only for a slot that the frame has
  // projected.
  ASSERT_TRUE(s.caches.RasterValid[5]);
  EXPECT_EQ(s.caches.ScreenX[5], int(kX));
  EXPECT_EQ(s.caches.ScreenY[5], int(kY));
  const RecordedText* line = s.text("DLH5 1000 F350");
  // text() gives null when no such line was drawn, so the test must stop here before it reads the
  // position.
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->window.x, kX + 30);
  EXPECT_EQ(line->window.y, kY);
  EXPECT_EQ(line->size, FontSize::Size10);
  // The label takes the colour that the frame left in the cache for this aircraft, so the test
  // need not repeat the colour rules.
  EXPECT_EQ(line->color, ToCanvas(s.caches.FlightColor[5]));
  EXPECT_EQ(s.glyphAt(kX, kY), kGlyphSquare);
}

// Offsets in pixels from the aircraft's window point to the start of the label's first line.
// Window y grows upwards, so a negative dy lies below the symbol.
struct PositionCase {
  int pos;
  float dx, dy;
};

// The positions run clockwise from 0 at the right: 2 is below, 4 left and 6 above. At 3, 4 and 5
// the block must end at the symbol, so dx is minus the block width: nine characters give -69 in
// the small font and -79 in the large one.
TEST(SecondPass, LabelPositionsAndFontSizes) {
  // Two lines of 9 characters: block width 7 * 9 + 6 = 69 (size 10), 8 * 9 + 7 = 79 (size 12).
  const PositionCase small[] = {{0, 30, 0},  {1, 15, -15}, {2, -4, -30}, {3, -69, -15},
                                {4, -69, 0}, {5, -69, 15}, {6, -4, 25},  {7, 15, 15}};
  const PositionCase large[] = {{0, 36, 0}, {3, -79, -18}, {6, -4, 29}};
  for (int font = 0; font < 2; ++font)
    for (const PositionCase& c :
         font ? std::span<const PositionCase>(large) : std::span<const PositionCase>(small)) {
      LabelScene s;
      s.controls.fontIndex = font;
      s.page(kPageAirborne, {{kFieldFlightId}, {kFieldAltitude, kFieldGroundSpeed}});
      Tflight& f = s.aircraft(5, 53.6f, 10.0f);
      f.label = "ABCDEFGHI";
      f.gspeed = "1234";
      // The stored position counts only when the slot also has a source; without one the window's
      // default position would be used and every row would give the same place.
      s.caches.LabelPosSource[5] = kLabelFromTrack;
      s.caches.LabelPos[5] = c.pos;
      s.draw();
      const RecordedText* first = s.text("ABCDEFGHI");
      const RecordedText* second = s.text("F350 1234");
      ASSERT_NE(first, nullptr) << c.pos;
      ASSERT_NE(second, nullptr) << c.pos;
      // Line spacing follows the font. For position 6 in the small font the lines start 25 and 15
      // pixels above the symbol.
      const float step = font ? 12.0f : 10.0f;
      EXPECT_EQ(first->window.x, kX + c.dx) << "pos " << c.pos << " font " << font;
      EXPECT_EQ(first->window.y, kY + c.dy) << "pos " << c.pos << " font " << font;
      EXPECT_EQ(second->window.y, kY + c.dy - step) << c.pos;
      EXPECT_EQ(first->size, font ? FontSize::Size12 : FontSize::Size10);
    }
}

// Aircraft 5 has no label source and so follows DefaultLabelPos, while 6 keeps the place chosen
// for it although the default differs. The checker marks the user-placed one.
TEST(SecondPass, DefaultPositionWithoutTrackAndUserPlacedLabels) {
  LabelScene s;
  s.fields.DefaultLabelPos = 4;
  s.page(kPageAirborne, {{kFieldFlightId}});
  s.aircraft(5, 53.6f, 10.0f);
  s.aircraft(6, 53.6f, 11.0f);
  s.caches.LabelPosSource[6] = kLabelPlacedByUser;
  s.caches.LabelPos[6] = 0;
  s.draw();
  // Position 4 shifts the text left by the block width: four characters give 7 * 4 + 6 = 34, so it
  // starts at 366.
  EXPECT_EQ(s.text("DLH5")->window.x, kX - (7 * 4 + 6));
  EXPECT_EQ(s.glyphAt(kX, kY), kGlyphSquare);
  // This aircraft is off the view centre, so its point is taken from the cache, which is filled
  // only once the frame is drawn.
  const float x6 = float(s.caches.ScreenX[6]), y6 = float(s.caches.ScreenY[6]);
  EXPECT_EQ(s.text("DLH6")->window.x, x6 + 30);
  EXPECT_EQ(s.glyphAt(x6, y6), kGlyphChecker);
}

// Three aircraft of different classes share one frame, each with another field on its page, so a
// text found in the frame also proves which page was used. F350 lies within the upper limit and
// uses the airborne page; F390 lies above it and uses the filtered one.
TEST(SecondPass, PagesByClassAndClosingUp) {
  LabelScene s;
  s.camera.ViewDist = 6390;  // near enough for labels on the ground
  s.controls.lowerIndex = kFilterGndItem;
  s.controls.upperIndex = 11;  // "350"
  s.page(kPageAirborne, {{B}, {kFieldModeS}, {B}, {kFieldSquawk}});
  s.page(kPageFiltered, {{kFieldTypeAll}});
  s.page(kPageOnGround, {{kFieldRoute}});
  Tflight& air = s.aircraft(1, 53.6f, 10.0f);
  air.hex = "3C0001";
  air.squawk = "1001";
  Tflight& high = s.aircraft(2, 53.6f, 10.1f);
  high.altlabel = "F390";
  high.actype = "A388";
  Tflight& ground = s.aircraft(3, 53.6f, 9.9f);
  ground.altlabel = "G000";
  ground.route = "HAMFRA";
  s.draw();
  // "", "B", "", "D" is shown as "B", "D".
  const RecordedText* b = s.text("3C0001");
  const RecordedText* d = s.text("1001");
  ASSERT_NE(b, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(b->window.y, kY);
  EXPECT_EQ(d->window.y, kY - 10);
  EXPECT_TRUE(s.drew("A388"));
  EXPECT_EQ(s.text("A388")->color, Display(s.colours, kColorFiltered));
  EXPECT_EQ(s.glyphAt(float(s.caches.ScreenX[2]), float(s.caches.ScreenY[2])), kGlyphDiamond);
  EXPECT_TRUE(s.drew("HAMFRA"));
}

// The rows sit on both sides of the two limits: the label goes somewhere between 6390 and 6400,
// the symbol exactly between 6574 and 6575.
TEST(SecondPass, GroundAircraftFadeWithDistance) {
  const struct {
    float distance;
    bool label, symbol;
  } cases[] = {{6390, true, true}, {6400, false, true}, {6574, false, true}, {6575, false, false}};
  for (const auto& c : cases) {
    LabelScene s;
    s.camera.ViewDist = c.distance;
    Tflight& f = s.aircraft(4, 53.6f, 10.0f);
    f.altlabel = "G000";
    s.draw();
    // The screen position stays valid even at the distance where neither label nor symbol is
    // drawn, so the cache cannot be used to tell whether something is visible.
    ASSERT_TRUE(s.caches.RasterValid[4]) << c.distance;
    EXPECT_EQ(s.drew("DLH4 G000"), c.label) << c.distance;
    EXPECT_EQ(s.glyphAt(kX, kY) == kGlyphSquare, c.symbol) << c.distance;
  }
}

// The symbol button takes away the glyph alone. LabelsOff takes away both, and the button is
// switched on again before the second draw to show that it cannot bring the symbol back.
TEST(SecondPass, SymbolButtonsLabelsOffAndHideAll) {
  LabelScene s;
  s.controls.oksymbol = false;
  s.aircraft(4, 53.6f, 10.0f);
  s.draw();
  EXPECT_TRUE(s.drew("DLH4 F350"));
  EXPECT_EQ(s.glyphAt(kX, kY), -1);
  s.fields.LabelsOff = true;
  s.controls.oksymbol = true;
  s.draw();
  EXPECT_FALSE(s.drew("DLH4 F350"));
  EXPECT_EQ(s.glyphAt(kX, kY), -1);
}

// Each of the first three aircraft has a different reason for the extended page, and its colour
// tells which reason applied. The fourth has none and keeps the default layout; its empty squawk
// leaves no double blank in "DLH4 F350".
TEST(SecondPass, ExtendedLabelsForSelectedHoveredAndEmergencies) {
  LabelScene s;
  s.page(kPageExtended, {{kFieldFlightId, kFieldTypeAll}});
  s.aircraft(1, 53.6f, 10.0f).actype = "B738";
  s.aircraft(2, 53.6f, 10.5f).actype = "A320";
  Tflight& sq = s.aircraft(3, 53.6f, 9.5f);
  sq.actype = "E190";
  sq.squawk = "7700";
  s.aircraft(4, 53.9f, 10.0f).actype = "C172";
  s.fields.PickedFlight = 1;
  s.fields.PickedFlight2 = 2;
  s.draw();
  EXPECT_EQ(s.text("DLH1 B738")->color, Display(s.colours, kColorSelected));
  EXPECT_EQ(s.text("DLH2 A320")->color, Display(s.colours, kColorHighlighted));
  EXPECT_EQ(s.text("DLH3 E190")->color, Display(s.colours, kColorDistress));
  EXPECT_TRUE(s.drew("DLH4 F350"));
  // While a flight is followed, the selected one is extended only when hovered.
  s.fields.FollowedFlight = 4;
  s.draw();
  // Aircraft 1 is still selected here. Following aircraft 4 alone takes its extended label away,
  // while the hovered one keeps its own.
  EXPECT_FALSE(s.drew("DLH1 B738"));
  EXPECT_TRUE(s.drew("DLH2 A320"));
}

TEST(SecondPass, StaleMarksColourUpToTheNextBlank) {
  LabelScene s;
  s.page(kPageAirborne, {{kFieldHeading, kFieldFlightId}});
  Tflight& f = s.aircraft(1, 53.6f, 10.0f);
  f.heading = "150";
  // The invalid flag is what puts the mark before the heading, so the line is drawn as two texts
  // of different colour instead of one.
  f.bds60valid = false;
  s.draw();
  // "$H150 DLH1": "$" takes no room, the blank ends its colour.
  const RecordedText* h = s.text("H150");
  // The blank that ends the colour is drawn with the second text, hence the leading blank in the
  // search.
  const RecordedText* d = s.text(" DLH1");
  ASSERT_NE(h, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(h->color, Display(s.colours, kColorInactive));
  EXPECT_EQ(h->window.x, kX + 30);
  EXPECT_EQ(d->color, ToCanvas(s.caches.FlightColor[1]));
  // The second text starts after the four characters of "H150" at 6 pixels each: 430 + 24 = 454.
  // The mark must not be counted, or a gap would open. Block widths for label positions reckon
  // with 7 pixels per character instead.
  EXPECT_EQ(d->window.x, kX + 30 + 4 * 6);
}

// ---- stack list ---------------------------------------------------------------------

TEST(SecondPass, StackListTakesEveryShownClassWithoutBoxes) {
  LabelScene s;
  // The list is filled only while its button is down, so this must be set before the draw.
  s.controls.spbstacklist = true;
  s.controls.upperIndex = 11;  // "350"
  s.aircraft(1, 53.6f, 10.0f);
  s.aircraft(2, 53.6f, 10.5f).altlabel = "F390";  // filtered: never listed
  s.aircraft(3, 53.6f, 9.5f).altlabel = "G000";
  s.aircraft(4, 53.7f, 10.0f).altlabel = "F390";
  s.fields.PickedFlight = 4;  // extended: listed although filtered
  s.draw();
  // Of the four aircraft only the second is missing. The fourth has the same altitude above the
  // limit, so being selected is the only thing that lets it in.
  ASSERT_EQ(s.stackList.count(), 3);
  std::vector<int> listed;
  for (const std::string& line : s.stackList.lines()) listed.push_back(StackLineFlightIndex(line));
  EXPECT_EQ(listed, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(s.stackList.caption(), "3 stack flights #1");
}

TEST(SecondPass, StackBoxesUcOnlyAndTheButton) {
  LabelScene s;
  s.fields.tag = 2;
  // The box covers latitudes 53.65 to 60 and longitudes 0 to 20. Aircraft 1 at 53.6 is just south
  // of it; 2 and 3 are inside.
  s.fields.stackBoxes[0] = {"North", 60.0f, 53.65f, 20.0f, 0.0f};
  s.aircraft(1, 53.6f, 10.0f);
  s.aircraft(2, 53.7f, 10.0f);
  s.aircraft(3, 53.8f, 10.0f);
  s.draw();
  EXPECT_EQ(s.stackList.count(), 0);  // the button is up
  EXPECT_EQ(s.stackList.caption(), "Stack list");
  s.controls.spbstacklist = true;
  s.draw();
  EXPECT_EQ(s.stackList.count(), 2);
  EXPECT_EQ(s.stackList.caption(), "2 stack flights #2");
  // Window settings count from 0 and tag from 1, so tag 2 reads entry 1. The list is then narrowed
  // to aircraft named in the user colour texts, here DLH3 alone.
  s.globals.stackWindows[1].uconly = true;
  s.controls.userColorTexts[0] = "DLH3";
  s.draw();
  ASSERT_EQ(s.stackList.count(), 1);
  EXPECT_EQ(StackLineFlightIndex(s.stackList.line(0)), 3);
  // All four settings are replaced together, so the restriction to named aircraft is lifted by the
  // same line that changes the sort.
  s.globals.stackWindows[1] = {false, true, false, false};  // by altitude
  s.draw();
  // The line now begins with its sort key, padded to eight characters: F350 appears as 649, which
  // is 999 - 350. Both listed aircraft fly at F350, so the first row has this key whichever of
  // them comes first.
  EXPECT_EQ(s.stackList.line(0).substr(0, 8), "649     ");
}

TEST(SecondPass, StackListKeepsTheSelectedAircraftAndTheTopRow) {
  LabelScene s;
  s.controls.spbstacklist = true;
  // Slots 1 to 4 give rows 0 to 3, sorted by label, and slot 0 is left free for the late arrival.
  for (int i = 1; i <= 4; ++i) s.aircraft(i, 53.6f + 0.05f * float(i), 10.0f);
  s.draw();
  // The selection belongs to the aircraft and not to the row: once AAA0 takes row 0, DLH3 moves
  // from row 2 to 3 and stays selected. The scroll position is kept as a row number, so it stays
  // at 1.
  s.stackList.select(2);  // DLH3
  s.stackList.setTopRow(1);
  s.aircraft(0, 53.5f, 10.0f).label = "AAA0";  // sorts first
  s.draw();
  EXPECT_EQ(s.stackList.selectedFlight(), 3);
  EXPECT_EQ(s.stackList.selectedRow(), 3);
  EXPECT_EQ(s.stackList.topRow(), 1);
}

// ---- flight strip and read-out ---------------------------------------------------------

TEST(FlightStrip, TextsOfTheSelectedAircraft) {
  // Every text source of the strip is filled, so that each field appears in the full list below.
  Tflight f;
  f.callsign = "DLH404";
  f.altlabel = "F350";
  f.rawalt = "35025";
  f.hex = "3C4316";
  f.squawk = "1000";
  f.gspeed = "455";
  f.track = "095";
  f.vrate = "+125";
  f.lattext = "53.63";
  f.lat = 53.63f;
  f.lontext = "9.99";
  f.lon = 9.99f;
  f.nicclass = "A7";
  f.actype = "B744";
  f.registration = "D-ABVA";
  f.selalt = "350";
  f.heading = "100";
  f.mach = "820";
  f.vmode = 'V';
  f.gpsdiff = "-100";
  f.category = "A5";
  f.route = "FRAJFK";
  f.stationid = "ST01";
  // Bearing and distance come in as ready texts, and 600 is the window height from which the rows
  // are measured: the callsign at 556 is 44 below the top.
  const std::vector<PlacedText> texts = FlightStripTexts({f, "121", "65.5", 600, {}});
  // The whole vector is compared, so order, position and font size count as well as the text. The
  // degree sign is the single byte B0, not a UTF-8 sequence.
  const std::vector<PlacedText> want = {
      {"DLH404", 58, 556, FontSize::Size12},
      {"F350", 58, 545, FontSize::Size10},
      {"*35025ft", 58, 534, FontSize::Size10},
      {"3C4316", 120, 559, FontSize::Size10},
      {"1000", 160, 559, FontSize::Size10},
      {"455", 191, 559, FontSize::Size10},
      {"095\xB0", 220, 559, FontSize::Size10},
      {"+125", 250, 559, FontSize::Size10},
      {"N53.63 E009.99", 291, 559, FontSize::Size10},
      {"121\xB0/65.5", 402, 559, FontSize::Size10},
      {"A7", 472, 559, FontSize::Size10},
      {"B744 D-ABVA", 120, 546, FontSize::Size10},
      {">350 H100 m820 [V] (-100)", 199, 546, FontSize::Size10},
      {"A5", 120, 533, FontSize::Size10},
      {"FRAJFK", 146, 533, FontSize::Size10},
      {"ID: ST01", 422, 533, FontSize::Size10},
  };
  EXPECT_EQ(texts, want);
  // A short rate is given a leading blank, so "-5" becomes " -5", while "+125" above is left as it
  // is.
  f.vrate = "-5";
  // With no track the degree sign must go too; otherwise a lone sign would stand in its column.
  f.track.clear();
  const std::vector<PlacedText> other = FlightStripTexts({f, "?", "?", 600, {}});
  // Compares whole texts, so the lone degree sign is not confused with one that ends a longer
  // text.
  auto has = [&](const std::string& t) {
    for (const PlacedText& p : other)
      if (p.text == t) return true;
    return false;
  };
  EXPECT_TRUE(has(" -5"));
  EXPECT_FALSE(has("\xB0"));
  for (const PlacedText& p : other) EXPECT_NE(p.x, 402) << p.text;  // no bearing yet
}

// The letter replaces the minus, and zeros are put before the digits by size: latitude 5.5 gets
// one and 0.5 two, longitude 9.99 gets two and 0.25 three. The zero already in "0.25" is kept,
// hence "W0000.25". Texts that are no number give question marks after the letter.
TEST(FlightStrip, PositionTexts) {
  const struct {
    const char *lat, *lon;
    float latv, lonv;
    const char* text;
  } cases[] = {
      {"53.630", "9.990", 53.63f, 9.99f, "N53.630 E009.990"},
      {"-5.5", "-0.25", -5.5f, -0.25f, "S05.5 W0000.25"},
      {"0.5", "120.5", 0.5f, 120.5f, "N000.5 E120.5"},
      {"12", "5", 12, 5, "12 5"},  // two characters or fewer: unchanged
      {"abc", "xyz", 1, 1, "N????? E?????"},
  };
  for (const auto& c : cases) {
    Tflight f;
    f.lattext = c.lat;
    f.lontext = c.lon;
    f.lat = c.latv;
    f.lon = c.lonv;
    EXPECT_EQ(StripPositionText(f), c.text) << c.lat << " " << c.lon;
  }
}

TEST(FlightStrip, DrawnForTheSelectedElseTheHoveredAndMovedWithoutHud) {
  LabelScene s;
  // The callsigns differ from the labels, so a hit for SEL1 or HOV2 can come only from the strip
  // and not from the label beside the symbol.
  s.aircraft(1, 53.6f, 10.0f).callsign = "SEL1";
  s.aircraft(2, 53.6f, 10.5f).callsign = "HOV2";
  s.fields.PickedFlight2 = 2;
  s.draw();
  ASSERT_TRUE(s.drew("HOV2"));
  EXPECT_EQ(s.text("HOV2")->window.x, 58);
  EXPECT_EQ(s.text("HOV2")->window.y, 600 - 44);
  EXPECT_EQ(s.text("HOV2")->color, Display(s.colours, kColorFlightStrip));
  s.fields.PickedFlight = 1;
  s.draw();
  EXPECT_FALSE(s.drew("HOV2"));
  ASSERT_TRUE(s.drew("SEL1"));
  s.fields.HudOff = true;
  s.draw();
  // Without the HUD the strip moves 51 pixels left and 32 up, which puts the callsign at (7, 588).
  EXPECT_EQ(s.text("SEL1")->window.x, 58 - 51);
  EXPECT_EQ(s.text("SEL1")->window.y, 600 - 44 + 32);
  // The strip's frame starts at the window's top and x 1.
  bool top = false;
  // The frame is looked for by shape, as a line strip of five points: four corners and the first
  // one again to close it.
  for (const RecordedPrimitive& p : s.drawn().primitives)
    if (p.kind == Primitive::LineStrip && p.vertices.size() == 5 && p.vertices[0].x == 1 &&
        p.vertices[0].y == 600)
      top = true;
  EXPECT_TRUE(top);
  // Followed: the selected aircraft gets no strip unless hovered.
  s.fields.HudOff = false;
  s.fields.PickedFlight2 = -1;
  s.fields.FollowedFlight = 1;
  // Hovering was cleared above, since a hovered aircraft would still get a strip and hide the
  // effect of following.
  s.draw();
  EXPECT_FALSE(s.drew("SEL1"));
  // The line switch.
  s.fields.FollowedFlight = -1;
  s.controls.colorLines[kLineFlightStrip] = false;
  s.draw();
  EXPECT_FALSE(s.drew("SEL1"));
  // An index outside the table draws nothing and does not fail.
  s.controls.colorLines[kLineFlightStrip] = true;
  s.fields.PickedFlight = 5000;
  EXPECT_TRUE(s.draw().completed);
}

// Two conditions count: the vertical alarm, and a smallest distance below the wanted separation.
// Neither gives the ident colour, one alone turns the text to the distress colour, and both fill
// the box with it and switch the text to the strip colour. With separation 0 no distance is below
// it, so only the alarm can matter; 4.0 against 3 is likewise no breach.
TEST(ClosestApproachReadout, ColoursByAlarmAndSeparation) {
  const struct {
    int separation;
    double smallest;
    bool alarm;
    int fill, text;
  } cases[] = {
      {0, 2.0, false, kColorRadarBackground, kColorIdent},
      {0, 2.0, true, kColorRadarBackground, kColorDistress},
      {5, 2.0, true, kColorDistress, kColorFlightStrip},
      {5, 2.0, false, kColorRadarBackground, kColorDistress},
      {3, 4.0, true, kColorRadarBackground, kColorDistress},
  };
  const ColourTables colours = testing::DistinctColours();
  // The colours are given by position: background, strip, distress, ident. Swapping two of them
  // would turn the expected results round.
  const StripColours sc{Display(colours, kColorRadarBackground), Display(colours, kColorFlightStrip),
                        Display(colours, kColorDistress), Display(colours, kColorIdent)};
  for (const auto& c : cases) {
    ClosestApproachResult a;
    a.available = true;
    a.smallest = c.smallest;
    a.firstDistance = 7.26;
    a.timeSec = 90;
    a.verticalAlarm = c.alarm;
    a.labelA = "DLH1";
    a.levelA = "350=";
    a.labelB = "KLM2";
    a.levelB = "120+150";
    RecordingCanvas canvas;
    canvas.setViewport(0, 0, 800, 600);
    // One unit is one pixel with y upwards, so the recorded window points equal the coordinates
    // that the read-out draws at.
    canvas.loadOrtho(0, 800, 0, 600, 0, 128);
    canvas.loadIdentity();
    DrawClosestApproachReadout(canvas, a, c.separation, 0.5, 600, {}, true, sc);
    const CanvasRecord& r = canvas.frame();
    ASSERT_FALSE(r.primitives.empty());
    EXPECT_EQ(r.primitives[0].kind, Primitive::Quads);
    // The fill is the first primitive.
    EXPECT_EQ(r.primitives[0].color, Display(colours, c.fill)) << c.separation << c.alarm;
    ASSERT_EQ(r.texts.size(), 3u);
    EXPECT_EQ(r.texts[0].text, "DLH1 [350=] - KLM2 [120+150]");
    EXPECT_EQ(r.texts[1].text, "Dist: 7.3 NM  Min: " + FixedText(c.smallest, 1) + " NM");
    // The time argument 0.5 is a fraction of a day, so it stands for noon, and 90 seconds later is
    // 12:01:30.
    EXPECT_EQ(r.texts[2].text, "TTG: 90 sec  EPT: 12:01:30");
    EXPECT_EQ(r.texts[0].window.x, 508);
    EXPECT_EQ(r.texts[0].window.y, 600 - 41);
    for (const RecordedText& t : r.texts)
      EXPECT_EQ(t.color, Display(colours, c.text)) << c.separation << c.alarm;
  }
}

}  // namespace
}  // namespace torvask::radar_frame
