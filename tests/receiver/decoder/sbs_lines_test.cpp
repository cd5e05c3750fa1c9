/*
 * Checks the comma-separated SBS lines built from an aircraft record. The fixture fills a record
 * with known values, and each test compares whole lines or single field texts. A message type
 * selects which fields are filled; the others stay empty but keep their commas, so a reader can
 * rely on field positions.
 */
#include "receiver/decoder/sbs_lines.h"

#include <gtest/gtest.h>

#include "receiver/decoder/aircraft.h"

using namespace pellwin;

namespace {

constexpr const char* kD = "2026/12/17,05:05:06.000";

class SbsLinesTest : public testing::Test {
 protected:
  SbsLinesTest() {
    f.icao = "40621D";
    f.callsign = "KLM1023 ";
    f.altitude = 38000;
    f.lat = 51.4775123456;
    f.lon = -0.4614;
    f.onground = 0;
  }
  // The first ten fields, with the date and time written twice; the twelve fields that depend on
  // the type follow.
  std::string Head(int type) const {
    return "MSG," + std::to_string(type) + ",111,11111,40621D,111111," + kD + "," + kD;
  }
  TFlight f;
};

TEST_F(SbsLinesTest, DateTimeIsLocalWithZeroMilliseconds) {
  FakeClock clock(UtcTimePoint(2026, 12, 17, 4, 5, 6, 789), 3600);
  EXPECT_EQ(SbsDateTime(clock), kD);
}

TEST_F(SbsLinesTest, CoordinatesAreFixedAndCut) {
  EXPECT_EQ(CoordText(51.4775123456), "51.47751234");
  EXPECT_EQ(CoordText(-0.4614), "-0.4614");
  EXPECT_EQ(CoordText(-122.123456789), "-122.123456");
  EXPECT_EQ(CoordText(0.00001234), "0.00001234");
}

TEST_F(SbsLinesTest, MarkFlags) {
  EXPECT_EQ(SbsMarkFlag(kUnknown), "");
  EXPECT_EQ(SbsMarkFlag(6), "-1");
  EXPECT_EQ(SbsMarkFlag(5), "-1");
  EXPECT_EQ(SbsMarkFlag(99999), "-1");
  EXPECT_EQ(SbsMarkFlag(0), "0");
}

// MSG,2 ends in -1 although the record says airborne, while the types that read the ground flag
// end in 0. MSG,5 leaves the emergency field empty even though the mark is known. Ten head fields
// and twelve more always make 21 commas.
TEST_F(SbsLinesTest, MessageLayouts) {
  f.alertmark = 6;
  f.emergmark = 0;
  f.spimark = 2;
  f.gspeed = 7;
  f.track = 90;
  f.vrate = -832;
  f.squawk = "7700";
  const std::pair<int, std::string> cases[] = {
      {1, ",KLM1023,,,,,,,,,,,"},
      {2, ",,38000,7.0,90.0,51.47751234,-0.4614,,,,,,-1"},
      {3, ",,38000,,,51.47751234,-0.4614,,,-1,0,-1,0"},
      {4, ",,,7.0,90.0,,,-832,,,,,"},
      {5, ",,38000,,,,,,,-1,,-1,0"},
      {6, ",,38000,,,,,,7700,-1,0,-1,0"},
      {7, ",,38000,,,,,,,,,,0"},
      {8, ",,,,,,,,,,,,0"},
  };
  for (const auto& [type, tail] : cases) {
    const std::string line = MsgLine(type, f, kD);
    EXPECT_EQ(line, Head(type) + tail + "\r\n") << type;
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 21) << type;
  }
}

// With nothing known, each type shrinks to the head and twelve commas.
TEST_F(SbsLinesTest, UnknownValuesAreEmptyFields) {
  TFlight u;
  u.icao = "40621D";
  EXPECT_EQ(MsgLine(4, u, kD), Head(4) + ",,,,,,,,,,,," + "\r\n");
  EXPECT_EQ(MsgLine(6, u, kD), Head(6) + ",,,,,,,,,,,," + "\r\n");
  EXPECT_EQ(MsgLine(1, u, kD), Head(1) + ",,,,,,,,,,,," + "\r\n");
}

TEST_F(SbsLinesTest, StationLines) {
  const std::string d = std::string(kD) + "," + kD;
  EXPECT_EQ(AirLine("40621D", kD), "AIR,,111,11111,40621D,111111," + d + "\r\n");
  EXPECT_EQ(StaLine("40621D", kD, "RM"), "STA,,111,11111,40621D,111111," + d + ",RM\r\n");
  EXPECT_EQ(IdLine("40621D", kD, "KLM1023 "), "ID,,111,11111,40621D,111111," + d + ",KLM1023\r\n");
}

}  // namespace
