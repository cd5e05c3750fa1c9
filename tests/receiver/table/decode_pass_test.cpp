/*
 * Checks the pass that turns filed frames into SBS lines and calls back for the aircraft it
 * visits. Frames go in through FrameEntry, which confirms the address and files the frame in the
 * aircraft's slots; DecodePass then empties those slots, and the lines end up in the recording
 * sinks. Entry and pass share one flight table, so the order of feeding decides the index of each
 * aircraft and with it the order of the lines.
 */
#include "receiver/table/decode_pass.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../frame_builders.h"
#include "receiver/table/frame_entry.h"
#include "../recording_sinks.h"

using namespace pellwin;

namespace {

// The members are built in the order they are declared: the table needs the sinks and the clock,
// and the entry needs the table, so they cannot be reordered freely.
class DecodePassTest : public testing::Test {
 protected:
  DecodePassTest() { entry.BeginBuffer(Tuner::A); }
  void Feed(const std::string& hex) { entry.ModeSFrame(Tuner::A, Hex(hex).data(), 0, 45); }
  void Feed(const Frame& f) { entry.ModeSFrame(Tuner::A, f.data(), 0, 45); }
  std::vector<std::string> Pass() {
    // Feeding sends lines of its own, such as "AIR" for a new address. They are cleared here so
    // that the result holds only what the pass sent.
    sinks.sbsLines.clear();
    DecodePass(table, [&](int index, TFlight&) { visited.push_back(index); });
    return sinks.sbsLines;
  }
  // Keeps what stands before ",111,": a line starting "MSG,4,111," gives "MSG,4", and one starting
  // "ID,,111," gives "ID,".
  static std::string Kind(const std::string& line) { return line.substr(0, line.find(",111,")); }

  RecordingSinks sinks;
  FakeClock clock{UtcTimePoint(2026, 12, 17, 9, 20, 30), 3600};
  FlightTable table{sinks, clock};
  ReceiverList list{std::filesystem::temp_directory_path()};
  FrameEntry entry{table, list, clock};
  std::vector<int> visited;
};

TEST_F(DecodePassTest, FiledFramesAreReplayedOnceInSlotOrder) {
  Feed("8DA05F219B06B6AF189400CBC33F");  // velocity
  Feed("8D4840D6202CC371C32CE0576098");  // identification
  Feed("8D485020994409940838175B284F");  // velocity, other aircraft
  Feed("8D4840D6202CC371C32CE0576098");  // the newest frame of a kind wins

  const auto lines = Pass();
  // Four frames, but not one line each: the two identifications of 4840D6 share a slot and are
  // decoded once, which gives both an "ID" and a "MSG,1" line.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Kind(lines[0]), "MSG,4");
  EXPECT_NE(lines[0].find(",A05F21,"), std::string::npos);
  EXPECT_EQ(Kind(lines[1]), "ID,");
  EXPECT_EQ(Kind(lines[2]), "MSG,1");
  EXPECT_NE(lines[2].find(",KLM1023,"), std::string::npos);
  EXPECT_EQ(Kind(lines[3]), "MSG,4");
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));

  const TFlight& f = table[1];
  EXPECT_EQ(f.lastupdate, 1797499230 - 7200);
  // The pass has to empty the slot, or the next pass would send the same frame again.
  EXPECT_FALSE(f.slotident.valid);
  // Nothing new filed: nothing sent.
  EXPECT_TRUE(Pass().empty());
}

TEST_F(DecodePassTest, PositionPairGivesAnAirbornePositionLine) {
  Feed("8D40621D58C382D690C8AC2863A7");
  EXPECT_TRUE(Pass().empty());  // one frame: no position yet, no line
  Feed("8D40621D58C386435CC412692AD6");
  const auto lines = Pass();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(",,38000,,,52.26578017,3.938912527,,,,,,0\r\n")) << lines[0];
}

// An altitude reply of 4840D6 with the given flight status.
Frame AltitudeReply(int fs) {
  Frame df4{};
  SetBits(df4, 1, 5, 4);
  SetBits(df4, 6, 8, static_cast<std::uint32_t>(fs));
  SetBits(df4, 20, 32, 0x0C38);
  // A reply of this format carries its address only inside the parity, so the address is given
  // when the frame is sealed.
  return SealShort(df4, 0x4840D6);
}

TEST_F(DecodePassTest, MarksShowWhileAboveZero) {
  // A squitter confirms the address at once. Without it the altitude replies would first have to
  // be seen several times before they were decoded.
  Feed("8D4840D6202CC371C32CE0576098");
  Pass();
  auto passWithList = [&] {
    sinks.sbsLines.clear();
    DecodePass(table, [](int, TFlight& f) { CountDownMarks(f); });
    return sinks.sbsLines.at(0);
  };
  Feed(AltitudeReply(4));  // alert and SPI
  EXPECT_TRUE(passWithList().ends_with(",-1,,-1,0\r\n"));
  // The marks start at 6 and each pass counts them down by one. The pass above and these five show
  // -1, and the seventh shows 0. Replies without alert neither clear the marks nor start them
  // again.
  for (int n = 0; n < 5; ++n) {
    Feed(AltitudeReply(0));
    EXPECT_TRUE(passWithList().ends_with(",-1,,-1,0\r\n")) << n;
  }
  Feed(AltitudeReply(0));
  EXPECT_TRUE(passWithList().ends_with(",0,,0,0\r\n"));
}

TEST_F(DecodePassTest, UnconfirmedAddressesAreNotDecoded) {
  Frame df4{};
  SetBits(df4, 1, 5, 4);
  df4 = SealShort(df4, 0x123456);
  Feed(df4);
  EXPECT_TRUE(Pass().empty());
  EXPECT_TRUE(visited.empty());
}

TEST_F(DecodePassTest, HighestIndexIsRecomputed) {
  Feed("8D4840D6202CC371C32CE0576098");
  Feed("8D40621D58C382D690C8AC2863A7");
  // Entry 1 is withdrawn while highest still points at it; the pass must bring it down to 0, the
  // last valid entry.
  table[1].valid = false;
  table.highest() = 1;
  Pass();
  EXPECT_EQ(table.highest(), 0);
}

TEST(DecodeGate, OpensOnlyInTheRightState) {
  struct Case {
    DecodeGate gate;
    bool sbs;
    bool open;
  };
  // The first three conditions must all hold. Beyond them one taker is enough, either the visible
  // window or an SBS client.
  const Case cases[] = {
      {{true, true, true, true}, false, true},   {{true, true, true, false}, true, true},
      {{true, true, true, false}, false, false}, {{false, true, true, true}, true, false},
      {{true, false, true, true}, true, false},  {{true, true, false, true}, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeGateOpen(c.gate, c.sbs), c.open)
        << c.gate.aged << c.gate.listUp << c.gate.tunerAModeS << c.gate.mainVisible << c.sbs;
  }
}

}  // namespace
