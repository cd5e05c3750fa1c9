/*
 * Reads Mode A/C replies back from synthesised pages at clicked pixels. ReplyPage turns generated
 * I/Q bytes into magnitudes, and ReadModeAC gets that page with a row, a pixel x and the squelch.
 * Two pixels cover one sample, so x / 2 is the column tried first.
 */
#include "receiver/explorer/modeac_readout.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/iq_synth.h"
#include "receiver/demod/magnitude.h"

using namespace pellwin;

namespace {

// A page of magnitudes holding one reply at 2,000,000 samples a second, F1 at row, column.
std::vector<std::uint16_t> ReplyPage(int a, int b, int c, int d, int row, int column) {
  IqSynth synth(kExplorerPageSamples);
  synth.PlaceModeACAt2MHz(a, b, c, d, static_cast<std::size_t>(row * kRowSamples + column), 200);
  const std::vector<std::uint8_t> iq = synth.Bytes();
  std::vector<std::uint16_t> page(kExplorerPageSamples);
  ComputeMagnitudes(iq.data(), kExplorerPageSamples, page.data());
  return page;
}

constexpr int kSquelch = 40;

TEST(ModeACReadout, TriesTheClickThenTwoPixelsRightThenTwoLeft) {
  const std::vector<std::uint16_t> page = ReplyPage(7, 7, 0, 0, 300, 100);
  const PageSamples samples{page.data(), kExplorerPageSamples};
  struct Case {
    const char* name;
    int x;
    int tries;
  };
  // F1 stands at column 100, pixels 200 and 201. From 198 the second try reads 200; from 202 the
  // second reads 204 (column 102) and the third comes back to 200.
  const Case cases[] = {{"on F1", 200, 1}, {"on F1's second pixel", 201, 1}, {"one sample early", 198, 2},
                        {"one sample late", 202, 3}};
  for (const Case& c : cases) {
    const ModeACReading r = ReadModeAC(samples, 300, c.x, kSquelch);
    ASSERT_TRUE(r.found) << c.name;
    EXPECT_EQ(r.tries, c.tries) << c.name;
    EXPECT_EQ(r.code, 7700) << c.name;
    EXPECT_EQ(r.modeA, "Mode A: 7700") << c.name;
    EXPECT_EQ(r.modeC, "Mode C: ---") << c.name;  // no altitude code
    EXPECT_EQ(r.codeText, "7700") << c.name;
  }
}

TEST(ModeACReadout, AltitudeAsAFlightLevel) {
  // 5134: 35,100 ft.
  const std::vector<std::uint16_t> page = ReplyPage(5, 1, 3, 4, 10, 7);
  const ModeACReading r = ReadModeAC({page.data(), kExplorerPageSamples}, 10, 14, kSquelch);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.modeA, "Mode A: 5134");
  EXPECT_EQ(r.modeC, "Mode C: FL351");
}

TEST(ModeACReadout, AReplyReadsOnIntoTheNextRow) {
  // Column 480 leaves 20 samples in the row, but a 20.3 microsecond reply spans about 41, so its
  // later pulses lie in row 51.
  const std::vector<std::uint16_t> page = ReplyPage(1, 2, 0, 4, 50, 480);
  const ModeACReading r = ReadModeAC({page.data(), kExplorerPageSamples}, 50, 960, kSquelch);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.codeText, "1204");
}

TEST(ModeACReadout, NothingFramedLeavesTheEmptyTexts) {
  const std::vector<std::uint16_t> page = ReplyPage(7, 7, 0, 0, 300, 100);
  // 206 tries columns 103, 104 and 102, all past F1; 0 and 999 put one of the tries outside the
  // row.
  for (int x : {0, 150, 206, 999}) {
    const ModeACReading r = ReadModeAC({page.data(), kExplorerPageSamples}, 300, x, kSquelch);
    EXPECT_FALSE(r.found) << x;
    EXPECT_EQ(r.modeA, "Mode A:");
    EXPECT_EQ(r.modeC, "Mode C:");
    EXPECT_EQ(r.codeText, "");
  }
}

}  // namespace
