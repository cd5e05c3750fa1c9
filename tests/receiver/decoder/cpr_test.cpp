/*
 * Position decoding is tested in two layers: the CPR arithmetic on bare numbers, then whole frames
 * decoded into a flight record. Encode does the transmitter's part, so a decoded position can be
 * compared with the one put in. In the fixture, the flight keeps the last even and odd halves,
 * their ages and its position from one frame to the next, so the order of the frames decides the
 * result: the newer half sets the grid, and a known position or a home in use can stand in for a
 * missing partner.
 */
#include "receiver/decoder/cpr.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../frame_builders.h"
#include "receiver/decoder/aircraft.h"
#include "receiver/decoder/message_decoder.h"

using namespace pellwin;

namespace {

struct Cpr {
  int lat, lon;
};

// Rounds the quotient down, where std::fmod would keep the sign of x: Mod(-33.9461, 6) is 2.0539.
// Southern and western positions need this to get a fraction from 0 up to 1 within their zone.
double Mod(double x, double y) { return x - y * std::floor(x / y); }

// CPR encoding of a position (zone 360 airborne, 90 surface), as a transmitter does it.
Cpr Encode(double lat, double lon, int odd, double zone) {
  const double dlat = zone / (60 - odd);
  // The place within the zone as a 17-bit fraction, rounded: for 37.0 in the even airborne grid, 1
  // of 6 degrees gives 21845.
  const double yz = std::floor(131072 * Mod(lat, dlat) / dlat + 0.5);
  // The latitude a receiver gets back from the rounded value. The longitude zones are counted from
  // it, not from lat, so that both sides agree close to a boundary.
  const double rlat = dlat * (yz / 131072 + std::floor(lat / dlat));
  // Near the poles CprNL is 1, and an odd frame would divide by 0 without the lower limit.
  const double dlon = zone / std::max(CprNL(std::fabs(rlat)) - odd, 1);
  const double xz = std::floor(131072 * Mod(lon, dlon) / dlon + 0.5);
  // Rounding up at the end of a zone can give 131072, which wraps to 0 to fit 17 bits.
  return {static_cast<int>(Mod(yz, 131072)), static_cast<int>(Mod(xz, 131072))};
}

TEST(Cpr, ZoneCounts) {
  const std::pair<double, int> cases[] = {{0, 59},    {10.4, 59}, {10.5, 58}, {45, 42},
                                          {86.9, 2},  {87.1, 1},  {90, 1},    {90.5, 0}};
  for (const auto& [lat, nl] : cases) EXPECT_EQ(CprNL(lat), nl) << lat;
}

TEST(Cpr, FloorModTakesTheSignOfTheDivisor) {
  EXPECT_DOUBLE_EQ(FloorMod(60, -1), 59);
  EXPECT_DOUBLE_EQ(FloorMod(60, 61), 1);
  EXPECT_DOUBLE_EQ(FloorMod(0, 5), 0);
}

// The published pair: even 8D40621D58C382D690C8AC2863A7, odd 8D40621D58C386435CC412692AD6.
constexpr int kEvenLat = 93000, kEvenLon = 51372, kOddLat = 74158, kOddLon = 50194;

// Decoded in the grid of the newer frame: even newer 52.2572, 3.9194; odd newer 52.2658, 3.9389.
TEST(Cpr, GlobalAirbornePublishedPair) {
  // Both latitudes lie in zone 8: 6 * (8 + 93000 / 131072) = 52.2572 in the even grid, 360 / 59 *
  // (8 + 74158 / 131072) = 52.2658 in the odd one.
  const CprResult even = CprGlobalAirborne(kEvenLat, kOddLat, kEvenLon, kOddLon, 0);
  ASSERT_TRUE(even.ok);
  EXPECT_NEAR(even.lat, 52.2572, 1e-4);
  EXPECT_NEAR(even.lon, 3.9194, 1e-4);
  const CprResult odd = CprGlobalAirborne(kEvenLat, kOddLat, kEvenLon, kOddLon, 1);
  ASSERT_TRUE(odd.ok);
  EXPECT_NEAR(odd.lat, 52.2658, 1e-4);
  EXPECT_NEAR(odd.lon, 3.9389, 1e-4);
}

TEST(Cpr, LocalAirbornePublishedFrame) {
  const CprResult r = CprLocalAirborne(kEvenLat, kEvenLon, 0, 52.258, 3.918);
  ASSERT_TRUE(r.ok);
  EXPECT_NEAR(r.lat, 52.2572, 1e-3);
  EXPECT_NEAR(r.lon, 3.9194, 1e-3);
  // A raw latitude of 0 is refused even with a good reference.
  EXPECT_FALSE(CprLocalAirborne(0, kEvenLon, 0, 52.258, 3.918).ok);
}

TEST(Cpr, GlobalAndLocalAroundTheWorld) {
  const std::pair<double, double> places[] = {{-33.9461, 151.1772}, {64.13, -21.94}, {-54.8, -68.3}, {1.35, 103.99}};
  for (const auto& [lat, lon] : places) {
    const Cpr e = Encode(lat, lon, 0, 360), o = Encode(lat, lon, 1, 360);
    const CprResult g = CprGlobalAirborne(e.lat, o.lat, e.lon, o.lon, 1);
    ASSERT_TRUE(g.ok) << lat << "," << lon;
    EXPECT_NEAR(g.lat, lat, 1e-3);
    EXPECT_NEAR(g.lon, lon, 1e-3);
    const CprResult l = CprLocalAirborne(e.lat, e.lon, 0, lat + 0.5, lon - 0.5);
    ASSERT_TRUE(l.ok);
    EXPECT_NEAR(l.lat, lat, 1e-3);
    EXPECT_NEAR(l.lon, lon, 1e-3);
  }
}

TEST(Cpr, PairAcrossAZoneBoundaryFails) {
  // The boundary between 59 and 58 longitude zones lies between these latitudes, so the two
  // longitudes count in different grids and cannot be combined.
  const Cpr e = Encode(10.46, 5.0, 0, 360), o = Encode(10.48, 5.0, 1, 360);
  EXPECT_FALSE(CprGlobalAirborne(e.lat, o.lat, e.lon, o.lon, 0).ok);
}

TEST(Cpr, GlobalLatitudeBeyondThePoleFails) {
  // j = 20 puts the even latitude at about 126 degrees.
  EXPECT_FALSE(CprGlobalAirborne(131071, 85196, 1000, 1000, 0).ok);
}

TEST(Cpr, SurfaceGlobalIsResolvedNextToTheReference) {
  const double lat = -23.4356, lon = -46.4731;
  const Cpr e = Encode(lat, lon, 0, 90), o = Encode(lat, lon, 1, 90);
  for (int F : {0, 1}) {
    // Surface zones span 90 degrees in all, so the pair alone would fit 66.5644 as well as
    // -23.4356; the reference decides.
    const CprResult r = CprGlobalSurface(e.lat, o.lat, e.lon, o.lon, F, -22.9, -47.1);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(r.lat, lat, 1e-4);
    EXPECT_NEAR(r.lon, lon, 1e-4);
  }
  const CprResult l = CprLocalSurface(o.lat, o.lon, 1, -23.0, -46.0);
  ASSERT_TRUE(l.ok);
  EXPECT_NEAR(l.lat, lat, 1e-4);
  EXPECT_NEAR(l.lon, lon, 1e-4);
}

class PositionStepTest : public testing::Test {
 protected:
  // An airborne position frame (TC 11) at FL380 for a position.
  static Frame Airborne(double lat, double lon, int odd) {
    const Cpr c = Encode(lat, lon, odd, 360);
    Frame f = Squitter(0x40621D);
    SetMe(f, 1, 5, 11);
    // Without its Q bit 0xC38 is 1560, and 1560 * 25 - 1000 = 38000.
    SetMe(f, 9, 20, 0xC38);  // 38000 ft
    SetMe(f, 22, 22, static_cast<std::uint32_t>(odd));
    SetMe(f, 23, 39, static_cast<std::uint32_t>(c.lat));
    SetMe(f, 40, 56, static_cast<std::uint32_t>(c.lon));
    return f;
  }
  static Frame Surface(double lat, double lon, int odd) {
    const Cpr c = Encode(lat, lon, odd, 90);
    Frame f = Squitter(0x40621D);
    SetMe(f, 1, 5, 7);
    SetMe(f, 6, 12, 20);  // movement: 5 kt
    // The top bit marks the track as valid; the other seven count steps of 360 / 128 degrees, so
    // 32 is 90.
    SetMe(f, 13, 20, 0x80 | 32);  // track 90
    SetMe(f, 22, 22, static_cast<std::uint32_t>(odd));
    SetMe(f, 23, 39, static_cast<std::uint32_t>(c.lat));
    SetMe(f, 40, 56, static_cast<std::uint32_t>(c.lon));
    return f;
  }
  // The environment is built anew for each frame, so a test can change home or nowSec between two
  // frames; rejected adds up across them.
  void Es(const Frame& fr) { DecodeExtendedSquitter(fr.data(), f, PositionEnv{home, nowSec, &rejected}); }

