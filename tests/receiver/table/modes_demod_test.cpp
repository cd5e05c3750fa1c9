#include "receiver/demod/modes_demod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "fixtures/iq_synth.h"
#include "../modes_demod_harness.h"
#include "receiver/demod/magnitude.h"
#include "receiver/demod/noise.h"

using namespace pellwin;

namespace {

constexpr int kN = kPageSamples;

struct Sliced {
  std::vector<std::uint8_t> bytes;
  int sampleIndex;
  int level;
};

class CaptureFrames : public ModeSHandler {
 public:
  std::vector<Sliced> frames;
  void ModeSFrame(const std::uint8_t* frame, int sampleIndex, int level) override {
    frames.push_back({std::vector<std::uint8_t>(frame, frame + 14), sampleIndex, level});
  }
};

// Magnitudes of a synthetic recording, clipped as the decoder run leaves them.
void PageOf(const IqSynth& synth, MagnitudePage& page) {
  const std::vector<std::uint8_t> iq = synth.Bytes();
  ComputeMagnitudes(iq.data(), page.size(), page.data());
  EstimateNoise(page.data(), page.size());
}

std::vector<Sliced> Search(const IqSynth& synth) {
  MagnitudePage page(kN);
  PageOf(synth, page);
  CaptureFrames capture;
  SearchModeS(page.data(), page.size(), capture);
  return capture.frames;
}

const SynthFrame kIdent = MakeFrameFromHex("8D4840D6202CC371C32CE0576098", 0);

struct PlacedFrame {
  const char* name;
  SynthFrame frame;
  int start;  // first preamble sample
  int level;
  int expectLevel;
};

void PrintTo(const PlacedFrame& row, std::ostream* os) { *os << row.name; }

class CleanFrame : public testing::TestWithParam<PlacedFrame> {};

// Every frame of a clean buffer is sliced as it was sent, at its place and level.
TEST_P(CleanFrame, IsSlicedExactly) {
  const PlacedFrame& row = GetParam();
  IqSynth synth(kN);
  synth.PlaceModeS(row.frame, static_cast<std::size_t>(row.start), row.level);
  const std::vector<Sliced> found = Search(synth);
  ASSERT_EQ(found.size(), 1u);
  const std::vector<std::uint8_t> sent(row.frame.bytes.begin(), row.frame.bytes.begin() + row.frame.length);
  const std::vector<std::uint8_t> got(found[0].bytes.begin(), found[0].bytes.begin() + row.frame.length);
  EXPECT_EQ(got, sent);
  EXPECT_EQ(found[0].sampleIndex, row.start + 16);
  EXPECT_EQ(found[0].level, row.expectLevel);
}

const std::array<std::uint8_t, 7> kPositionMe = {0x58, 0xC3, 0x82, 0xD6, 0x90, 0xC8, 0xAC};

INSTANTIATE_TEST_SUITE_P(
    PositionsLevelsFormats, CleanFrame,
    testing::Values(
        PlacedFrame{"df17_at_page_start", kIdent, 0, 100, 100},
        PlacedFrame{"df17_weakest_level", kIdent, 1000, 2, 2},
        PlacedFrame{"df17_level_26_reads_27", kIdent, 2001, 26, 27},
        PlacedFrame{"df17_level_254", MakeSquitter(17, 5, 0x40621D, kPositionMe), 700001, 254, 254},
        PlacedFrame{"df18", MakeSquitter(18, 2, 0xABCDEF, kPositionMe), 33333, 80, 80},
        PlacedFrame{"df11_with_ii", MakeAllCall(0x3C6586, 5, 2), 12345, 50, 50},
        PlacedFrame{"df0", MakeShortReply(0, 0x3C6586, 0, {0x81, 0x83, 0x18}), 100000, 40, 40},
        PlacedFrame{"df4", MakeShortReply(4, 0x3C6586, 0, {0x00, 0x0C, 0x38}), 500000, 200, 200},
        PlacedFrame{"df5", MakeShortReply(5, 0x3C6586, 0, {0x00, 0x08, 0x32}), 600000, 33, 33},
        PlacedFrame{"df16", MakeLongReply(16, 0x3C6586, 0, {0x81, 0x83, 0x18, 0x58, 0, 0, 0, 0, 0, 0}), 200002,
                    60, 60},
        PlacedFrame{"df20", MakeLongReply(20, 0x3C6586, 0, {0x00, 0x0C, 0x38, 0x20, 0x10, 0x30, 0xA8, 0x20, 0x08, 0x20}),
                    300003, 70, 70},
        PlacedFrame{"df21", MakeLongReply(21, 0x3C6586, 0, {0x00, 0x08, 0x32, 0x20, 0x10, 0x30, 0xA8, 0x20, 0x08, 0x20}),
                    400004, 90, 90},
        // The last preamble whose 112 bits still lie in the page.
        PlacedFrame{"df17_at_last_sliceable_start", kIdent, kN - 241, 100, 100}),
    [](const testing::TestParamInfo<PlacedFrame>& info) { return std::string(info.param.name); });

TEST(ModeSSearch, PreambleTooCloseToTheEndIsNotSliced) {
  IqSynth synth(kN + 300);  // room for the whole frame in the recording, not in the page
  synth.PlaceModeS(kIdent, kN - 240, 100);
  EXPECT_TRUE(Search(synth).empty());
}

TEST(ModeSSearch, UnhandledFormatIsNotHandedOver) {
  IqSynth synth(kN);
  synth.PlaceModeS(MakeFrame({24 << 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0), 5000, 80);
  EXPECT_TRUE(Search(synth).empty());
}

// After a sliced preamble the search resumes 225 samples after its start.
TEST(ModeSSearch, SkipsTheSamplesOfASlicedFrame) {
  const SynthFrame first = MakeAllCall(0x111111);
  const SynthFrame second = MakeAllCall(0x222222);
  for (int distance : {225, 224}) {
    IqSynth synth(kN);
    synth.PlaceModeS(first, 1000, 60);
    synth.PlaceModeS(second, static_cast<std::size_t>(1000 + distance), 60);
    const std::vector<Sliced> found = Search(synth);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].sampleIndex, 1016);
    const bool secondFound = found.size() > 1 && found[1].sampleIndex == 1000 + distance + 16;
    EXPECT_EQ(secondFound, distance == 225) << "distance " << distance;
  }
}

