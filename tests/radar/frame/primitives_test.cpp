// Label texts, symbol blocks, circles, rings and overlay boxes as drawn on a
// recording canvas in the window's overlay projection.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gl/recording_canvas.h"
#include "radar/frame/globe.h"
#include "radar/frame/glyphs.h"
#include "radar/frame/primitives.h"
#include "radar/frame/trigo.h"

using namespace torvask;

namespace {

constexpr int kW = 800, kH = 600;
const CanvasColor kNormal{1, 1, 1}, kDollar{0.5f, 0.5f, 0.5f}, kPercent{1, 0, 1};
const LabelColors kColors{kNormal, kDollar, kPercent};

// One overlay unit is one window pixel here, with y counted from the bottom. The projection and
// state_.height both use kH, because the header areas are placed from the top; changing one
// without the other moves those areas away from the expected positions. The canvas keeps adding to
// one record until a test clears it, so counts within a test are running totals.
class OverlayTest : public testing::Test {
 protected:
  void SetUp() override {
    canvas_.setViewport(0, 0, kW, kH);
    canvas_.loadOrtho(0, kW, 0, kH, 0, 128);
    canvas_.loadIdentity();
    state_.height = kH;
  }
  const CanvasRecord& drawn() const { return canvas_.frame(); }
  // Visible characters as "text@x,y".
  std::string visibleTexts() const {
    std::string s;
    // Texts whose start falls outside the window are recorded but not valid, and are left out
    // here. Coordinates are cut to whole numbers, and a blank follows each entry, so expected
    // strings end in a blank and a run that begins with one shows two in a row.
    for (const auto& t : drawn().texts)
      if (t.window.valid)
        s += t.text + "@" + std::to_string(int(t.window.x)) + "," + std::to_string(int(t.window.y)) + " ";
    return s;
  }
  RecordingCanvas canvas_;
  OverlayState state_;
};

TEST_F(OverlayTest, LabelTextWithoutEscapesIsOneTrimmedText) {
  DrawLabelText(canvas_, "  KLM123 ", "10", 100, 200, 0, kColors);
  ASSERT_EQ(drawn().texts.size(), 1u);
  EXPECT_EQ(drawn().texts[0].text, "KLM123");
  EXPECT_EQ(drawn().texts[0].color, kNormal);
  EXPECT_EQ(visibleTexts(), "KLM123@100,200 ");
}

// Runs of one colour are placed once: the font advances by the label step,
// so every character lands where it would alone.
TEST_F(OverlayTest, EscapesColourUpToTheNextBlankAndTakeNoRoom) {
  // Size "10" steps 6 per character and the "$" takes no step, so ABC fills 100 to 118. The blank
  // ends the colour and belongs to the next run, which is why " DEF" starts at 118 in the normal
  // colour.
  DrawLabelText(canvas_, "$ABC DEF", "10", 100, 200, 0, kColors);
  EXPECT_EQ(visibleTexts(), "ABC@100,200  DEF@118,200 ");
  const auto& t = drawn().texts;
  EXPECT_EQ(t[0].color, kDollar);
  EXPECT_EQ(t[1].color, kNormal);
  canvas_.frame().clear();
  // The second "$" opens a new run although the colour stays the same, so AB and C are separate
  // texts. The blank at 124 is a normal run of its own, because "%" starts another one straight
  // after it; hence five texts, with t[3] the blank and t[4] the D. The reference t still names
  // the record's list after the clear.
  DrawLabelText(canvas_, "X$AB$C %D", "10", 100, 200, 0, kColors);
  EXPECT_EQ(visibleTexts(), "X@100,200 AB@106,200 C@118,200  @124,200 D@130,200 ");
  EXPECT_EQ(t[3].color, kNormal);
  EXPECT_EQ(t[4].color, kPercent);
}

TEST_F(OverlayTest, PercentEscapeAndLargeFontStep) {
  DrawLabelText(canvas_, "A%BC", "12", 10, 50, 0, kColors);
  // Size "12" steps 7 per character: the A takes 10 to 17, the "%" takes nothing, and BC starts at
  // 17.
  EXPECT_EQ(visibleTexts(), "A@10,50 BC@17,50 ");
  EXPECT_EQ(drawn().texts[1].color, kPercent);
  EXPECT_EQ(drawn().texts[0].size, FontSize::Size12);
}

TEST_F(OverlayTest, EscapedTextLeftOfTheWindowShowsItsVisiblePart) {
  // The characters would start at -13, -7, -1, 5, 11 and 17. The first three begin outside the
  // window and are lost, and D is the first to show. A text placed as one run would vanish whole,
  // since its single start is outside, so characters have to be placed one by one here.
  DrawLabelText(canvas_, "$ABCDEF", "10", -13, 100, 0, kColors);
  EXPECT_EQ(visibleTexts(), "D@5,100 E@11,100 F@17,100 ");
}

TEST_F(OverlayTest, TextAtNegativeXStillShowsWhereItEntersTheWindow) {
  DrawLabelText(canvas_, "ABCDEF", "10", -13, 100, 0, kColors);
  EXPECT_EQ(visibleTexts(), "D@5,100 E@11,100 F@17,100 ");
}

struct BlockCase {
  const char* name;
  int position;
  LabelLines lines;
  bool large;
  // First line's start and the leader's end, relative to the symbol.
  int dx, dy;
  // When this is false no line may be drawn at all, and lx and ly are not compared.
  bool leader;
  int lx, ly;
};

TEST_F(OverlayTest, SymbolAndLabelPlacesTheBlockByPosition) {
  const float x = 400, y = 300;
  // w = 6 ("KLM123"): block width 7*6+6 = 48 small, 8*6+7 = 55 large.
  const BlockCase cases[] = {
      {"0 right", 0, {"KLM123", "350"}, false, 30, 0, true, 28, -2},
      {"1 below right", 1, {"KLM123"}, false, 15, -15, true, 13, -15},
      {"2 below", 2, {"KLM123"}, false, -4, -30, true, -1, -21},
      {"3 left", 3, {"KLM123"}, false, -48, -15, true, -15, -15},
      {"4 left", 4, {"KLM123"}, false, -48, 0, true, -15, -2},
      {"5 above left", 5, {"KLM123"}, false, -48, 15, true, -15, 12},
      {"6 above, two lines", 6, {"KLM123", "350"}, false, -4, 25, true, 4, 10},
      {"6 above, four lines", 6, {"KLM123", "a", "b", "c"}, false, -4, 45, true, 4, 10},
      {"6 above, fifth line ignored", 6, {"KLM123", "", "", "", "e"}, false, -4, 15, true, 4, 10},
      {"7 above right", 7, {"KLM123"}, false, 15, 15, true, 13, 15},
      {"0 right, large font", 0, {"KLM123"}, true, 36, 0, true, 34, -2},
      {"3 left, large font", 3, {"KLM123"}, true, -55, -18, true, -18, -18},
      {"-1 as 3 without leader", -1, {"KLM123"}, false, -48, -15, false, 0, 0},
      {"empty first line: left, no leader", 0, {"", "350"}, false, -27, -15, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    canvas_.frame().clear();
    state_.largeLabelFont = c.large;
    DrawSymbolAndLabel(canvas_, state_, c.lines, kGlyphSquare, c.position, false, x, y, 0, kColors);
    const int f = c.large ? 12 : 10;
    // The first drawn line sits at dy; a first line left empty still counts its row.
    const auto& texts = drawn().texts;
    ASSERT_FALSE(texts.empty());
    // Rows are counted from the first line whether it is drawn or not. For {"", "350"} the first
    // recorded text is the second line, expected at 300 - 15 - 10 = 275.
    const int firstRow = c.lines[0].empty() ? 1 : 0;
    EXPECT_EQ(texts[0].window.x, x + float(c.dx));
    EXPECT_EQ(texts[0].window.y, y + float(c.dy - firstRow * f));
    const auto& prims = drawn().primitives;
    ASSERT_EQ(prims.size(), c.leader ? 1u : 0u);
    if (c.leader) {
      // The leader starts on the symbol's point itself, while the glyph is placed 4 left of it and
      // 4 below.
      EXPECT_EQ(prims[0].vertices[0], (Vec3f{x, y, 0}));
      EXPECT_EQ(prims[0].vertices[1], (Vec3f{x + float(c.lx), y + float(c.ly), 0}));
    }
    ASSERT_EQ(drawn().glyphs.size(), 1u);
    EXPECT_EQ(drawn().glyphs[0].window.x, x - 4);
    EXPECT_EQ(drawn().glyphs[0].window.y, y - 4);
  }
}

TEST_F(OverlayTest, LinesStepDownByTheFontHeight) {
  // The empty third line is not drawn but keeps its row, so the y values run 300, 290, 270, 260.
  // The fifth line is drawn too, although it does not count towards the height of a block placed
  // above the symbol.
  DrawSymbolAndLabel(canvas_, state_, {"L1", "L2", "", "L4", "L5"}, kGlyphSquare, 0, true, 400, 300,
                     0, kColors);
  EXPECT_EQ(visibleTexts(), "L1@430,300 L2@430,290 L4@430,270 L5@430,260 ");
  EXPECT_TRUE(drawn().glyphs.empty()) << "symbol hidden";
}

TEST_F(OverlayTest, HeaderAreasKeepLabelsOutUnlessTheHudIsOff) {
  const LabelLines lines{"KLM123"};
  // The record is not cleared between these calls, so the glyph count goes 0, 1, 1, 2. A point in
  // a header area loses its symbol as well as its label, which is why glyphs are enough to check.
  DrawSymbolAndLabel(canvas_, state_, lines, 1, 0, false, 200, kH - 50, 0, kColors);  // clock box
  EXPECT_TRUE(drawn().glyphs.empty());
  DrawSymbolAndLabel(canvas_, state_, lines, 1, 0, false, 400, kH - 90, 0, kColors);
  EXPECT_EQ(drawn().glyphs.size(), 1u) << "no flight strip while nothing is hovered";
  state_.pickedFlight2 = 7;
  DrawSymbolAndLabel(canvas_, state_, lines, 1, 0, false, 400, kH - 90, 0, kColors);
  EXPECT_EQ(drawn().glyphs.size(), 1u) << "the flight strip covers it";
  // With the HUD off, the point in the clock box that was refused at first is accepted, even
  // though a flight is still picked.
  state_.hudOff = true;
  DrawSymbolAndLabel(canvas_, state_, lines, 1, 0, false, 200, kH - 50, 0, kColors);
  EXPECT_EQ(drawn().glyphs.size(), 2u);
}

TEST_F(OverlayTest, FlightAndVesselBlocksFollowTheirSwitches) {
  const LabelLines lines{"X"};
  state_.hideAll = true;
  DrawFlightBlock(canvas_, state_, lines, 1, 0, false, 400, 300, 0, kColors);
  state_.hideAll = false;
  // labelsOff stays set from here on. The vessel block drawn below must still appear, so that
  // switch belongs to flights, and aisHidden is what stops the second vessel block. One glyph in
  // total proves both.
  state_.labelsOff = true;
  DrawFlightBlock(canvas_, state_, lines, 1, 0, false, 400, 300, 0, kColors);
  EXPECT_TRUE(drawn().glyphs.empty());
  DrawAisBlock(canvas_, state_, lines, 11, 0, false, 400, 300, 0, kColors);
  state_.aisHidden = true;
  DrawAisBlock(canvas_, state_, lines, 11, 0, false, 400, 300, 0, kColors);
  EXPECT_EQ(drawn().glyphs.size(), 1u);
}

TEST_F(OverlayTest, BoxesAndLinesMeasureFromTheTop) {
  // The arguments after the window height are left, right, top and bottom, with the last two
  // measured down from the top edge; each is turned into height minus value. The outline starts
  // and ends at the top left corner, going down first, which takes five vertices.
  drawbox(canvas_, kH, 104, 296, 4, 30);
  drawfilledbox(canvas_, kH, false, 104, 296, 4, 30);
  ASSERT_EQ(drawn().primitives.size(), 1u) << "no fill unless the screen is solid";
  drawfilledbox(canvas_, kH, true, 104, 296, 4, 30);
  drawlinehoriz(canvas_, kH, 52, 102, 17);
  drawlinevert(canvas_, kH, 60, 4, 30);
  const auto& p = drawn().primitives;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].kind, Primitive::LineStrip);
  EXPECT_EQ(p[0].vertices.size(), 5u);
  EXPECT_EQ(p[0].vertices[1], (Vec3f{104, kH - 30, 0}));
  EXPECT_EQ(p[0].vertices[2], (Vec3f{296, kH - 30, 0}));
  EXPECT_EQ(p[0].vertices[4], (Vec3f{104, kH - 4, 0}));
  EXPECT_EQ(p[1].kind, Primitive::Quads);
  // The fill lies at z = -1, behind the outline at z = 0. Under this projection smaller z is
  // farther away, so the frame stays visible on a solid screen.
  EXPECT_EQ(p[1].vertices[0], (Vec3f{104, kH - 4, -1}));
  EXPECT_EQ(p[2].vertices[1], (Vec3f{102, kH - 17, 0}));
  EXPECT_EQ(p[3].vertices[1], (Vec3f{60, kH - 30, 0}));
}

