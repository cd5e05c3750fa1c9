/*
 * Exercises the periodic statistics pass: its rate and threshold texts, the taking of a tuner's
 * counts, and what one tick shows and changes. The fixture files aircraft in a FlightTable and
 * sums in two NoiseStatistics; the timer works on these directly and gets the tuner counts and
 * display conditions with each Tick. A tick without noise estimates yields the rates alone, and a
 * full tick clears the estimates, so Noise() has to come before each tick that should do more.
 */
#include "receiver/table/statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pellwin;

namespace {

class CountingSinks : public NullSinks {
 public:
  bool sbsClient = false;
  int sbsLines = 0;
  bool AnySbsClient() const override { return sbsClient; }
  void SendToSbsClients(std::string_view) override { ++sbsLines; }
};

TEST(StatisticsTexts, Rates) {
  // The count is halved, and an exact half goes to the even neighbour: 245 gives 122.5 and reads
  // 122, while 247 gives 123.5 and reads 124. The last count is beyond the signed 32-bit range, so
  // it must stay unsigned throughout.
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0, "0/sec "}, {3, "2/sec "}, {245, "122/sec "}, {247, "124/sec "}, {4000000000u, "2000000000/sec "}};
  for (const auto& [count, text] : cases) EXPECT_EQ(RateText(count), text) << count;
}

TEST(StatisticsTexts, Threshold) {
  // The level follows 20 * log10 of the average: from 10 to 255 that is 20 * log10(25.5), about 28
  // dB, which takes -77 to -49.
  const std::pair<double, const char*> cases[] = {
      {10.0, "THR: -77db [10]"},
      {12.5, "THR: -75db [12]"},  // Round(12.5) is 12
      {255.0, "THR: -49db [255]"},
      {0.0, "THR: ---db [0]"},  // no logarithm of 0
  };
  for (const auto& [avg, text] : cases) EXPECT_EQ(ThresholdText(avg), text) << avg;
}

TEST(StatisticsCounts, EachCountIsTakenAndReset) {
  NullSinks sinks;
  FakeClock clock;
  FlightTable table(sinks, clock);
  ReceiverList list(SUITE_BINARY_DIR);
  FrameEntry entry(table, list, clock);
  CaptureRing ring;
  const std::uint8_t block[8192] = {};
  for (int i = 0; i < 5; ++i) ring.write(block, sizeof block);

  // Starts at a value the take must overwrite, so the 0 expected below shows that it was set.
  int lights = -1;
  TunerCounts counts = TakeTunerCounts(&ring, entry, Tuner::A, lights);
  EXPECT_EQ(counts.callbacks, 5u);
  EXPECT_EQ(counts.frames, 0u);
  EXPECT_EQ(lights, 0);
  counts = TakeTunerCounts(&ring, entry, Tuner::A, lights);
  EXPECT_EQ(counts.callbacks, 0u);  // reset by the first take
  counts = TakeTunerCounts(nullptr, entry, Tuner::B, lights);  // before START
  EXPECT_EQ(counts.callbacks, 0u);
}

class StatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Filed out of index order, so that a list in table order (3, then 7) differs from one in
    // filing order.
    Put(7, "ABC001", "ZULU1   ", 6);
    Put(3, "ABC002", "ALPHA2  ", 0);
    in.listDown = false;
    // As rates these read 122, 2, 2 and 0: 245 and 5 halve to 122.5 and 2.5 and go down to even, 3
    // halves to 1.5 and goes up.
    in.tunerA = {245, 5};
    in.tunerB = {3, 0};
  }

  TFlight& Put(int index, const char* icao, const char* callsign, int spimark) {
    TFlight& f = table[index];
    f.valid = true;
    f.icao = icao;
    f.callsign = callsign;
    f.life = FlightTable::kLife;
    f.spimark = spimark;
    f.slotdf11.valid = true;  // a filed all-call reply for the decode pass
    f.slotdf11.bytes = {0x5D, 0xAB, 0xC0, 0x01, 0, 0, 0};
    return f;
  }

  // noiseA averages 100 / 10 = 10 and noiseB 7 / 1 = 7, so the [10] in the threshold text tells
  // which of them is shown.
  void Noise() {
    noiseA.total = 100;
    noiseA.count = 10;
    noiseB.total = 7;
    noiseB.count = 1;
  }

  // The list must be present, since the optional is dereferenced unchecked; callers assert that
  // first.
  std::vector<std::string> Texts(const StatisticsOutput& out) {
    std::vector<std::string> texts;
    for (const auto& e : *out.list) texts.push_back(e.text);
    return texts;
  }

  CountingSinks sinks;
  FakeClock clock;
  FlightTable table{sinks, clock};
  ModeACTables modeAC;
  NoiseStatistics noiseA, noiseB;
  // Declared after the table and statistics it is built on, because members are constructed in
  // order of declaration.
  StatisticsTimer timer{table, modeAC, noiseA, noiseB};
  StatisticsInput in;
};

TEST_F(StatisticsTest, WithoutNoiseEstimatesOnlyTheRatesChange) {
  const StatisticsOutput out = timer.Tick(in);
  EXPECT_EQ(out.panel0, "122/sec ");
  EXPECT_EQ(out.panel1, "2/sec ");
  EXPECT_EQ(out.panel5, "2/sec ");
  EXPECT_EQ(out.panel6, "0/sec ");
  EXPECT_FALSE(out.panel2 || out.trayTip || out.panel4 || out.list);
  EXPECT_EQ(table[7].life, FlightTable::kLife);  // not aged
  EXPECT_TRUE(table[7].slotdf11.valid);          // not decoded
}