  TFlight f;
  HomeLocation home;
  double nowSec = 1000.0;
  std::uint64_t rejected = 0;
};

TEST_F(PositionStepTest, PublishedPairDecodesWithAltitude) {
  Es(Hex("8D40621D58C382D690C8AC2863A7"));
  EXPECT_EQ(f.lat, kUnknownPos);
  EXPECT_EQ(f.altitude, 38000);
  EXPECT_EQ(f.altlabel, "F380");
  Es(Hex("8D40621D58C386435CC412692AD6"));
  EXPECT_NEAR(f.lat, 52.2658, 1e-4);
  EXPECT_NEAR(f.lon, 3.9389, 1e-4);
  EXPECT_EQ(f.posmark, 8);
  EXPECT_EQ(f.nic, 8);
}

TEST_F(PositionStepTest, StalePairGivesNoPosition) {
  Es(Airborne(48.1234, 11.2345, 0));
  f.evenage = 0;  // aged out
  Es(Airborne(48.1234, 11.2345, 1));
  EXPECT_EQ(f.lat, kUnknownPos);
}

TEST_F(PositionStepTest, HomeReferencePlacesTheFirstFrame) {
  home = {48.3, 11.5, true};
  Es(Airborne(48.1234, 11.2345, 0));
  EXPECT_NEAR(f.lat, 48.1234, 1e-3);
  EXPECT_NEAR(f.lon, 11.2345, 1e-3);
}

TEST_F(PositionStepTest, HomeWithOneCoordinateGivesNothing) {
  // A longitude of 0 counts as not set. The same pair decodes without a home in
  // KnownPositionFollowsLocally, so here the incomplete home in use holds it back.
  home = {48.3, 0.0, true};
  Es(Airborne(48.1234, 11.2345, 0));
  Es(Airborne(48.1234, 11.2345, 1));
  EXPECT_EQ(f.lat, kUnknownPos);
}

TEST_F(PositionStepTest, KnownPositionFollowsLocally) {
  Es(Airborne(48.1234, 11.2345, 0));
  Es(Airborne(48.1234, 11.2345, 1));
  ASSERT_NEAR(f.lat, 48.1234, 1e-3);
  // Leaves the next frame without a partner, so only the known position can place it.
  f.evenage = f.oddage = -1;
  Es(Airborne(48.05, 11.1, 0));
  EXPECT_NEAR(f.lat, 48.05, 1e-3);
  EXPECT_NEAR(f.lon, 11.1, 1e-3);
}

TEST_F(PositionStepTest, SurfaceNeedsAReference) {
  Es(Surface(-23.4356, -46.4731, 0));
  Es(Surface(-23.4356, -46.4731, 1));
  EXPECT_EQ(f.lat, kUnknownPos);
  EXPECT_EQ(f.onground, 1);
  EXPECT_EQ(f.altlabel, "G---");
  EXPECT_EQ(f.gspeed, 5);
  EXPECT_EQ(f.track, 90);
  EXPECT_EQ(f.nic, 8);
}

TEST_F(PositionStepTest, SurfaceWithHomeAndThenItsOwnPosition) {
  home = {-23.0, -46.0, true};
  Es(Surface(-23.4356, -46.4731, 0));
  EXPECT_NEAR(f.lat, -23.4356, 1e-4);
  EXPECT_NEAR(f.lon, -46.4731, 1e-4);
  // From here the aircraft's own position is the only reference left.
  home = {};
  Es(Surface(-23.4360, -46.4700, 1));  // a fresh pair now, resolved next to the own position
  EXPECT_NEAR(f.lat, -23.4360, 1e-4);
  EXPECT_NEAR(f.lon, -46.4700, 1e-4);
}

}  // namespace

