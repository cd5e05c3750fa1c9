#include "receiver/demod/modeac_demod.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/iq_synth.h"
#include "../modes_demod_harness.h"
#include "receiver/demod/magnitude.h"
#include "receiver/demod/noise.h"

using namespace pellwin;

namespace {

constexpr int kN = kPageSamples;

struct Reply {
  int sampleIndex;
  std::string code;
  int level;
  int flightLevel;
};

class CaptureReplies : public ModeACHandler {
 public:
  std::vector<Reply> replies;
  void ModeACReply(int sampleIndex, int a, int b, int c, int d, int level, int flightLevel) override {
    replies.push_back({sampleIndex, std::to_string(a) + std::to_string(b) + std::to_string(c) + std::to_string(d),
                       level, flightLevel});
  }
};

int Digit(const std::string& code, std::size_t k) { return code[k] - '0'; }

void Place(IqSynth& synth, const std::string& code, std::size_t start, int level, bool spi = false) {
  synth.PlaceModeAC(Digit(code, 0), Digit(code, 1), Digit(code, 2), Digit(code, 3), start, level, spi);
}

// The page of a recording with a little noise, searched as a decoder run does.
struct Searched {
  ModeACTables tables;
  CaptureReplies capture;
  int threshold = 0;

  void Run(const IqSynth& synth, bool relative = false, int forcedThreshold = -1) {
    MagnitudePage page(static_cast<int>(synth.pairs()));
    const std::vector<std::uint8_t> iq = synth.Bytes();
    ComputeMagnitudes(iq.data(), page.size(), page.data());
    const int noise = EstimateNoise(page.data(), page.size());
    ModeACOptions options;
    options.threshold = forcedThreshold >= 0 ? forcedThreshold : ModeACThreshold(noise);
    options.relativeFraming = relative;
    threshold = options.threshold;
    SearchModeAC(page.data(), page.size(), options, tables, capture);
  }
};

IqSynth NoisyPage(int pairs = 200'000) {
  IqSynth synth(static_cast<std::size_t>(pairs));
  synth.AddNoise(3, 42);
  return synth;
}

struct CodeRow {
  const char* code;
  int flightLevel;  // kNoFlightLevel when the code is no valid altitude
};

void PrintTo(const CodeRow& row, std::ostream* os) { *os << row.code; }

class ModeACCode : public testing::TestWithParam<CodeRow> {};

// Each code reported from its second reply on, with its flight level.
TEST_P(ModeACCode, DecodesFromTheSecondReply) {
  const CodeRow& row = GetParam();
  IqSynth synth = NoisyPage();
  Place(synth, row.code, 1000, 60);
  Place(synth, row.code, 5000, 60, true);  // the SPI pulse changes nothing
  Searched s;
  s.Run(synth);
  ASSERT_EQ(s.capture.replies.size(), 1u);
  const Reply& r = s.capture.replies[0];
  EXPECT_EQ(r.code, row.code);
  EXPECT_EQ(r.sampleIndex, 5000);
  EXPECT_NEAR(r.level, 60, 4);
  EXPECT_EQ(r.flightLevel, row.flightLevel);
  EXPECT_EQ(s.tables.sightings[static_cast<std::size_t>(std::stoi(row.code))], 2);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ModeACCode,
    testing::Values(CodeRow{"7700", kNoFlightLevel}, CodeRow{"1200", kNoFlightLevel}, CodeRow{"5134", 351},
                    CodeRow{"5124", 350}, CodeRow{"2364", 489}, CodeRow{"0210", 3}, CodeRow{"0620", 0},
                    // -100 ft and 49,000 ft lie outside the search's open range.
                    CodeRow{"0660", kNoFlightLevel}, CodeRow{"2324", kNoFlightLevel}, CodeRow{"7777", kNoFlightLevel}),
    [](const testing::TestParamInfo<CodeRow>& info) { return std::string("code_") + info.param.code; });

TEST(ModeACSearch, SinglePulseCodesAreNeverReported) {
  IqSynth synth = NoisyPage();
  for (int k = 0; k < 10; ++k) Place(synth, "0400", 1000 + 100 * static_cast<std::size_t>(k), 60);
  for (int k = 0; k < 10; ++k) Place(synth, "0000", 5000 + 100 * static_cast<std::size_t>(k), 60);
  Searched s;
  s.Run(synth);
  EXPECT_TRUE(s.capture.replies.empty());
  EXPECT_EQ(s.tables.sightings[400], 0);
}

TEST(ModeACSearch, GapSampleAtTheThresholdSpoilsTheFraming) {
  IqSynth synth = NoisyPage();
  Place(synth, "1200", 1000, 60);
  Place(synth, "1200", 5000, 60);
  synth.SetPulse(5000 + 8, 40);  // between C2 and A2
  Searched s;
  s.Run(synth);
  EXPECT_TRUE(s.capture.replies.empty());
  EXPECT_EQ(s.tables.sightings[1200], 1);
}

// Relative framing finds a strong clean reply even above the noise threshold.
TEST(ModeACSearch, RelativeFramingIgnoresAHighThreshold) {
  IqSynth synth = NoisyPage();
  Place(synth, "3421", 1000, 60);
  Place(synth, "3421", 5000, 60);
  Searched standard;
  standard.Run(synth, false, 100);
  EXPECT_TRUE(standard.capture.replies.empty());
  Searched relative;
  relative.Run(synth, true, 100);
  ASSERT_EQ(relative.capture.replies.size(), 1u);
  EXPECT_EQ(relative.capture.replies[0].code, "3421");
}

// F1 peaking one sample late: the relative test moves on to the peak. The
// standard test moves too, but then finds F2, seen from the unmoved start,
// in a gap slot, so it fails there (and stays moved).
TEST(ModeACFraming, PeakOneSampleLater) {
  std::vector<std::uint16_t> m(100, 2);
  const int start = 10;
  m[start] = 30;  // rising edge of F1
  for (int offset = 0; offset <= 42; offset += 3) m[static_cast<std::size_t>(start + 1 + offset)] = 60;
  m[static_cast<std::size_t>(start + 1 + 21)] = 2;  // X position empty
  int threshold = 10;
  int i = start;
  EXPECT_TRUE(ModeACFramingRelative(m.data(), threshold, i));
  EXPECT_EQ(i, start + 1);
  EXPECT_EQ(threshold, 2);  // the largest gap sample

  m[static_cast<std::size_t>(start + 42)] = 50;  // F2 as the standard test's first step wants it
  i = start;
  EXPECT_FALSE(ModeACFraming(m.data(), 10, i));
  EXPECT_EQ(i, start + 1);
}

// At the last search position the moved test reads the page's extra zero sample.
TEST(ModeACFraming, LastPositionReadsTheSampleAfterThePage) {
  const int n = 100;
  MagnitudePage page(n);
  for (int k = 0; k < n; ++k) page[k] = 2;
  const int last = n - kModeACSearchMargin - 1;
  page[last] = 30;
  page[last + 1] = 60;
  page[last + 42] = 60;  // F2 seen from the unmoved start
  int threshold = 10;
  int i = last;
  // Moved on to the peak, F2 is the zero after the page: no reply, i stays.
  EXPECT_FALSE(ModeACFramingRelative(page.data(), threshold, i));
  EXPECT_EQ(i, last);
  ModeACTables tables;
  CaptureReplies capture;
  EXPECT_EQ(SearchModeAC(page.data(), n, ModeACOptions{10, true}, tables, capture), 0);
}

TEST(BuildModeCTable, FlightLevels) {
  ModeACTables t;
  struct Row {
    int code;
    int flightLevel;
  } rows[] = {
      {5134, 351},  // 35,100 ft: (35,100 + 50) div 100, not rounded up to 352
      {5124, 350},  // 35,000 ft
      {660, 0},     // -100 ft still counts here
      {2324, 490},  // 49,000 ft too
      {640, -9},    // -200 ft
      {7700, -9},   // no altitude
      {0, -9},
  };
  for (const Row& r : rows) EXPECT_EQ(t.flightLevel[static_cast<std::size_t>(r.code)], r.flightLevel) << r.code;
}

// Through the decoder run and the frame entry: the Beast frame of a reply.
TEST(ModeACDecoderRun, ReplyLeavesAsBeastFrame) {
  struct Row {
    int pulse;  // on a background of 1
    std::uint8_t levelByte;
  } rows[] = {{44, 45}, {25, 27}};  // a level of 26 would read as the frame marker
  for (const Row& r : rows) {
    IqSynth synth(kN);
    for (std::size_t k = 0; k < synth.pairs(); ++k) synth.SetPulse(k, 1);  // noise 2, threshold 3
    Place(synth, "1200", 2000, r.pulse);
    Place(synth, "1200", 9000, r.pulse);
    DemodHarness h;
    h.Run(synth.Bytes(), DemodHarness::ModeAC());
    ASSERT_EQ(h.sinks.frames.size(), 1u) << r.pulse;
    EXPECT_EQ(h.sinks.frames[0],
              (std::vector<std::uint8_t>{0x1A, 0x31, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, r.levelByte, 0x12, 0x00}));
    // The run's noise and its threshold both go into the statistics.
    EXPECT_EQ(h.demod.noise().count, 2u);
    EXPECT_EQ(h.demod.noise().total, 2u + 3u);
  }
}

}  // namespace
