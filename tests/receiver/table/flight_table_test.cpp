/*
 * Checks the table that holds the aircraft: handing out entries, finding them by address, ageing
 * them and clearing them. An entry is first taken with NewFlight, then given its address, and
 * counts as confirmed only once valid is set. The second flag, wasvalid, remembers that the entry
 * once held a confirmed aircraft and decides whether its reuse is reported. The status lines sent
 * on these changes are read from the recording sinks.
 */
#include "receiver/table/flight_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../recording_sinks.h"

using namespace pellwin;

namespace {

class FlightTableTest : public testing::Test {
 protected:
  // A confirmed aircraft at the next free entry.
  int AddValid(std::uint32_t address) {
    // NewFlight takes highest by reference and raises it when it has to open a further entry, so
    // the table's own value is passed and not a copy.
    const int i = table.NewFlight(table.highest(), FlightTable::kLife);
    table.SetAddress(i, address);
    // Both flags are set, as for an aircraft that was really confirmed; with wasvalid false,
    // reusing the entry would send no "AD" line.
    table[i].valid = table[i].wasvalid = true;
    return i;
  }
  bool EndsWith(const std::string& line, const std::string& end) {
    return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
  }

  RecordingSinks sinks;
  FakeClock clock{UtcTimePoint(2026, 12, 17, 4, 5, 6)};
  FlightTable table{sinks, clock};
};

TEST_F(FlightTableTest, NewEntriesFillFromTheBottom) {
  int highest = 0;
  EXPECT_EQ(table.NewFlight(highest, 30), 0);
  table.SetAddress(0, 0x4840D6);
  EXPECT_EQ(table[0].icao, "4840D6");
  EXPECT_EQ(table[0].life, 30);
  EXPECT_EQ(table[0].callsign, "        ");
  // Entry 0 is not confirmed: the next new entry takes it over again.
  EXPECT_EQ(table.NewFlight(highest, 30), 0);
  table[0].valid = true;
  EXPECT_EQ(table.NewFlight(highest, 30), 1);
  EXPECT_EQ(highest, 1);
  // Entry 1 has been handed out but not confirmed, so highest is 1 while the highest used entry is
  // still 0.
  EXPECT_EQ(table.HighestUsedEntry(), 0);
}

TEST_F(FlightTableTest, FindValidAndUnconfirmed) {
  const int valid = AddValid(0x111111);
  table[valid].life = 3;
  int index = -1;
  EXPECT_TRUE(table.FindFlightByIcao(0x111111, index, table.highest(), 30));
  EXPECT_EQ(index, valid);
  // Finding a confirmed aircraft restarts its life, here from 3 back to 30, and sends nothing.
  EXPECT_EQ(table[valid].life, 30);
  EXPECT_TRUE(sinks.sbsLines.empty());

  const int pending = table.NewFlight(table.highest(), 30);
  table.SetAddress(pending, 0x222222);
  // Values left in an unconfirmed entry must not survive the next sighting. The find below resets
  // the position and the CPR half and reports the address with an "OK" line.
  table[pending].lat = 50.0;
  table[pending].cprevenlat = 1234;
  EXPECT_TRUE(table.FindFlightByIcao(0x222222, index, table.highest(), 30));
  EXPECT_EQ(index, pending);
  EXPECT_EQ(table[pending].lat, kUnknownPos);
  EXPECT_EQ(table[pending].cprevenlat, kUnknown);
  ASSERT_EQ(sinks.sbsLines.size(), 1u);
  EXPECT_TRUE(EndsWith(sinks.sbsLines[0], ",222222,111111,2026/12/17,04:05:06.000,2026/12/17,04:05:06.000,OK\r\n"));

  EXPECT_FALSE(table.FindFlightByIcao(0x333333, index, table.highest(), 30));
}

TEST_F(FlightTableTest, SilentAircraftIsRemovedAfter31Ticks) {
  const int i = AddValid(0x4840D6);
  // After thirty ticks the life is used up but the aircraft stays; only the next tick takes it out
  // and sends "RM".
  for (int tick = 0; tick < 30; ++tick) table.AgeFlightTable();
  EXPECT_TRUE(table[i].valid);
  table.AgeFlightTable();
  EXPECT_FALSE(table[i].valid);
  ASSERT_EQ(sinks.sbsLines.size(), 1u);
  EXPECT_EQ(sinks.sbsLines[0].rfind("STA,,111,11111,4840D6,", 0), 0u);
  EXPECT_TRUE(EndsWith(sinks.sbsLines[0], ",RM\r\n"));
}

// Each CPR half is lowered by one per tick from the age it was stored with;
// at 0 its latitude is withdrawn, so it can no longer pair with a fresh half.
// Surface halves too: one kept for good would pair with the first frame after
// a gap, from wherever the aircraft has moved since.
TEST_F(FlightTableTest, EveryCprHalfAgesOutOnItsOwn) {
  // Pointers to members let one loop run the same steps on all four halves, each with its own age
  // and latitude field.
  struct Half {
    const char* name;
    int TFlight::*age;
    int TFlight::*cprlat;
    int stored;
  };
  const Half halves[] = {
      {"airborne even", &TFlight::evenage, &TFlight::cprevenlat, 8},
      {"airborne odd", &TFlight::oddage, &TFlight::cproddlat, 8},
      {"surface even", &TFlight::sfcevenage, &TFlight::sfcevenlat, 14},
      {"surface odd", &TFlight::sfcoddage, &TFlight::sfcoddlat, 14},
  };
  for (const Half& half : halves) {
    SCOPED_TRACE(half.name);
    // Starts each half from an empty table, so that nothing stored for the previous one is left.
    table.Clear();
    TFlight& f = table[AddValid(0x4840D6)];
    f.*half.age = half.stored;
    f.*half.cprlat = 1234;
    // Runs two ticks past the end. With 8 stored, tick 7 leaves age 1 and the latitude, tick 8
    // gives 0 and withdraws it, and ticks 9 and 10 stay at -1. The longest run is 16 ticks, short
    // enough for the aircraft itself to stay in the table.
    for (int tick = 1; tick <= half.stored + 2; ++tick) {
      table.AgeFlightTable();
      const int age = std::max(half.stored - tick, -1);
      ASSERT_EQ(f.*half.age, age) << "tick " << tick;
      EXPECT_EQ(f.*half.cprlat, age > 0 ? 1234 : kUnknown) << "tick " << tick;
      // The halves that were never stored must stay untouched, which would fail if one age were
      // used for another half.
      for (const Half& other : halves) {
        if (&other == &half) continue;
        EXPECT_EQ(f.*other.age, -1) << other.name << ", tick " << tick;
        EXPECT_EQ(f.*other.cprlat, kUnknown) << other.name << ", tick " << tick;
      }
    }
  }
}

TEST_F(FlightTableTest, ReusedEntryKeepsNothingOfThePreviousAircraft) {
  const int i = AddValid(0x4840D6);
  TFlight& f = table[i];
  f.callsign = "KLM1023 ";
  f.ias = 250;
  f.rawdf16 = "ABCD";
  f.bds20seen = 1;
  f.lastupdate = 12345;
  f.slotident.valid = true;
  f.slotdf4.valid = true;
  // Only valid is taken away. With wasvalid still set, NewFlight must report the old address with
  // "AD" before it wipes the entry.
  f.valid = false;  // aged out
  sinks.sbsLines.clear();

  const int j = table.NewFlight(table.highest(), 30);
  // The reference f is read again below, which makes sense only if the same entry was handed out.
  ASSERT_EQ(j, i);
  ASSERT_EQ(sinks.sbsLines.size(), 1u);
  EXPECT_EQ(sinks.sbsLines[0].rfind("STA,,111,11111,4840D6,", 0), 0u);
  EXPECT_TRUE(EndsWith(sinks.sbsLines[0], ",AD\r\n"));
  EXPECT_FALSE(f.wasvalid);
  EXPECT_EQ(f.callsign, "        ");
  EXPECT_EQ(f.ias, kUnknown);
  EXPECT_EQ(f.rawdf16, "");
  EXPECT_EQ(f.bds20seen, 0);
  EXPECT_EQ(f.lastupdate, 0);
  EXPECT_FALSE(f.slotident.valid);
  EXPECT_FALSE(f.slotdf4.valid);

  // Reused again before it was confirmed: no second "AD".
  table.NewFlight(table.highest(), 30);
  EXPECT_EQ(sinks.sbsLines.size(), 1u);
}

TEST_F(FlightTableTest, FullTableGivesNoEntry) {
  for (int k = 0; k < FlightTable::kSize; ++k) AddValid(static_cast<std::uint32_t>(k));
  // With every entry confirmed there is nothing to take over, so the result is -1 and callers must
  // check it before using it as an index.
  EXPECT_EQ(table.NewFlight(table.highest(), 30), -1);
  EXPECT_EQ(table.HighestUsedEntry(), FlightTable::kSize - 1);
}

TEST_F(FlightTableTest, ClearedTableIsLikeANewOne) {
  AddValid(0x111111);
  const int pending = table.NewFlight(table.highest(), 30);
  table.SetAddress(pending, 0x222222);
  table.Clear();
  sinks.sbsLines.clear();

  int index = -1;
  for (std::uint32_t address : {0x111111u, 0x222222u}) {
    // The search covers the whole table and not just the part up to highest, so an old address
    // left further up would be found.
    EXPECT_FALSE(table.FindFlightByIcao(address, index, FlightTable::kSize, 30)) << std::hex << address;
  }
  EXPECT_EQ(table.highest(), 0);
  // Entry 0 is new again: nothing of the old aircraft, no "AD" for it.
  EXPECT_EQ(table.NewFlight(table.highest(), 30), 0);
  EXPECT_EQ(table[0].icao, "");
  EXPECT_FALSE(table[0].wasvalid);
  EXPECT_TRUE(sinks.sbsLines.empty());
}

TEST_F(FlightTableTest, NobodyListeningSendsNothing) {
  sinks.sbsClient = false;
  const int i = AddValid(0x4840D6);
  table[i].life = 0;
  table.AgeFlightTable();
  // The removal must not depend on a listener; only the line is left out.
  EXPECT_FALSE(table[i].valid);
  EXPECT_TRUE(sinks.sbsLines.empty());
}

// Only marks above zero move: 1 ends at 0, 0 does not go negative, and a mark never set keeps
// kUnknown.
TEST(CountDownMarks, MarksAboveZeroCountDown) {
  TFlight f;
  f.alertmark = 6;
  f.spimark = 1;
  f.emergmark = 99999;
  f.posmark = 0;
  CountDownMarks(f);
  EXPECT_EQ(f.alertmark, 5);
  EXPECT_EQ(f.spimark, 0);
  EXPECT_EQ(f.emergmark, 99998);
  EXPECT_EQ(f.posmark, 0);
  EXPECT_EQ(f.acasmark, kUnknown);
}

}  // namespace