// An odd frame sent 0.1 degrees north of its even partner makes the pair
// decode one latitude zone (about 670 km) south: 31.0 N instead of 37 N.
TEST_F(PositionStepTest, PairFromPlacesFarApartIsRefusedAndCounted) {
  Es(Airborne(37.0, -122.0, 0));
  Es(Airborne(37.0, -122.0, 1));
  ASSERT_NEAR(f.lat, 37.0, 1e-3);
  // Makes sure of the premise first: the stored even half and the new odd one give zone floor(59 *
  // 0.1667 - 60 * 0.0803 + 0.5) = 5 instead of 6.
  ASSERT_NEAR(CprGlobalAirborne(f.cprevenlat, Encode(37.1, -122.0, 1, 360).lat, f.cprevenlon,
                                Encode(37.1, -122.0, 1, 360).lon, 1).lat,
              31.0, 0.05);
  nowSec += 2;
  Es(Airborne(37.1, -122.0, 1));
  EXPECT_EQ(rejected, 1u);
  // The frame is placed locally against the aircraft's own position instead.
  EXPECT_NEAR(f.lat, 37.1, 1e-3);
  EXPECT_NEAR(f.lon, -122.0, 1e-3);
}

TEST_F(PositionStepTest, GlobalPositionsWithinReachAreTaken) {
  f.gspeed = 450;
  Es(Airborne(37.0, -122.0, 0));
  Es(Airborne(37.0, -122.0, 1));
  // 450 kt for ten minutes: about 140 km further on, a new pair.
  nowSec += 600;
  // Ages out the old halves, so that the new even frame is not paired with the odd one from ten
  // minutes before.
  f.evenage = f.oddage = 0;
  Es(Airborne(38.2, -121.5, 0));
  Es(Airborne(38.2, -121.5, 1));
  EXPECT_EQ(rejected, 0u);
  EXPECT_NEAR(f.lat, 38.2, 1e-3);
  EXPECT_NEAR(f.lon, -121.5, 1e-3);
}

