// What the merge writes into a radar window's caches: the label position
// taken from the track and the range and bearing from the ring centre.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "radar/frame/merge_caches.h"
#include "radar/frame/trigo.h"

using namespace torvask;
using namespace torvask::radar_frame;

namespace {

TEST(MergeCachesTest, LabelPositionFollowsTheTrackBands) {
  struct Row {
    const char* track;
    int pos, source;
  };
  // Blank text falls back to the position passed in, here 5, and reports that in the source; "abc"
  // still counts as a track and lands in position 0. The pairs 44/45, 84/85 and 319/320 straddle
  // band edges, so an edge moved by one degree fails here.
  const Row rows[] = {
      {"", 5, kLabelDefaultPos},    {"   ", 5, kLabelDefaultPos}, {"0", 0, kLabelFromTrack},
      {"44", 0, kLabelFromTrack},   {"45", 1, kLabelFromTrack},   {" 84 ", 1, kLabelFromTrack},
      {"85", 2, kLabelFromTrack},   {"144", 2, kLabelFromTrack},  {"184", 3, kLabelFromTrack},
      {"221", 4, kLabelFromTrack},  {"267", 5, kLabelFromTrack},  {"319", 6, kLabelFromTrack},
      {"320", 7, kLabelFromTrack},  {"359", 7, kLabelFromTrack},  {"12.5", 0, kLabelFromTrack},
      {"abc", 0, kLabelFromTrack},  {"-20", 0, kLabelFromTrack},
  };
  for (const Row& r : rows) {
    const LabelPlace p = LabelPosOfTrack(r.track, 5);
    EXPECT_EQ(p.pos, r.pos) << "'" << r.track << "'";
    EXPECT_EQ(p.source, r.source) << "'" << r.track << "'";
  }
}

TEST(MergeCachesTest, RangeAndBearingTexts) {
  EXPECT_EQ(RangeText(1234.56), "1234.6");
  EXPECT_EQ(RangeText(12.34), "12.3");
  EXPECT_EQ(RangeText(0.04), "0.0");
  // From 10000 up the text is cut to six characters, not rounded again: 10799.9 would need seven,
  // so it loses its decimal and keeps the point.
  EXPECT_EQ(RangeText(10000.0), "10000.");
  EXPECT_EQ(RangeText(10799.9), "10799.");
  EXPECT_EQ(BearingText(7.4), "007");
  // Rounding comes before the wrap: 359.6 becomes 360, which has to read "000".
  EXPECT_EQ(BearingText(359.6), "000");
  EXPECT_EQ(BearingText(360), "000");
  EXPECT_EQ(BearingText(42.5), "042");  // halves to even
  EXPECT_EQ(BearingText(43.5), "044");
  EXPECT_EQ(BearingText(std::nan("")), "000");
}

TEST(MergeCachesTest, FromRadarMeasuresFromTheRingCentre) {
  RadarCaches caches(3);
  FromRadar(caches, 1, 54.0f, 10.0f, 53.0f, 10.0f);  // due north, 60 nm
  EXPECT_EQ(caches.RangeText[1], "60.0");
  EXPECT_EQ(caches.BearingText[1], "000");
  FromRadar(caches, 2, 53.53f, 11.0f, 53.53f, 10.16f);
  // The helper takes the centre first and the point second, the reverse of FromRadar's arguments.
  // Swapping either pair would turn the bearing round to the west.
  const DistanceCourse dc = GcDistanceCourseDeg(53.53f, 10.16f, 53.53f, 11.0f);
  EXPECT_EQ(caches.RangeText[2], RangeText(dc.distance));
  EXPECT_EQ(caches.BearingText[2], BearingText(dc.course));
  EXPECT_EQ(caches.BearingText[2], "090");
}

TEST(MergeCachesTest, AZeroCoordinateOrAnIndexOutsideLeavesTheCaches) {
  // With two rows, index 2 is one past the end and -1 lies before the start. The rows still hold
  // kNoBearing afterwards, which shows that a zero latitude or longitude counts as no position.
  RadarCaches caches(2);
  FromRadar(caches, 0, 0.0f, 10.0f, 53.0f, 10.0f);
  FromRadar(caches, 1, 54.0f, 0.0f, 53.0f, 10.0f);
  FromRadar(caches, 2, 54.0f, 10.0f, 53.0f, 10.0f);
  FromRadar(caches, -1, 54.0f, 10.0f, 53.0f, 10.0f);
  EXPECT_EQ(caches.RangeText[0], kNoBearing);
  EXPECT_EQ(caches.RangeText[1], kNoBearing);
  EXPECT_EQ(caches.BearingText[1], kNoBearing);
}

}  // namespace
