/*
 * Feeds published and hand-built Mode S frames to the decoder and checks both results: the fields
 * left in the aircraft record and the text lines that reach the recording sinks. Helpers above the
 * tests pack values into single bit fields, so a test sets just the bits it is about. Tests that
 * go through DecodeAndReport share one record, so a later frame in the same test sees what an
 * earlier one left behind. Table tests call a field decoder directly with a fresh record per case.
 * The StoreMessage tests at the end check which slot of the record keeps the raw bytes of each
 * kind of frame.
 */
#include "receiver/decoder/message_decoder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../frame_builders.h"
#include "receiver/decoder/aircraft.h"
#include "receiver/decoder/mode_s_codes.h"
#include "../recording_sinks.h"

using namespace pellwin;

namespace {

class MessageDecoderTest : public testing::Test {
 protected:
  MessageDecoderTest() { f.icao = "4840D6"; }
  // The format number is passed separately from the frame, whose first five bits carry a format of
  // their own; a test may let the two differ on purpose.
  void Decode(int df, const Frame& frame) { DecodeAndReport(df, frame.data(), f, env); }

  // googletest builds a new fixture for each test, so this record starts empty there but keeps its
  // values between Decode calls within one test.
  TFlight f;
  RecordingSinks sinks;
  // The clock stands at 04:05:06 UTC with an offset of 3600 seconds, which is why the expected
  // lines show 05:05:06.
  FakeClock clock{UtcTimePoint(2026, 12, 17, 4, 5, 6), 3600};
  HomeLocation home;
  // Members are initialised in the order they are declared, so this must stay below the three
  // objects it is built from.
  DecodeEnv env{sinks, clock, home};
};

// A reply of the given DF with its 13-bit altitude or identity field.
Frame Reply(int df, int fs, int field13) {
  Frame fr{};
  SetBits(fr, 1, 5, static_cast<std::uint32_t>(df));
  SetBits(fr, 6, 8, static_cast<std::uint32_t>(fs));
  SetBits(fr, 20, 32, static_cast<std::uint32_t>(field13));
  return fr;
}

// The 13-bit Gillham code of an altitude (C1 A1 C2 A2 C4 A4 M B1 Q B2 D2 B4 D4).
int Gillham13(int feet) {
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b)
      for (int c = 0; c < 8; ++c)
        for (int d = 0; d < 4; ++d) {
          if (GillhamToAltitude(a, b, c, d) != feet) continue;
          // Bits 0x40 (M) and 0x10 (Q) are left clear; a set Q bit would make the field a 25-ft
          // code instead.
          return (c & 4 ? 0x1000 : 0) | (a & 4 ? 0x800 : 0) | (c & 2 ? 0x400 : 0) | (a & 2 ? 0x200 : 0) |
                 (c & 1 ? 0x100 : 0) | (a & 1 ? 0x80 : 0) | (b & 4 ? 0x20 : 0) | (b & 2 ? 0x08 : 0) |
                 (d & 2 ? 0x04 : 0) | (b & 1 ? 0x02 : 0) | (d & 1 ? 0x01 : 0);
        }
  return 0;
}

// The 13-bit 25-ft altitude code of a reply.
int AltCode13(int feet) {
  // For 38000 ft, n = 39000 / 25 = 1560 = 0x618. Its upper six bits move up by two, bit 0x10 moves
  // up by one, and the Q bit fills the gap, giving 0x1838. Only 11 bits of n fit, so the highest
  // altitude is 2047 * 25 - 1000 = 50175 ft; higher ones need Gillham13.
  const int n = (feet + 1000) / 25;
  return ((n & 0x7E0) << 2) | ((n & 0x10) << 1) | 0x10 | (n & 0x0F);
}

// A Comm-B reply at 35000 ft, with mbTop8 in the first eight bits of its message field. Left at 0,
// those bits name no register, and the decoder has to infer it from the other fields.
Frame CommB(int df, std::uint32_t mbTop8 = 0) {
  Frame fr = Reply(df, 0, AltCode13(35000));
  SetMe(fr, 1, 8, mbTop8);
  return fr;
}