// Distance in nm of a globe point from the ring centre.
double RangeOf(const Vec3f& v, float lat0, float lon0) {
  // Dividing by the vector's own length makes the result independent of how high above the surface
  // the point was drawn. The axes follow from the two formulas: y points to the north pole, z to
  // latitude 0, longitude 0, and x to 90 degrees east.
  const double r = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
  const double lat = std::asin(v.y / r) * 180 / M_PI;
  const double lon = std::atan2(v.x, v.z) * 180 / M_PI;
  return GcDistanceCourseDeg(lat0, lon0, lat, lon).distance;
}

struct RingCase {
  const char* spacing;
  bool inner;
  int rings;           // dashed rings drawn
  double radialStart;  // nm
  double radialEnd;
};

TEST(DrawRadarRings, RingsUpTo250NmAndRadialsOneStepBeyond) {
  // The ring count is the number of whole spacings in 250: 80 fits three times, giving rings at
  // 80, 160 and 240. Radials end one hundredth of their own length beyond the last ring: 200 + 2 =
  // 202 from the centre, 240 + 2.4 = 242.4, but 200 + 1 = 201 when they start at the inner ring
  // and span just 100.
  const RingCase cases[] = {
      {"100", false, 2, 0, 202},  {"100", true, 2, 100, 201}, {"50", false, 5, 0, 252.5},
      {"80", false, 3, 0, 242.4}, {"x", false, 250, 0, 252.5},  // not a number: every 1 nm
  };
  const CanvasColor rings{0, 0.5f, 0.25f};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.spacing << (c.inner ? " inner" : ""));
    RecordingCanvas canvas;
    drawradarrings(canvas, 0, 0, rings, c.spacing, c.inner);
    const auto& p = canvas.frame().primitives;
    // 4 centre circles, the dashed rings, one set of radial dashes.
    ASSERT_EQ(p.size(), 4u + std::size_t(c.rings) + 1u);
    EXPECT_EQ(p[0].vertices.size(), 73u);
    EXPECT_EQ(p[0].color, rings);
    const auto& radials = p.back().vertices;
    // Each radial has 51 dashes of two vertices, so index 101 is the last vertex of the first
    // radial and gives its outer end.
    ASSERT_EQ(radials.size(), 13u * 51u * 2u);
    EXPECT_NEAR(RangeOf(radials.front(), 0, 0), c.radialStart, 0.05);
    EXPECT_NEAR(RangeOf(radials[101], 0, 0), c.radialEnd, 0.05);
    // The dashed rings follow the four centre circles from the inside out, so this index is the
    // outermost one. For a spacing of 80 the expected radius is 250 - 10 = 240.
    EXPECT_NEAR(RangeOf(p[4 + std::size_t(c.rings) - 1].vertices[0], 0, 0),
                250.0 - std::fmod(250.0, c.spacing == std::string("x") ? 1 : std::stod(c.spacing)), 0.05);
  }
}