// CheckPreamble: the pulses must stay at least 2 above every low sample.
TEST(CheckPreamble, MarginOfTwo) {
  struct Row {
    const char* name;
    std::uint16_t high;
    std::uint16_t low;
    bool passes;
  } rows[] = {{"margin 2", 12, 10, true}, {"margin 1", 11, 10, false}, {"first pulse 1", 1, 0, false},
              {"first pulse 2", 2, 0, true}, {"all clipped", 255, 253, true}};
  for (const Row& r : rows) {
    std::vector<std::uint16_t> m(16, r.low);
    for (int k : {0, 2, 7, 9}) m[static_cast<std::size_t>(k)] = r.high;
    EXPECT_EQ(CheckPreamble(m.data(), 0), r.passes) << r.name;
  }
}

// The sixteen-at-a-time scan finds exactly the indexes the sample-by-sample test passes.
TEST(NextPreamble, AgreesWithCheckPreambleEverywhere) {
  for (int amplitude : {2, 8, 40}) {
    IqSynth synth(200'000);
    synth.AddNoise(amplitude, 17u + static_cast<std::uint32_t>(amplitude));
    for (int k = 0; k < 50; ++k) synth.PlaceModeS(kIdent, static_cast<std::size_t>(1000 + 3900 * k), 3 * amplitude);
    MagnitudePage page(200'000);
    const std::vector<std::uint8_t> iq = synth.Bytes();
    ComputeMagnitudes(iq.data(), page.size(), page.data());
    EstimateNoise(page.data(), page.size());
    const int end = page.size() - kModeSSearchMargin;
    int expected = 0;
    int passes = 0;
    for (int from = 0; from < end; from = expected + 1) {
      expected = from;
      while (expected < end && !CheckPreamble(page.data(), expected)) ++expected;
      ASSERT_EQ(NextPreamble(page.data(), from, end), expected) << "from " << from << " amplitude " << amplitude;
      if (expected < end) ++passes;
    }
    EXPECT_GT(passes, 0);
  }
}

// The search over a page filled front to back hands over the frames of the
// search over the whole page, in order, whatever the steps: frames close
// before and after step ends, a preamble too close to the page's end.
TEST(ModeSSearch, AdvancedInStepsFindsWhatTheWholePageSearchFinds) {
  IqSynth synth(kN);
  synth.AddNoise(3, 41);
  std::size_t start = 100;
  for (int k = 0; start < static_cast<std::size_t>(kN) - 600; ++k) {
    synth.PlaceModeS(MakeAllCall(0x100000u + static_cast<std::uint32_t>(k)), start, 40 + k % 50);
    start += 4096 - 250 + static_cast<std::size_t>((k * 37) % 500);  // straddling 4096-sample steps
  }
  synth.PlaceModeS(kIdent, kN - 240, 60);
  MagnitudePage page(kN);
  PageOf(synth, page);
  CaptureFrames whole;
  const int wholeCount = SearchModeS(page.data(), page.size(), whole);
  ASSERT_GT(wholeCount, 200);

  struct Steps {
    const char* name;
    std::vector<int> sizes;  // repeated until the page is ready
  } rows[] = {{"4096 at a time", {4096}}, {"239, 240, 241", {239, 240, 241}}, {"one at a time", {1}},
              {"uneven", {5000, 1, 3000, 70'000, 17}}};
  for (const Steps& r : rows) {
    // Filled as the steps go; samples not yet ready are 0, so reading one
    // changes a frame.
    MagnitudePage filling(kN);
    CaptureFrames stepped;
    ModeSSearch search(filling.data(), filling.size(), stepped);
    int ready = 0;
    for (std::size_t k = 0; ready < page.size(); ++k) {
      const int from = ready;
      ready = std::min(page.size(), ready + r.sizes[k % r.sizes.size()]);
      std::copy(page.data() + from, page.data() + ready, filling.data() + from);
      search.Advance(ready);
    }
    EXPECT_EQ(search.handed(), wholeCount) << r.name;
    ASSERT_EQ(stepped.frames.size(), whole.frames.size()) << r.name;
    for (std::size_t k = 0; k < whole.frames.size(); ++k) {
      EXPECT_EQ(stepped.frames[k].sampleIndex, whole.frames[k].sampleIndex) << r.name << " frame " << k;
      EXPECT_EQ(stepped.frames[k].bytes, whole.frames[k].bytes) << r.name << " frame " << k;
      EXPECT_EQ(stepped.frames[k].level, whole.frames[k].level) << r.name << " frame " << k;
    }
  }
}

// Through the decoder run and the frame entry to the raw output.
TEST(ModeSDecoderRun, CleanBufferYieldsEveryFrameOnTheRawOutput) {
  const std::vector<SynthFrame> frames = {kIdent, MakeAllCall(0x3C6586, 5, 0),
                                          MakeSquitter(17, 5, 0x40621D, kPositionMe),
                                          MakeSquitter(18, 2, 0xABCDEF, kPositionMe)};
  IqSynth synth(kN);
  for (std::size_t k = 0; k < frames.size(); ++k) synth.PlaceModeS(frames[k], 10 + 250'000 * k, 50 + 10 * static_cast<int>(k));
  synth.AddNoise(2, 99);
  DemodHarness h;
  h.Run(synth.Bytes(), DemodHarness::ModeS());
  ASSERT_EQ(h.sinks.frames.size(), frames.size());
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const BeastPayload p = ParseBeast(h.sinks.frames[k]);
    EXPECT_EQ(p.type, frames[k].length == 14 ? '3' : '2') << k;
    EXPECT_EQ(p.bytes, std::vector<std::uint8_t>(frames[k].bytes.begin(), frames[k].bytes.begin() + frames[k].length))
        << k;
    EXPECT_NEAR(p.level, 50 + 10 * static_cast<int>(k), 3) << k;
  }
}

// Frames across the run's 4096-sample stretches all reach the output, the
// same with the signal explorer's feed on (the page computed whole first) as
// without it; the last is at the last position a frame is sliced from.
TEST(ModeSDecoderRun, FramesAcrossStretchesWithAndWithoutTheExplorerFeed) {
  IqSynth synth(kN);
  std::vector<std::uint32_t> addresses;
  const int beforeStretchEnd[] = {241, 240, 239, 230, 225, 224, 223, 120, 16, 1};
  for (int k = 1; k <= 40; ++k) {
    const std::uint32_t address = 0x400000u + static_cast<std::uint32_t>(k);
    const int start = 4096 * 6 * k - beforeStretchEnd[k % std::size(beforeStretchEnd)];
    synth.PlaceModeS(MakeAllCall(address), static_cast<std::size_t>(start), 70);
    addresses.push_back(address);
  }
  synth.PlaceModeS(MakeAllCall(0x4000FF), kN - 241, 70);
  addresses.push_back(0x4000FF);
  synth.AddNoise(2, 8);
  for (bool feed : {false, true}) {
    DemodHarness h;
    if (feed) h.demod.onPage = [](const std::uint16_t*, int) {};
    h.Run(synth.Bytes(), DemodHarness::ModeS());
    std::vector<std::uint32_t> found;
    for (const auto& raw : h.sinks.frames) {
      const BeastPayload p = ParseBeast(raw);
      found.push_back((std::uint32_t{p.bytes[1]} << 16) | (std::uint32_t{p.bytes[2]} << 8) | p.bytes[3]);
    }
    EXPECT_EQ(found, addresses) << (feed ? "with" : "without") << " the explorer feed";
    EXPECT_EQ(h.demod.noise().count, 1u);
  }
}

// No error correction: one wrong bit loses the frame.
TEST(ModeSDecoderRun, FrameWithABitErrorIsRejected) {
  struct Row {
    const char* name;
    SynthFrame frame;
    int bit;  // flipped, counted from 0 at the top of byte 0; -1 for none
    std::size_t expectOutputs;
  } rows[] = {
      {"df17 clean", kIdent, -1, 1},
      {"df17 data bit", kIdent, 60, 0},
      {"df17 parity bit", kIdent, 100, 0},
      {"df17 address bit", kIdent, 20, 0},
      {"df11 clean", MakeAllCall(0x3C6586), -1, 1},
      {"df11 address bit", MakeAllCall(0x3C6586), 12, 0},
      {"df18 data bit", MakeSquitter(18, 2, 0xABCDEF, kPositionMe), 45, 0},
  };
  for (const Row& r : rows) {
    SynthFrame f = r.frame;
    if (r.bit >= 0) f.bytes[static_cast<std::size_t>(r.bit / 8)] ^= static_cast<std::uint8_t>(0x80 >> (r.bit % 8));
    IqSynth synth(kN);
    synth.PlaceModeS(f, 4000, 60);
    DemodHarness h;
    h.Run(synth.Bytes(), DemodHarness::ModeS());
    EXPECT_EQ(h.sinks.frames.size(), r.expectOutputs) << r.name;
  }
}

TEST(ModeSDecoderRun, NoiseOnlyFindsNothing) {
  for (int amplitude : {3, 20, 60}) {
    IqSynth synth(kN);
    synth.AddNoise(amplitude, 1234u + static_cast<std::uint32_t>(amplitude));
    DemodHarness h;
    h.Run(synth.Bytes(), DemodHarness::ModeS());
    EXPECT_TRUE(h.sinks.frames.empty()) << "amplitude " << amplitude;
    EXPECT_FALSE(h.table[0].valid) << "amplitude " << amplitude;
  }
}

// The searches run only at exactly 1090 MHz; 740 MHz only estimates the noise.
TEST(ModeSDecoderRun, FrequencyAndModeGates) {
  struct Row {
    const char* name;
    bool modeS, modeAC, at1090, at740;
    std::uint32_t noiseRuns;
    std::size_t frames;
  } rows[] = {{"mode-s at 1090", true, false, true, false, 1, 1},
              {"elsewhere", true, false, false, false, 0, 0},
              {"at 740", true, false, false, true, 1, 0},
              {"no mode button", false, false, true, false, 0, 0}};
  IqSynth synth(kN);
  synth.PlaceModeS(kIdent, 777, 90);
  synth.AddNoise(2, 5);
  const std::vector<std::uint8_t> iq = synth.Bytes();
  for (const Row& r : rows) {
    DemodHarness h;
    TunerControls c;
    c.modeS = r.modeS;
    c.modeAC = r.modeAC;
    c.at1090MHz = r.at1090;
    c.at740MHz = r.at740;
    h.Run(iq, c);
    EXPECT_EQ(h.demod.noise().count, r.noiseRuns) << r.name;
    EXPECT_EQ(h.sinks.frames.size(), r.frames) << r.name;
    EXPECT_EQ(h.entry.times().bufferCount(Tuner::A), 1u) << r.name;  // every run counts its buffer
  }
}

// The signal explorer sees the page as computed, before the clipping to 255.
TEST(ModeSDecoderRun, SignalExplorerGetsTheUnclippedPage) {
  std::vector<std::uint8_t> iq(2 * static_cast<std::size_t>(kN), 128);
  iq[2 * 500] = iq[2 * 500 + 1] = 0;  // magnitude 256
  DemodHarness h;
  int fed = 0;
  h.demod.onPage = [&](const std::uint16_t* page, int samples) {
    ++fed;
    EXPECT_EQ(samples, kN);
    EXPECT_EQ(page[500], 256);
  };
  h.Run(iq, DemodHarness::ModeS());
  EXPECT_EQ(fed, 1);
  EXPECT_EQ(h.demod.page()[500], 255);
}

TEST(ModeSDecoderRun, BufferShorterThanAPageIsIgnored) {
  DemodHarness h;
  std::vector<std::uint8_t> iq(2 * static_cast<std::size_t>(kN) - 2, 128);
  h.Run(iq, DemodHarness::ModeS());
  EXPECT_EQ(h.entry.times().bufferCount(Tuner::A), 0u);
  EXPECT_EQ(h.demod.noise().count, 0u);
}

}  // namespace

namespace {

std::vector<std::uint8_t> ReadRecording() {
  const std::string path = std::string(SUITE_SOURCE_DIR) + "/tests/fixtures/samples/modes1.bin";
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::vector<std::uint8_t> bytes;
  if (f == nullptr) return bytes;
  std::uint8_t block[65536];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + got);
  std::fclose(f);
  return bytes;
}

std::uint32_t Syndrome(const std::vector<std::uint8_t>& frame) {
  const int dataBits = 8 * (static_cast<int>(frame.size()) - 3);
  const std::uint32_t field =
      (std::uint32_t{frame[frame.size() - 3]} << 16) | (std::uint32_t{frame[frame.size() - 2]} << 8) | frame.back();
  return SynthParity(frame.data(), dataBits) ^ field;
}

// The real recording, at the start of a buffer of silence: every frame that
// leaves the receiver passes its parity check.
TEST(ModeSDecoderRun, RealRecordingYieldsFramesWithValidParity) {
  std::vector<std::uint8_t> iq = ReadRecording();
  ASSERT_EQ(iq.size(), 713'736u);
  iq.resize(2 * static_cast<std::size_t>(kN), 128);
  DemodHarness h;
  h.Run(iq, DemodHarness::ModeS());
  // Squitters and all-calls carry their address in clear; the other replies
  // in the parity field, so theirs must be an address seen in clear.
  int squitters = 0;
  std::set<std::uint32_t> addresses;
  std::vector<std::uint32_t> parityAddresses;
  for (const auto& raw : h.sinks.frames) {
    const BeastPayload p = ParseBeast(raw);
    ASSERT_TRUE(p.bytes.size() == 7 || p.bytes.size() == 14);
    const int df = p.bytes[0] >> 3;
    const std::uint32_t syndrome = Syndrome(p.bytes);
    if (df == 17 || df == 18 || df == 11) {
      EXPECT_LT(syndrome, df == 11 ? 0x80u : 1u) << "DF" << df;
      addresses.insert((std::uint32_t{p.bytes[1]} << 16) | (std::uint32_t{p.bytes[2]} << 8) | p.bytes[3]);
      squitters += df == 11 ? 0 : 1;
    } else {
      parityAddresses.push_back(syndrome);
    }
  }
  EXPECT_GE(squitters, 120);  // 123 in the recording
  EXPECT_FALSE(parityAddresses.empty());
  for (std::uint32_t a : parityAddresses) EXPECT_EQ(addresses.count(a), 1u) << std::hex << a;
}

}  // namespace