TEST_F(MessageDecoderTest, IdentificationOfPublishedExample) {
  Decode(17, Hex("8D4840D6202CC371C32CE0576098"));
  // The record keeps all eight characters, including the padding blank, while the ID line below
  // carries the callsign without it.
  EXPECT_EQ(f.callsign, "KLM1023 ");
  EXPECT_EQ(f.category, "A-");
  EXPECT_EQ(f.decodedflag, 1);
  ASSERT_EQ(sinks.sbsLines.size(), 2u);
  EXPECT_EQ(sinks.sbsLines[0], "ID,,111,11111,4840D6,111111,2026/12/17,05:05:06.000,2026/12/17,05:05:06.000,KLM1023\r\n");
  EXPECT_EQ(sinks.sbsLines[1].rfind("MSG,1,111,11111,4840D6,", 0), 0u);
  // The same callsign again: no ID line.
  sinks.sbsLines.clear();
  Decode(17, Hex("8D4840D6202CC371C32CE0576098"));
  ASSERT_EQ(sinks.sbsLines.size(), 1u);
  EXPECT_EQ(sinks.sbsLines[0].rfind("MSG,1,", 0), 0u);
}

TEST_F(MessageDecoderTest, IdentificationCategory) {
  Frame fr = Hex("8D4840D6202CC371C32CE0576098");
  // The type code picks the letter and these three bits the digit: type code 4 with 3 gives A3,
  // type code 2 with 3 gives C3. The frame above has 0 here, which reads as "A-".
  SetMe(fr, 6, 8, 3);
  Decode(17, fr);
  EXPECT_EQ(f.category, "A3");
  SetMe(fr, 1, 5, 2);
  Decode(17, fr);
  EXPECT_EQ(f.category, "C3");
}

TEST_F(MessageDecoderTest, AirborneVelocityOverGround) {
  Decode(17, Hex("8D485020994409940838175B284F"));
  // The frame holds 8 kt west and 159 kt south, so the speed is the root of 8 * 8 + 159 * 159,
  // about 159.2, and the track lies just past south at 183.
  EXPECT_EQ(f.gspeed, 159);
  EXPECT_EQ(f.track, 183);
  EXPECT_EQ(f.vrate, -832);
  EXPECT_EQ(f.gnssdiff, 550);
  EXPECT_EQ(f.vratesource, 0);
  EXPECT_EQ(f.supersonic, 0);
  EXPECT_EQ(f.onground, 0);
  ASSERT_EQ(sinks.sbsLines.size(), 1u);
  EXPECT_EQ(sinks.sbsLines[0],
            "MSG,4,111,11111,4840D6,111111,2026/12/17,05:05:06.000,2026/12/17,05:05:06.000,,,159.0,183.0,,,-832,,,,,\r\n");
}

TEST_F(MessageDecoderTest, AirborneVelocityAirspeed) {
  Decode(17, Hex("8DA05F219B06B6AF189400CBC33F"));
  EXPECT_EQ(f.tas, 375);
  EXPECT_EQ(f.airspeedtype, 1);
  EXPECT_EQ(f.headingstatus, 1);
  EXPECT_EQ(f.heading, 243);
  EXPECT_EQ(f.vrate, -2304);
  EXPECT_EQ(f.vratesource, 1);
}