// A home position that is not in use says nothing about where aircraft are:
// it may have the wrong hemisphere, or the receiver may have moved.
TEST_F(PositionStepTest, FirstGlobalPositionIsTakenWhereverAHomeNotInUseLies) {
  const HomeLocation homes[] = {{37.0, -122.0, false}, {37.0, 122.0, false}, {}};
  const struct {
    double lat, lon;
  } places[] = {{37.5, -121.5}, {45.0, -122.0}, {31.0, -119.5}};
  for (const HomeLocation& h : homes) {
    for (const auto& p : places) {
      SCOPED_TRACE(testing::Message() << "home " << h.lat << " " << h.lon << ", aircraft " << p.lat << " " << p.lon);
      home = h;
      // A position left from the last case would turn the next one into a jump instead of a first
      // fix.
      f = TFlight{};
      rejected = 0;
      Es(Airborne(p.lat, p.lon, 0));
      Es(Airborne(p.lat, p.lon, 1));
      EXPECT_NEAR(f.lat, p.lat, 1e-3);
      EXPECT_NEAR(f.lon, p.lon, 1e-3);
      EXPECT_EQ(rejected, 0u);
    }
  }
}

TEST(CprDistance, GreatCircleKilometres) {
  EXPECT_NEAR(DistanceKm(37.0, -122.0, 31.0, -122.0), 667.2, 0.5);
  // One degree across the 180 degree meridian, not 359 the other way round.
  EXPECT_NEAR(DistanceKm(0.0, 179.5, 0.0, -179.5), 111.2, 0.5);
  EXPECT_DOUBLE_EQ(DistanceKm(52.0, 4.0, 52.0, 4.0), 0.0);
}