TEST_F(StatisticsTest, ATickAgesDecodesAndListsTheAircraft) {
  Noise();
  const StatisticsOutput out = timer.Tick(in);
  EXPECT_EQ(out.panel2, "THR: -77db [10]");
  EXPECT_EQ(out.trayTip, "Pellwin: 2/sec ");
  EXPECT_EQ(noiseA.count, 0u);
  EXPECT_EQ(noiseA.total, 0u);
  EXPECT_EQ(noiseB.count, 0u);
  EXPECT_EQ(table[7].life, FlightTable::kLife - 1);
  EXPECT_FALSE(table[7].slotdf11.valid);  // replayed and emptied
  EXPECT_EQ(table[7].spimark, 5);         // counted down after the replay

  ASSERT_TRUE(out.list);
  EXPECT_FALSE(out.listSorted);
  ASSERT_EQ(out.list->size(), 3u);
  EXPECT_EQ((*out.list)[0].text, kAircraftListHeader);
  EXPECT_EQ((*out.list)[0].object, -1);
  EXPECT_EQ((*out.list)[1].object, 3);  // table order
  // Six characters of address, a space, eight of callsign and a space make the 16 compared.
  EXPECT_EQ((*out.list)[1].text.substr(0, 16), "ABC002 ALPHA2   ");
  EXPECT_EQ((*out.list)[2].object, 7);
  EXPECT_EQ(out.panel4, "A/C: 2");
}

TEST_F(StatisticsTest, TheListPassNeedsListUpModeSAndAViewer) {
  struct Case {
    const char* name;
    bool listDown, modeS, visible, client, listed;
  };
  const Case cases[] = {
      {"list down", true, true, true, true, false},
      {"tuner A not Mode-S", false, false, true, true, false},
      {"hidden, no client", false, true, false, false, false},
      {"hidden, SBS client", false, true, false, true, true},
      {"shown", false, true, true, false, true},
  };
  for (const auto& c : cases) {
    // A listed case empties the slot and counts spimark down to 5, so both are put back before the
    // next one.
    table[7].slotdf11.valid = true;
    table[7].spimark = 6;
    in.listDown = c.listDown;
    in.modeSA = c.modeS;
    in.mainVisible = c.visible;
    sinks.sbsClient = c.client;
    Noise();
    const StatisticsOutput out = timer.Tick(in);
    EXPECT_EQ(out.list.has_value(), c.listed) << c.name;
    EXPECT_EQ(out.panel4.has_value(), c.listed) << c.name;
    EXPECT_EQ(table[7].slotdf11.valid, !c.listed) << c.name;  // slots kept while the gate is shut
    EXPECT_EQ(table[7].spimark, c.listed ? 5 : 6) << c.name;
    EXPECT_TRUE(out.panel2) << c.name;  // the threshold is shown in every case
  }
}

TEST_F(StatisticsTest, AFrozenListKeepsItsLinesAndASortIsOneShot) {
  timer.ListClick();
  ASSERT_TRUE(timer.frozen());
  Noise();
  StatisticsOutput out = timer.Tick(in);
  EXPECT_FALSE(out.list);
  EXPECT_EQ(out.panel4, "A/C: 2");  // still counting

  // By callsign this row belongs between the other two, by index after them, so the sorted order
  // (3, 12, 7) cannot be mistaken for table order.
  Put(12, "ABC003", "MIKE3   ", 0);
  timer.RequestSort(50);  // the callsign column
  Noise();
  out = timer.Tick(in);
  ASSERT_TRUE(out.list);
  EXPECT_TRUE(out.listSorted);
  const std::vector<std::string> texts = Texts(out);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], kSortedAircraftListHeader);
  EXPECT_EQ(texts[1].substr(0, 16), "ALPHA2  #ABC002 ");
  EXPECT_EQ(texts[2].substr(0, 16), "MIKE3   #ABC003 ");
  EXPECT_EQ(texts[3].substr(0, 16), "ZULU1   #ABC001 ");
  // After sorting, object still carries the table index, not the position of the line.
  EXPECT_EQ((*out.list)[3].object, 7);
  EXPECT_FALSE(timer.sortRequested());
  EXPECT_EQ(out.panel4, "A/C: 3");

  Noise();
  out = timer.Tick(in);  // still frozen: the sorted lines stay
  EXPECT_FALSE(out.list);

  timer.ListClick();
  Noise();
  out = timer.Tick(in);
  ASSERT_TRUE(out.list);
  EXPECT_FALSE(out.listSorted);
  EXPECT_EQ((*out.list)[0].text, kAircraftListHeader);
}

TEST_F(StatisticsTest, ModeACListAndItsDecayEverySeventhTick) {
  in.modeSA = false;
  in.modeACA = true;
  // With every other code at 0 the list is exactly one line, which also shows that this list has
  // no header.
  modeAC.sightings.fill(0);
  modeAC.sightings[1200] = 40;
  modeAC.flightLevel[1200] = -9;
  for (int tick = 1; tick <= 7; ++tick) {
    Noise();
    const StatisticsOutput out = timer.Tick(in);
    ASSERT_TRUE(out.list) << tick;
    EXPECT_EQ(Texts(out), std::vector<std::string>{"1200"}) << tick;
    EXPECT_FALSE(out.panel4) << tick;
    // The seventh tick takes 40 to an eighth, 5; the six before it leave the count alone.
    EXPECT_EQ(modeAC.sightings[1200], tick < 7 ? 40 : 5) << tick;
  }
  in.listDown = true;  // the decay goes on without the list
  for (int tick = 1; tick <= 7; ++tick) {
    Noise();
    EXPECT_FALSE(timer.Tick(in).list);
  }
  // The second round starts from 5, whose eighth is 0.625, and the count ends at 1 rather than 0.
  EXPECT_EQ(modeAC.sightings[1200], 1);
}

}  // namespace