// Raw values are stored one too high so that 0 can mean "no information". East-west 101 is 100 kt,
// vertical rate 11 is (11 - 1) * 64 = 640 ft/min and height difference 3 is (3 - 1) * 25 = 50 ft.
// A raw 1 is therefore a real zero, unlike a raw 0.
TEST_F(MessageDecoderTest, VelocityFieldsTable) {
  struct Case {
    const char* name;
    int st, ew, ns, vr, diff;  // raw fields
    int gspeed, track, speed, vrate, gnssdiff;
  };
  const Case cases[] = {
      {"subtype 1", 1, 101, 1, 11, 3, 100, 90, kUnknown, 640, 50},
      {"subtype 2 counts 4 kt", 2, 101, 1, 11, 3, 400, 90, kUnknown, 640, 50},
      {"no speed information", 1, 0, 0, 1, 1, kUnknown, kUnknown, kUnknown, 0, 0},
      {"no vertical rate or height difference", 1, 101, 1, 0, 0, 100, 90, kUnknown, kUnknownAlt, kUnknownAlt},
      {"airspeed subtype 3", 3, 0, 251, 11, 3, kUnknown, kUnknown, 250, 640, 50},
      {"airspeed subtype 4 counts 4 kt", 4, 0, 251, 11, 3, kUnknown, kUnknown, 1000, 640, 50},
      {"no airspeed information", 3, 0, 0, 11, 3, kUnknown, kUnknown, kUnknown, 640, 50},
  };
  for (const auto& c : cases) {
    TFlight g;
    Frame fr = Squitter(0x4840D6);
    SetMe(fr, 1, 5, 19);
    SetMe(fr, 6, 8, static_cast<std::uint32_t>(c.st));
    // In subtypes 3 and 4 these bits belong to the heading, and the ns bits below hold the
    // airspeed; that is why the airspeed cases put 251 in ns and leave ew at 0.
    SetMe(fr, 15, 24, static_cast<std::uint32_t>(c.ew));
    SetMe(fr, 26, 35, static_cast<std::uint32_t>(c.ns));
    SetMe(fr, 38, 46, static_cast<std::uint32_t>(c.vr));
    SetMe(fr, 50, 56, static_cast<std::uint32_t>(c.diff));
    DecodeVelocity(fr.data(), g);
    EXPECT_EQ(g.gspeed, c.gspeed) << c.name;
    EXPECT_EQ(g.track, c.track) << c.name;
    // The airspeed type bit is left clear, so the speed lands in ias; the airspeed frame in the
    // test before this one has it set and fills tas.
    EXPECT_EQ(g.ias, c.speed) << c.name;
    EXPECT_EQ(g.vrate, c.vrate) << c.name;
    EXPECT_EQ(g.gnssdiff, c.gnssdiff) << c.name;
    EXPECT_EQ(g.supersonic, (c.st == 2 || c.st == 4) ? 1 : 0) << c.name;
  }
}

TEST_F(MessageDecoderTest, AltitudeRepliesTable) {
  struct Case {
    const char* name;
    int fs, code;
    int onground, altitude;
    const char* label;
    int spimark, alertmark;
  };
  const Case cases[] = {
      {"airborne FL380", 0, AltCode13(38000), 0, 38000, "F380", kUnknown, kUnknown},
      {"above 51000 ft", 0, Gillham13(52000), 0, 52000, "???", kUnknown, kUnknown},
      {"Gillham FL100", 0, Gillham13(10000), 0, 10000, "F100", kUnknown, kUnknown},
      {"invalid Gillham code", 0, 0x0002, 0, kUnknownAlt, "", kUnknown, kUnknown},
      {"on the ground", 1, AltCode13(38000), 1, 0, "G---", kUnknown, kUnknown},
      {"alert airborne", 2, AltCode13(1000), 0, 1000, "F010", kUnknown, 6},
      {"SPI, ground state unknown", 5, AltCode13(38000), kUnknown, 0, "G---", 6, kUnknown},
      {"negative altitude", 0, AltCode13(-500), 0, 0, "F000", kUnknown, kUnknown},
      {"no altitude code", 0, 0, 0, kUnknownAlt, "", kUnknown, kUnknown},
  };
  for (const auto& c : cases) {
    TFlight g;
    DecodeAltitudeReply(Reply(4, c.fs, c.code).data(), g);
    EXPECT_EQ(g.onground, c.onground) << c.name;
    EXPECT_EQ(g.altitude, c.altitude) << c.name;
    EXPECT_EQ(g.altlabel, c.label) << c.name;
    EXPECT_EQ(g.spimark, c.spimark) << c.name;
    EXPECT_EQ(g.alertmark, c.alertmark) << c.name;
    EXPECT_EQ(g.fs, c.fs) << c.name;
  }
}

