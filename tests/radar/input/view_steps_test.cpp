// View steps of the radar window: zoom and pan by keys in distance bands,
// wheel zoom, drag targets, centring by double click and the rings of the
// separation and layer fields.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "radar/input/view_steps.h"

using namespace torvask;
using namespace torvask::radar_input;

namespace {

// Puts the camera at rest, with the targets equal to the view. PanScale keeps its default, so the
// zoom tests can tell that a step has set it.
RadarCamera CameraAt(float lat, float lon, float dist) {
  RadarCamera c;
  c.ViewLat = c.TargetLat = lat;
  c.ViewLon = c.TargetLon = lon;
  c.ViewDist = c.TargetDist = dist;
  return c;
}

TEST(ViewStepsTest, PageUpGrowsByTheBandStepUpToTheCeiling) {
  struct Row {
    float from, dist, panScale;
  };
  // The step depends on the distance before the key press: 6379 still moves by 1 although it lands
  // on 6380, where the step is 5. PanScale is the new distance plus 0.5, rounded with halves going
  // to the even number, which is why 7200 stays but 6385 becomes 6386.
  const Row rows[] = {
      {7000, 7200, 7200},        // 7200.5 rounds to the even 7200
      {6379, 6380, 6380},        // band below 6380: 1 km
      {6380, 6385, 6386},        // 6385.5 rounds to 6386
      {6450, 6460, 6460},        // 10 km
      {6900, 6950, 6950},        // 50 km
      {42300, 42372.5f, 42373},  // cut to the ceiling
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.from);
    RadarCamera c = CameraAt(0, 0, r.from);
    ZoomOutStep(c);
    EXPECT_FLOAT_EQ(c.ViewDist, r.dist);
    EXPECT_FLOAT_EQ(c.TargetDist, r.dist);
    EXPECT_FLOAT_EQ(c.PanScale, r.panScale);
  }
}

TEST(ViewStepsTest, PageDownStopsAtTheFloor) {
  RadarCamera c = CameraAt(0, 0, 6375);
  std::vector<float> seen;
  for (int i = 0; i < 3; ++i) {
    ZoomInStep(c);
    seen.push_back(c.ViewDist);
    EXPECT_EQ(c.TargetDist, c.ViewDist);
    EXPECT_EQ(c.PanScale, c.ViewDist);
  }
  // A third step would reach 6372, below the floor, so the distance stays at 6373. Unlike page up,
  // PanScale takes the distance without adding a half.
  EXPECT_EQ(seen, (std::vector<float>{6374, 6373, 6373}));
  c = CameraAt(0, 0, 7000);
  ZoomInStep(c);
  EXPECT_FLOAT_EQ(c.ViewDist, 6800);
}

TEST(ViewStepsTest, ArrowsStepTheBandDegreesAndJumpAtTheEnds) {
  struct Row {
    const char* name;
    float lat, lon, dist;
    bool latitude;
    int direction;
    float wantLat, wantLon;
  };
  // A longitude step across the date line lands exactly on the other end, -180 or 180, and drops
  // the rest of the step. Latitudes are cut at the poles: -89.95 - 0.1 gives -90. Lower distances
  // take finer steps, from 0.01 degrees at 6375 to 0.05 at 6390 and 0.1 at 6450.
  const Row rows[] = {
      {"east past the date line", 0, 179.8f, 6600, false, 1, 0, -180},
      {"west past the date line", 0, -179.9f, 6375, false, -1, 0, -179.91f},
      {"west past -180", 0, -179.9f, 6600, false, -1, 0, 180},
      {"east small", 10, 10, 6390, false, 1, 10, 10.05f},
      {"north cut", 89, 0, 7000, true, 1, 90, 0},
      {"south cut", -89.95f, 0, 6450, true, -1, -90, 0},
      {"north band 0.1", 10, 0, 6450, true, 1, 10.1f, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RadarCamera c = CameraAt(r.lat, r.lon, r.dist);
    if (r.latitude)
      LatitudeStep(c, r.direction);
    else
      LongitudeStep(c, r.direction);
    EXPECT_FLOAT_EQ(c.ViewLat, r.wantLat);
    EXPECT_FLOAT_EQ(c.ViewLon, r.wantLon);
    EXPECT_EQ(c.TargetLat, c.ViewLat);
    EXPECT_EQ(c.TargetLon, c.ViewLon);
  }
}

TEST(ViewStepsTest, WheelZoomsByTheBandFactorBetweenFloorAndCeiling) {
  struct Row {
    float from;
    int delta;
    float want;
  };
  // The change is proportional to the delta: a full notch of 120 at 6375 adds 0.6, so 40 adds 0.2.
  // From 6372.7 a notch down would give 6372.1 and is held at the floor of 6372.5.
  const Row rows[] = {
      {6375, 120, 6375.6f},   {6372.7f, -120, 6372.5f}, {6450, 120, 6456},
      {6900, -120, 6876},     {7500, 120, 7680},         {8500, -120, 8140},
      {20000, 120, 20720},    {42372, 120, 42372.5f},    {6375, 40, 6375.2f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.from) + " " + std::to_string(r.delta));
    RadarCamera c = CameraAt(0, 0, r.from);
    WheelZoom(c, r.delta);
    EXPECT_FLOAT_EQ(c.ViewDist, r.want);
    EXPECT_EQ(c.TargetDist, c.ViewDist);
    EXPECT_EQ(c.PanScale, c.ViewDist);
  }
}

