// The recording canvas: its software projection agrees with what OpenGL
// would give for the globe and the overlay, and it keeps what was drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "gl/recording_canvas.h"

namespace {

constexpr int kW = 640, kH = 480;

// Point on a sphere of radius 6371 (same axes as the globe windows).
Vec3f Globe(float lat, float lon) {
  // Latitude 0, longitude 0 lies on +z, towards a camera that looks down -z; the north pole is on
  // +y and longitude 90 on +x.
  const float d = float(M_PI / 180);
  return {std::sin(lon * d) * std::cos(lat * d) * 6371, std::sin(lat * d) * 6371,
          std::cos(lon * d) * std::cos(lat * d) * 6371};
}

// As in OpenGL, the last call acts on a point first: the longitude is turned away, then the
// latitude, and then the globe is pushed back by dist. That order brings the point at lat, lon
// onto the view axis. The far plane at dist - 2000 cuts the globe in front of its centre, so dist
// has to be above 2001 to keep it beyond the near plane.
void GlobeCamera(RecordingCanvas& c, float lat, float lon, float dist) {
  c.setViewport(0, 0, kW, kH);
  c.loadPerspective(60, double(kW) / kH, 1.0, dist - 2000);
  c.loadIdentity();
  c.translate(0, 0, -dist);
  c.rotate(lat, 1, 0, 0);
  c.rotate(-lon, 0, 1, 0);
}

TEST(RecordingCanvas, ViewCentreProjectsToTheMiddleOfTheWindow) {
  const struct {
    float lat, lon;
  } views[] = {{0, 0}, {53.63f, 9.99f}, {-33.9f, 151.2f}, {70, -150}};
  for (const auto& v : views) {
    SCOPED_TRACE(testing::Message() << v.lat << "," << v.lon);
    RecordingCanvas c;
    GlobeCamera(c, v.lat, v.lon, 8000);
    const RasterPos p = c.project(Globe(v.lat, v.lon));
    EXPECT_TRUE(p.valid);
    EXPECT_NEAR(p.x, kW / 2.0, 0.01);
    EXPECT_NEAR(p.y, kH / 2.0, 0.01);
    // North is up, east is right.
    EXPECT_GT(c.project(Globe(v.lat + 0.5f, v.lon)).y, p.y);
    EXPECT_GT(c.project(Globe(v.lat, v.lon + 0.5f)).x, p.x);
  }
}

TEST(RecordingCanvas, FarSideAndPointsOutsideTheViewAreInvalid) {
  RecordingCanvas c;
  GlobeCamera(c, 0, 0, 8000);
  EXPECT_FALSE(c.project(Globe(0, 180)).valid) << "behind the far plane";
  // At longitude 60 the point has x = 5517 and lies 8000 - 3186 = 4814 in front of the camera,
  // nearer than the far plane at 6000. The view is only 4814 * tan(30) * 4/3 = 3706 wide to each
  // side there, so the side of the view rejects it, not the depth.
  EXPECT_FALSE(c.project(Globe(0, 60)).valid) << "outside the field of view";
  c.rasterPos(Globe(0, 60));
  EXPECT_FALSE(c.currentRaster().valid);
}

TEST(RecordingCanvas, OverlayPixelsAndRasterMoves) {
  RecordingCanvas c;
  c.setViewport(0, 0, kW, kH);
  // One unit is one pixel, so window coordinates can be compared with the arguments directly.
  // Depth 0 lies exactly on the near plane and still counts as inside.
  c.loadOrtho(0, kW, 0, kH, 0, 128);
  c.loadIdentity();
  c.rasterPos(10, 20, 0);
  RasterPos p = c.currentRaster();
  EXPECT_TRUE(p.valid);
  EXPECT_FLOAT_EQ(p.x, 10);
  EXPECT_FLOAT_EQ(p.y, 20);
  c.drawText("ABC", FontSize::Size12);
  // Each text moves the position by its length times the step of its font: 10 + 21 = 31, then 31 +
  // 24 = 55.
  EXPECT_FLOAT_EQ(c.currentRaster().x, 10 + 3 * 7);
  c.drawText("AB", FontSize::Size18);
  EXPECT_FLOAT_EQ(c.currentRaster().x, 31 + 2 * 12);
  c.drawGlyphCentred(1);
  EXPECT_FLOAT_EQ(c.currentRaster().x, 55) << "a centred glyph leaves the position where it was";
  // The recorded place is the glyph's left edge, half of its 8 pixels before the position: 55 - 4
  // = 51.
  EXPECT_FLOAT_EQ(c.frame().glyphs.at(0).window.x, 51);
  c.rasterPos(-1, 20, 0);
  // The move would lead to x = 4, inside the window, but only a new rasterPos can make the
  // position valid again.
  c.moveRaster(5, 0);
  EXPECT_FALSE(c.currentRaster().valid) << "an invalid position stays invalid";
}

TEST(RecordingCanvas, ColourIsTakenWhenTheRasterPositionIsSet) {
  RecordingCanvas c;
  c.setColor({1, 0, 0});
  c.rasterPos(0, 0, 0);
  c.setColor({0, 1, 0});
  c.drawText("A", FontSize::Size10);
  c.begin(Primitive::Lines);
  c.vertex(0, 0, 0);
  c.vertex(1, 1, 0);
  c.end();
  // The text has the red that was current at rasterPos, while the lines take the green that was
  // current when they were drawn.
  EXPECT_EQ(c.frame().texts.at(0).color, (CanvasColor{1, 0, 0}));
  EXPECT_EQ(c.frame().primitives.at(0).color, (CanvasColor{0, 1, 0}));
}

TEST(RecordingCanvas, ListsAreRecordedApartFromTheFrame) {
  RecordingCanvas c;
  const std::uint32_t first = c.genLists(2);
  // The first call reserved two consecutive numbers, so the next free one is first + 2.
  EXPECT_EQ(c.genLists(1), first + 2);
  c.beginList(first + 1);
  c.line({0, 0, 0}, {1, 0, 0});
  c.drawText("X", FontSize::Size10);
  EXPECT_TRUE(c.endList());
  c.setColor({0, 0, 1});
  c.callList(first + 1);
  EXPECT_TRUE(c.frame().primitives.empty());
  ASSERT_EQ(c.frame().listCalls.size(), 1u);
  EXPECT_EQ(c.frame().listCalls[0].color, (CanvasColor{0, 0, 1}));
  ASSERT_NE(c.list(first + 1), nullptr);
  EXPECT_EQ(c.list(first + 1)->primitives.size(), 1u);
  EXPECT_EQ(c.list(first + 1)->texts.size(), 1u);
  // A number that is reserved but was never compiled has no recording.
  EXPECT_EQ(c.list(first), nullptr);
  c.setOutOfMemory(true);
  c.beginList(first);
  EXPECT_FALSE(c.endList());
}

TEST(FontSizeOf, TwelveAndEighteenElseTen) {
  const struct {
    const char* text;
    FontSize size;
    int step;
  } cases[] = {{"10", FontSize::Size10, 6}, {"12", FontSize::Size12, 7}, {"18", FontSize::Size18, 12},
               {"8", FontSize::Size10, 6},  {"", FontSize::Size10, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(FontSizeOf(c.text), c.size) << c.text;
    EXPECT_EQ(FontStep(FontSizeOf(c.text)), c.step) << c.text;
  }
}

}  // namespace