TEST_F(MessageDecoderTest, StatusFieldsReadDrAndSixBitUm) {
  Frame fr = Reply(4, 0, AltCode13(10000));
  SetBits(fr, 9, 13, 3);      // DR
  // 0x2B is 101011 in binary and needs all six bits; a reader that stopped after five would get
  // 10101, which is 21.
  SetBits(fr, 14, 19, 0x2B);  // UM
  Decode(4, fr);
  EXPECT_EQ(f.dr, 3);
  EXPECT_EQ(f.um, 0x2B);
  EXPECT_EQ(f.acasmark, 60);
  ASSERT_EQ(sinks.sbsLines.size(), 1u);
  EXPECT_EQ(sinks.sbsLines[0],
            "MSG,5,111,11111,4840D6,111111,2026/12/17,05:05:06.000,2026/12/17,05:05:06.000,,10000,,,,,,,,,,0\r\n");
}

TEST_F(MessageDecoderTest, IdentityReply) {
  // All twelve pulse bits are set, so each squawk digit is 7, and bit 0x40 stays clear. Flight
  // status 4 raises both marks but says nothing of the ground state, so the last field of the line
  // is empty.
  Frame fr = Reply(5, 4, 0x1FBF & ~0x0040);  // 7777, SPI and alert
  Decode(5, fr);
  EXPECT_EQ(f.squawk, "7777");
  EXPECT_EQ(f.spimark, 6);
  EXPECT_EQ(f.alertmark, 6);
  ASSERT_EQ(sinks.sbsLines.size(), 1u);
  EXPECT_EQ(sinks.sbsLines[0],
            "MSG,6,111,11111,4840D6,111111,2026/12/17,05:05:06.000,2026/12/17,05:05:06.000,,,,,,,,7777,-1,,-1,\r\n");
}

TEST_F(MessageDecoderTest, AirAirReplies) {
  Frame fr = Reply(0, 0, AltCode13(24000));
  SetBits(fr, 8, 8, 1);
  SetBits(fr, 9, 11, 7);    // SL
  SetBits(fr, 14, 17, 11);  // RI
  Decode(0, fr);
  EXPECT_EQ(f.altitude, 24000);
  EXPECT_EQ(f.onground, 0);
  EXPECT_EQ(f.sl, 7);
  EXPECT_EQ(f.ri, 11);
  EXPECT_EQ(f.bit8, 1);
  // Calling back() on an empty vector is undefined, so the test has to stop here if no line was
  // sent.
  ASSERT_FALSE(sinks.sbsLines.empty());
  EXPECT_EQ(sinks.sbsLines.back(),
            "MSG,7,111,11111,4840D6,111111,2026/12/17,05:05:06.000,2026/12/17,05:05:06.000,,24000,,,,,,,,,,0\r\n");

  // The same record is used again, so the DF16 frame must also replace the 24000 ft left by the
  // DF0 frame with 0.
  SetBits(fr, 6, 6, 1);  // vertical status: on the ground
  Frame df16 = fr;
  SetBits(df16, 1, 5, 16);
  Decode(16, df16);
  EXPECT_EQ(f.altlabel, "G---");
  EXPECT_EQ(f.altitude, 0);
  EXPECT_EQ(f.rawdf16.size(), 28u);
}

// Air-air replies send their altitude line only when they carry an altitude.
TEST_F(MessageDecoderTest, AirAirRepliesSendMsg7OnlyWithAnAltitude) {
  const char* const kLine = "MSG,7,111,11111,4840D6,111111,2026/12/17,05:05:06.000,2026/12/17,05:05:06.000,,";
  const struct {
    const char* name;
    int df, code;
    bool onGround;
    const char* line;  // after kLine; nullptr for no line
  } cases[] = {
      {"DF0 FL240", 0, AltCode13(24000), false, "24000,,,,,,,,,,0\r\n"},
      {"DF0 without altitude code", 0, 0, false, nullptr},
      {"DF0 invalid Gillham code", 0, 0x0002, false, nullptr},
      {"DF0 on the ground (its ground flag is left unknown)", 0, 0, true, "0,,,,,,,,,,\r\n"},
      {"DF16 FL240", 16, AltCode13(24000), false, "24000,,,,,,,,,,0\r\n"},
      {"DF16 without altitude code", 16, 0, false, nullptr},
  };
  for (const auto& c : cases) {
    // The new record wipes the address set by the fixture, so it is put back before the line is
    // built.
    f = TFlight{};
    f.icao = "4840D6";
    sinks.sbsLines.clear();
    Frame fr = Reply(c.df, 0, c.code);
    SetBits(fr, 6, 6, c.onGround ? 1 : 0);
    Decode(c.df, fr);
    if (c.line == nullptr) {
      // googletest evaluates the streamed text only when the check fails, so front() is reached
      // only when there is a line.
      EXPECT_TRUE(sinks.sbsLines.empty()) << c.name << ": " << sinks.sbsLines.front();
    } else {
      ASSERT_EQ(sinks.sbsLines.size(), 1u) << c.name;
      EXPECT_EQ(sinks.sbsLines[0], std::string(kLine) + c.line) << c.name;
    }
  }
}

