#include "receiver/decoder/mode_s_codes.h"

#include <gtest/gtest.h>

#include <set>

#include "receiver/decoder/aircraft.h"

using namespace pellwin;

namespace {

// The 13-bit code of a 25-ft altitude (Q bit set): n = (feet + 1000) / 25 spread
// over the 11 bits around M (0x40) and Q (0x10).
int Code25Ft(int feet, bool withM = true) {
  const int n = (feet + 1000) / 25;
  if (!withM) return ((n & 0x7F0) << 1) | 0x10 | (n & 0x0F);
  return ((n & 0x7E0) << 2) | ((n & 0x10) << 1) | 0x10 | (n & 0x0F);
}

TEST(GillhamToAltitude, EdgeValues) {
  // Groups whose 500-ft part is n and whose 100-ft part is c.
  EXPECT_EQ(GillhamToAltitude(0, 3, 1, 0), -200);  // n = 2 (Gray 011), c = 1
  EXPECT_EQ(GillhamToAltitude(0, 2, 4, 0), 300);   // n = 3 (Gray 010), c = 4
  for (int c : {0, 5, 7}) EXPECT_EQ(GillhamToAltitude(1, 2, c, 0), kInvalidGillham) << c;
}

TEST(GillhamToAltitude, ValidCodesCoverEveryHundredFeetOnce) {
  std::set<int> seen;
  int valid = 0;
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b)
      for (int c = 0; c < 8; ++c)
        for (int d = 0; d < 4; ++d) {
          const int alt = GillhamToAltitude(a, b, c, d);
          if (alt == kInvalidGillham) continue;
          ++valid;
          EXPECT_EQ((alt + 1200) % 100, 0);
          seen.insert(alt);
        }
  EXPECT_EQ(valid, 256 * 5);
  EXPECT_EQ(static_cast<int>(seen.size()), valid);
  EXPECT_EQ(*seen.begin(), -1200);
  EXPECT_EQ(*seen.rbegin(), 255 * 500 - 800);
}

TEST(GrayToBinary, KnownValues) {
  EXPECT_EQ(GrayToBinary(0), 0);
  EXPECT_EQ(GrayToBinary(1), 1);
  EXPECT_EQ(GrayToBinary(3), 2);
  EXPECT_EQ(GrayToBinary(2), 3);
  EXPECT_EQ(GrayToBinary(0x80), 0xFF);
}

TEST(AltitudeCode, TwentyFiveFootCodes) {
  TFlight f;
  EXPECT_EQ(AltitudeCode(Code25Ft(38000), 13, f), 38000);
  EXPECT_EQ(f.gillham, 0);
  EXPECT_EQ(f.metric, 0);
  EXPECT_EQ(AltitudeCode(Code25Ft(38000, false), 12, f), 38000);
  EXPECT_EQ(AltitudeCode(Code25Ft(-975), 13, f), -975);
  EXPECT_EQ(AltitudeCode(0x10, 13, f), kUnknown);  // n = 0: -1000 is no altitude
  EXPECT_EQ(AltitudeCode(0, 13, f), kUnknown);
  AltitudeCode(Code25Ft(1000) | 0x40, 13, f);
  EXPECT_EQ(f.metric, 1);
}

TEST(AltitudeCode, GillhamCodes) {
  TFlight f;
  // C1 only (c = 4) with all other pulses clear: n = 0, c = 4 -> -800 ft.
  EXPECT_EQ(AltitudeCode(0x1000, 13, f), -800);
  EXPECT_EQ(f.gillham, 1);
  // B4 (0x02) gives b = 1 -> n = 1 (odd); C2 (0x400) gives c = 2 -> 500 - 1000.
  EXPECT_EQ(AltitudeCode(0x0402, 13, f), -500);
  // No C pulse: invalid.
  EXPECT_EQ(AltitudeCode(0x0002, 13, f), kInvalidGillham);
  // The 12-bit code: C1 is 0x800.
  EXPECT_EQ(AltitudeCode(0x800, 12, f), -800);
}

TEST(SquawkFromId, Codes) {
  EXPECT_EQ(SquawkFromId(0x0808), "1200");  // A1, B2
  EXPECT_EQ(SquawkFromId(0x1FBF & ~0x0040), "7777");
  EXPECT_EQ(SquawkFromId(0), "0000");
  EXPECT_EQ(SquawkFromId(0x0E8A), "7620");  // A1 A2 A4, B2 B4, C2
}

TEST(CallsignChar, Alphabet) {
  EXPECT_EQ(CallsignChar(0), ' ');
  EXPECT_EQ(CallsignChar(32), ' ');
  EXPECT_EQ(CallsignChar(1), 'A');
  EXPECT_EQ(CallsignChar(26), 'Z');
  EXPECT_EQ(CallsignChar(27), ' ');
  EXPECT_EQ(CallsignChar(48), '0');
  EXPECT_EQ(CallsignChar(57), '9');
}

TEST(TrackFromVelocity, Quadrants) {
  struct Case { int ns, ew, nsdir, ewdir, track; };
  const Case cases[] = {
      {-1, -1, 0, 0, kUnknown}, {0, 10, 0, 1, 270}, {0, 10, 0, 0, 90},
      {100, 100, 0, 0, 45},     {100, 100, 1, 0, 135}, {100, 100, 1, 1, 225}, {100, 100, 0, 1, 315},
      {159, 8, 1, 1, 183},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrackFromVelocity(c.ns, c.ew, c.nsdir, c.ewdir), c.track) << c.ns << " " << c.ew;
  }
}

}  // namespace