TEST(DrawRadarRings, SpacingOfZeroDrawsNoRings) {
  RecordingCanvas canvas;
  drawradarrings(canvas, 50, 8, {1, 1, 1}, "0", false);
  // Only the four centre circles are left: a spacing of zero drops the radials along with the
  // rings.
  EXPECT_EQ(canvas.frame().primitives.size(), 4u);
}

TEST(DrawDashedCircle, DashesAndGapsOfTheStep) {
  RecordingCanvas canvas;
  // The step is 5 degrees and the radius 10 nm. Each dash covers one step and the gap the next, so
  // dashes begin 10 degrees apart and v[1], the end of the first, bears 5 degrees. The dash at 360
  // repeats the one at 0, which makes 37 rather than 36.
  drawdashedcircle(canvas, 5, 0, 0, 10);
  const auto& v = canvas.frame().primitives.at(0).vertices;
  ASSERT_EQ(v.size(), 37u * 2u);  // theta = 0, 10, ..., 360
  EXPECT_NEAR(RangeOf(v[1], 0, 0), 10, 0.01);
  const DistanceCourse second = GcDistanceCourseDeg(0, 0, std::asin(v[1].y / 6371.1) * 180 / M_PI,
                                                    std::atan2(v[1].x, v[1].z) * 180 / M_PI);
  EXPECT_NEAR(second.course, 5, 0.01);
}

TEST(DrawTrailDot, GlyphCentredJustAboveTheSurface) {
  RecordingCanvas canvas;
  DrawTrailDot(canvas, kGlyphTrailDot, {1, 0, 0}, 53.5f, 10);
  DrawDot(canvas, 5, 6, 0);
  const auto& g = canvas.frame().glyphs;
  ASSERT_EQ(g.size(), 2u);
  // The comparison is exact, so the drawing code has to use the same height, 0.01f, through the
  // same conversion.
  EXPECT_EQ(g[0].anchor, GeoToGlobe(53.5f, 10, 0.01f));
  EXPECT_EQ(g[0].color, (CanvasColor{1, 0, 0}));
  EXPECT_EQ(g[1].glyph, kGlyphPixel);
}

}  // namespace