TEST_F(MessageDecoderTest, AllCallCapability) {
  // Capability 4 means "on the ground", which sets the ground flag and label although this reply
  // carries no altitude.
  Decode(11, Squitter(0x4840D6, 11, 4));
  EXPECT_EQ(f.onground, 1);
  EXPECT_EQ(f.altlabel, "G---");
  EXPECT_EQ(sinks.sbsLines.back(),
            "MSG,8,111,11111,4840D6,111111,2026/12/17,05:05:06.000,2026/12/17,05:05:06.000,,,,,,,,,,,,-1\r\n");
}

TEST_F(MessageDecoderTest, SquittersOfDf18AndDf19CarryNoCapability) {
  Frame fr = Hex("8D4840D6202CC371C32CE0576098");
  SetBits(fr, 1, 5, 18);
  SetBits(fr, 6, 8, 4);  // a control field, not "on the ground"
  // The format argument stays 17 in both calls, so the difference in results comes from the format
  // bits inside the frame.
  Decode(17, fr);
  EXPECT_EQ(f.onground, kUnknown);
  EXPECT_EQ(f.ca, kUnknown);
  EXPECT_EQ(f.callsign, "KLM1023 ");

  SetBits(fr, 1, 5, 17);
  Decode(17, fr);
  EXPECT_EQ(f.onground, 1);
  EXPECT_EQ(f.ca, 4);
}

TEST_F(MessageDecoderTest, CommBRegisters) {
  // BDS 2,0 replaces the callsign.
  Frame bds20 = CommB(20, 0x20);
  const Frame ident = Hex("8D4840D6202CC371C32CE0576098");
  // Byte 4 keeps the register number 0x20; only the six bytes with the eight 6-bit characters are
  // copied from the squitter.
  for (int i = 5; i <= 10; ++i) bds20[static_cast<std::size_t>(i)] = ident[static_cast<std::size_t>(i)];
  f.callsign = "OLDCALL ";
  Decode(20, bds20);
  EXPECT_EQ(f.callsign, "KLM1023 ");
  EXPECT_EQ(f.altitude, 35000);

  // BDS 4,0: FL350 selected, 1013 hPa, VNAV and approach.
  Frame bds40 = CommB(21);
  SetMe(bds40, 1, 1, 1);
  // The altitude counts 16 ft steps: 2188 * 16 = 35008 ft, kept as 350 hundreds. The pressure
  // below counts tenths above 800 hPa: 2132 gives 1013.2, kept as 1013.
  SetMe(bds40, 2, 13, 2188);
  SetMe(bds40, 27, 27, 1);
  SetMe(bds40, 28, 39, 2132);
  // The first bit says the mode bits are valid; the other three are VNAV, altitude hold and
  // approach, so 101 is stored as 5.
  SetMe(bds40, 48, 51, 0b1101);
  EXPECT_EQ(InferBds(bds40.data()), 0x40);
  Decode(21, bds40);
  EXPECT_EQ(f.selalt, 350);
  EXPECT_EQ(f.baro, 1013);
  EXPECT_EQ(f.modebits, 5);

  // BDS 6,0: heading 90, IAS 250, Mach 0.780.
  Frame bds60 = CommB(20);
  SetMe(bds60, 1, 1, 1);
  // The heading counts 90/512 degree steps, so 512 is 90. Mach counts steps of 0.004, so 195 is
  // 0.780, stored in thousandths as 780.
  SetMe(bds60, 3, 12, 512);
  SetMe(bds60, 13, 13, 1);
  SetMe(bds60, 14, 23, 250);
  SetMe(bds60, 24, 24, 1);
  SetMe(bds60, 25, 34, 195);
  SetMe(bds60, 35, 35, 1);
  SetMe(bds60, 37, 45, 16);
  EXPECT_EQ(InferBds(bds60.data()), 0x60);
  Decode(20, bds60);
  EXPECT_EQ(f.heading, 90);
  EXPECT_EQ(f.ias, 250);
  EXPECT_EQ(f.mach, 780);

  // Nothing recognised: kept as hex.
  Frame other = CommB(20, 0x10);
  Decode(20, other);
  EXPECT_EQ(f.rawbds.size(), 28u);
}