TEST(ViewStepsTest, DragTargetsComeFromTheViewScaledByZoom) {
  RadarCamera c = CameraAt(50, 8, 6450);  // k = 500
  // The factor s is the square of PanScale over PanRefDist, so doubling gives 4. The results are
  // then 8 - 0.4 = 7.6 and 50 - 0.2 = 49.8.
  c.PanScale = c.PanRefDist * 2;          // s = 4
  c.TargetLat = 12;                       // earlier targets do not add up
  GlobeView t = DragPanTargets(c, 50, -25);
  EXPECT_FLOAT_EQ(t.lon, 8 - 4 * 50 / 500.0f);
  EXPECT_FLOAT_EQ(t.lat, 50 - 4 * 25 / 500.0f);
  EXPECT_EQ(t.dist, c.ViewDist);

  c = CameraAt(89.9f, 179.9f, 9000);  // k = 4
  c.PanScale = c.PanRefDist;
  // One degree on each axis leads past both limits: longitude 180.9 jumps to -180 instead of
  // wrapping to -179.1, and latitude 90.9 is cut to 90.
  t = DragPanTargets(c, -4, 4);
  EXPECT_FLOAT_EQ(t.lon, -180);
  EXPECT_FLOAT_EQ(t.lat, 90);
}

TEST(ViewStepsTest, DoubleClickCentresWithTheCosineOfTheLatitude) {
  // e = 1 at 190 km above the surface.
  RadarCamera c = CameraAt(53.6f, 10, 6372.5f + 190);
  // The click lies 100 pixels right of and below the centre, which is 0.2 degrees each way here.
  // Meridians are closer together away from the equator, so the longitude change is divided by the
  // cosine: 0.2 / 0.593 is about 0.337.
  GlobeView v = CentredOn(c, 400 + 100, 300 + 100, 800, 600);
  EXPECT_NEAR(v.lat, 53.6 - 0.2, 1e-4);
  EXPECT_NEAR(v.lon, 10 + 0.2 / std::cos(53.6 * M_PI / 180), 1e-4);
  EXPECT_GT(v.lon, 10) << "a click east of the centre moves the view east";
  EXPECT_EQ(v.dist, c.ViewDist);

  c = CameraAt(80, 179.9f, 6372.5f + 190);  // past the date line: wrapped
  v = CentredOn(c, 400 + 100, 300, 800, 600);
  // This path wraps by a full turn and keeps the remainder, unlike the arrow keys and the drag:
  // 179.9 + 1.15 - 360 is about -178.95.
  EXPECT_NEAR(v.lon, 179.9 + 0.2 / std::cos(80 * M_PI / 180) - 360, 1e-3);

  c = CameraAt(89.95f, 179.9f, 6372.5f + 190);  // latitude beyond the pole is cut
  v = CentredOn(c, 400, 300 - 100, 800, 600);
  EXPECT_FLOAT_EQ(v.lat, 90);

  // Dividing by such a small cosine, about 0.0000175, would turn the 0.6 degrees of this click
  // into some 34,000.
  c.ViewLat = 89.999f;  // cosine below 0.01: the longitude stays
  v = CentredOn(c, 700, 300, 800, 600);
  EXPECT_FLOAT_EQ(v.lon, 179.9f);
}

TEST(ViewStepsTest, SeparationAndLayerStepRoundTheirRings) {
  struct Row {
    int from;
    bool up;
    int want;
  };
  // The ring is 0, 3, 5, 10. A value outside it, such as 7, goes to 0 when stepping up and to 10
  // when stepping down, so one step leads back into the ring.
  const Row separation[] = {{0, true, 3},   {3, true, 5},    {5, true, 10}, {10, true, 0},
                            {7, true, 0},   {10, false, 5},  {3, false, 0}, {0, false, 10},
                            {7, false, 10}};
  for (const Row& r : separation)
    EXPECT_EQ(NextSeparationMode(r.from, r.up), r.want) << r.from << " up " << r.up;
  // An unknown layer such as 55 is treated like 0: up leads to 60 and down to 380.
  const Row layer[] = {{60, true, 120},  {300, true, 380}, {380, true, 0},  {0, true, 60},
                       {55, true, 60},   {60, false, 0},   {0, false, 380}, {55, false, 380},
                       {190, false, 120}};
  for (const Row& r : layer)
    EXPECT_EQ(NextOutlineLayer(r.from, r.up), r.want) << r.from << " up " << r.up;
}

}  // namespace