// BDS 5,0 of a -5 degree roll and a -0.5 deg/s track rate at 450 kt, 460 kt true.
Frame Bds50LeftTurn() {
  Frame fr = CommB(20);
  SetMe(fr, 1, 2, 0b11);
  // The sign sits in bit 2 and is already set above, so only the low nine bits of the ten-bit
  // two's complement go here. The value 484 reads as 484 - 512 = -28 steps of 45/256 degree, about
  // -4.9.
  SetMe(fr, 3, 11, 1024 - 28 - 512);
  SetMe(fr, 12, 12, 1);
  SetMe(fr, 24, 24, 1);
  SetMe(fr, 25, 34, 225);
  SetMe(fr, 35, 36, 0b11);
  // Same form as the roll: -16 steps of 8/256 deg/s are -0.5 deg/s, which the record holds in
  // tenths as -5.
  SetMe(fr, 37, 45, 512 - 16);
  SetMe(fr, 46, 46, 1);
  SetMe(fr, 47, 56, 230);
  return fr;
}

TEST_F(MessageDecoderTest, Bds50RollAndTrackRateAreSigned) {
  const Frame fr = Bds50LeftTurn();
  ASSERT_EQ(InferBds(fr.data()), 0x50);
  // The register's own ground speed is 225 * 2 = 450 kt. It is accepted against a known 451, while
  // the next test shows that 4 kt either way, or no known speed, rejects the register.
  f.gspeed = 451;
  DecodeBds50(fr.data(), f);
  EXPECT_EQ(f.roll, -5);
  EXPECT_EQ(f.trackrate, -5);
  EXPECT_EQ(f.tas, 460);
}

TEST_F(MessageDecoderTest, Bds50NeedsAMatchingGroundSpeed) {
  const Frame fr = Bds50LeftTurn();
  for (int gspeed : {kUnknown, 446, 454}) {
    TFlight g;
    g.gspeed = gspeed;
    DecodeBds50(fr.data(), g);
    EXPECT_EQ(g.roll, kUnknown) << gspeed;
  }
}

TEST_F(MessageDecoderTest, EmergencyStatus) {
  Frame fr = Squitter(0x4840D6);
  SetMe(fr, 1, 5, 28);
  SetMe(fr, 6, 8, 1);
  SetMe(fr, 9, 11, 1);
  SetMe(fr, 12, 24, 0x1FBF & ~0x0040);
  Decode(17, fr);
  EXPECT_EQ(f.emergstate, 1);
  EXPECT_EQ(f.squawk, "7777");
  EXPECT_EQ(f.tc28seen, 1);
  EXPECT_EQ(f.rawtc28.size(), 28u);
  // The state and squawk go into the record only; this message sends no line of its own.
  EXPECT_TRUE(sinks.sbsLines.empty());
}

// Names the slot a frame must land in through pointers to members, so one loop can check different
// fields. A null pointer means that slot size is not checked. DF20 and DF21 set both, since their
// first seven bytes are also filed as a DF4 or DF5 reply.
struct FilingCase {
  const char* name;
  int df;
  Frame frame;
  LongSlot TFlight::*longSlot;
  ShortSlot TFlight::*shortSlot;
};

Frame Es(int tc, int odd = 0, int df = 17) {
  // Bits 6 to 8 are the application field in DF19, and only 0 there marks an extended squitter;
  // the other formats get 5.
  Frame fr = Squitter(0x4840D6, df, df == 19 ? 0 : 5);
  SetMe(fr, 1, 5, static_cast<std::uint32_t>(tc));
  SetMe(fr, 22, 22, static_cast<std::uint32_t>(odd));
  return fr;
}

TEST(StoreMessage, FilesEachKindIntoItsSlot) {
  Frame bds20 = CommB(20, 0x20);
  Frame bds21 = CommB(21, 0x20);
  const FilingCase cases[] = {
      {"DF0", 0, Reply(0, 0, 1), nullptr, &TFlight::slotdf0},
      {"DF4", 4, Reply(4, 0, 1), nullptr, &TFlight::slotdf4},
      {"DF5", 5, Reply(5, 0, 1), nullptr, &TFlight::slotdf5},
      {"DF11", 11, Squitter(1, 11), nullptr, &TFlight::slotdf11},
      {"DF16", 16, Reply(16, 0, 1), &TFlight::slotdf16, nullptr},
      {"even position", 17, Es(11, 0), &TFlight::slotevenpos, nullptr},
      {"odd position", 17, Es(11, 1), &TFlight::slotoddpos, nullptr},
      {"no position", 17, Es(0, 0), &TFlight::slotevenpos, nullptr},
      {"identification", 17, Es(4), &TFlight::slotident, nullptr},
      {"even surface", 17, Es(7, 0), &TFlight::slotevensfc, nullptr},
      {"odd surface", 17, Es(7, 1), &TFlight::slotoddsfc, nullptr},
      {"velocity", 17, Es(19), &TFlight::slotvelocity, nullptr},
      {"TC28", 17, Es(28), &TFlight::slottc28, nullptr},
      {"TC30", 17, Es(30), &TFlight::slottc30, nullptr},
      {"TC31", 17, Es(31), &TFlight::slottc31, nullptr},
      {"DF18 position", 18, Es(11, 0, 18), &TFlight::slotevenpos, nullptr},
      {"DF19 application 0", 19, Es(4, 0, 19), &TFlight::slotident, nullptr},
      {"DF20 BDS 2,0", 20, bds20, &TFlight::slotdf20bds20, &TFlight::slotdf4},
      {"DF21 BDS 2,0", 21, bds21, &TFlight::slotdf21bds20, &TFlight::slotdf5},
  };
  for (const auto& c : cases) {
    TFlight f;
    StoreMessage(c.df, c.frame.data(), f);
    if (c.longSlot) {
      EXPECT_TRUE((f.*c.longSlot).valid) << c.name;
      EXPECT_EQ(std::memcmp((f.*c.longSlot).bytes.data(), c.frame.data(), 14), 0) << c.name;
    }
    if (c.shortSlot) {
      EXPECT_TRUE((f.*c.shortSlot).valid) << c.name;
      EXPECT_EQ(std::memcmp((f.*c.shortSlot).bytes.data(), c.frame.data(), 7), 0) << c.name;
    }
  }
}

TEST(StoreMessage, SideEffectsAndFramesNotFiled) {
  TFlight f;
  StoreMessage(20, CommB(20, 0x20).data(), f);
  EXPECT_EQ(f.bds20seen, 1);
  StoreMessage(18, Es(20, 0, 18).data(), f);  // GNSS position: not filed
  EXPECT_EQ(f.esdf, 18);
  EXPECT_FALSE(f.slotevenpos.valid);

  // A second record is needed because the DF18 frame has already set esdf in the first.
  TFlight g;
  Frame df19 = Es(4, 0, 19);
  SetBits(df19, 6, 8, 2);  // application field 2: no extended squitter
  StoreMessage(19, df19.data(), g);
  EXPECT_FALSE(g.slotident.valid);
  EXPECT_EQ(g.rawdf19.size(), 28u);
  EXPECT_EQ(g.esdf, kUnknown);
}

}  // namespace
