/*
 * Checks the life of a table entry, from allocation through inactive and dropped to released,
 * together with the trail storage, the lookup by address and the record copy functions. AddLive
 * takes an entry through AllocFlight and MarkLive as a caller would, and Expire then moves time
 * forward by passing a later "now". Released entries are free for reuse, while dropped ones still
 * hold their place and can be found. The lookup tests compare FindFlight with a plain search of
 * the table, so a shortcut inside it must not change the answer.
 */
#include "traffic/core/flight_table.h"

#include <gtest/gtest.h>

#include <set>

using namespace torvask;

namespace {

constexpr TDateTime kNow = 46000.5;
constexpr double kSec = 1.0 / 86400.0;

// Remembers which selections the table asked the radar windows to drop.
struct RecordingRadar : NoRadarWindows {
  void flightDropped(int index) override { dropped.insert(index); }
  void clearFollowed() override { ++followedCleared; }
  std::set<int> dropped;
  int followedCleared = 0;
};

class FlightTableTest : public ::testing::Test {
 protected:
  // A live positioned aircraft at a fresh slot, seen at `seen`.
  int AddLive(const std::string& hex, TDateTime seen, bool withPosition = true) {
    // Needs a free entry: AllocFlight answers -1 on a full table, and the result is used as an
    // index at once.
    const int i = table.AllocFlight();
    auto& f = table.flights[static_cast<std::size_t>(i)];
    // The address has to be in place before MarkLive, because lookup works with the address an
    // entry was made live under. AllocFlight by itself leaves the entry released.
    f.hex = hex;
    table.MarkLive(i);
    f.active = 1;
    f.lastseen = seen;
    if (withPosition) {
      f.lattext = "50.0";
      f.lontext = "8.0";
      f.nopos = false;
      f.lat = 50.0f;
      f.lon = 8.0f;
    }
    return i;
  }
  // One ageing pass with the table's own time-outs.
  void Expire(TDateTime now) {
    // Both limits are points in time, not durations: an aircraft last seen before the first
    // becomes inactive, before the second dropped. deleteminutes is in minutes, hence the factor
    // 60.
    table.ExpireFlights(now, now - table.timeouts.inactivesecs * kSec,
                        now - table.timeouts.deleteminutes * 60 * kSec);
  }
  Tflight& At(int i) { return table.flights[static_cast<std::size_t>(i)]; }

  RecordingRadar radar;
  FlightTable table{radar};
};

TEST_F(FlightTableTest, TemplateValues) {
  Tflight f;
  f.hex = "ABCDEF";
  f.vmode = 'X';
  f.posage = 3;
  ResetFlightRecord(f);
  EXPECT_EQ(f.hex, "");
  EXPECT_TRUE(f.dropped && f.released && f.nopos);
  EXPECT_EQ(f.altfl, -9);
  EXPECT_EQ(f.vmode, ' ');
  EXPECT_EQ(f.posage, 3);  // ages are not part of the template
}

TEST_F(FlightTableTest, FullTableRefusesANewAircraft) {
  // Entries are handed out from the lowest index up, and several later tests count on that.
  for (int i = 0; i < kMaxFlights; ++i) EXPECT_EQ(AddLive("H" + std::to_string(i), kNow), i);
  EXPECT_EQ(table.AllocFlight(), -1);
  // A dropped but unreleased aircraft still holds its entry.
  At(7).dropped = true;
  EXPECT_EQ(table.AllocFlight(), -1);
  EXPECT_EQ(table.FindFlight("H7"), 7);
}

TEST_F(FlightTableTest, FullSlotMapSharesTheLastSlot) {
  for (int i = 0; i < kMaxFlights; ++i) table.atctrailused[static_cast<std::size_t>(i)] = true;
  // A marker in the last row. When no trail slot is free, the new aircraft shares the last one,
  // and emptying it would erase the trail of the aircraft already using it.
  table.atctrails[kMaxFlights - 1][0].kind = 3;
  const int i = table.AllocFlight();
  EXPECT_EQ(At(i).trailslot, kMaxFlights - 1);
  EXPECT_EQ(table.atctrails[kMaxFlights - 1][0].kind, 3);  // not emptied when shared
}

TEST_F(FlightTableTest, AllocEmptiesTheSlotRowAndTheRing) {
  // atctrails is indexed by trail slot and trails by flight index; on an empty table both are 0
  // for the first aircraft, so leftovers in either would show up in its trail.
  table.atctrails[0][5].kind = 2;
  AddTrailPoint(table.trails[0], 10, 1.0f, 2.0f);
  const int i = table.AllocFlight();
  ASSERT_EQ(i, 0);
  EXPECT_EQ(table.atctrails[0][5].kind, 0);
  EXPECT_EQ(table.trails[0].count, 0);
  EXPECT_TRUE(table.atctrailused[0]);
  EXPECT_TRUE(At(0).released);  // the merge clears it
}

TEST_F(FlightTableTest, TrailKeepsThirtyPoints) {
  Ttrail t;
  // The ring has 30 places. Point 31 overwrites place 0 and count restarts at 1, so the oldest
  // point is then point 2 in place 1, and place 29 still holds point 30.
  for (int k = 1; k <= 31; ++k) AddTrailPoint(t, k, static_cast<float>(k), 0.0f);
  EXPECT_TRUE(t.wrapped);
  EXPECT_EQ(t.count, 1);
  EXPECT_EQ(t.points[0].lat, 31.0f);
  EXPECT_EQ(t.points[1].lat, 2.0f);
  EXPECT_EQ(t.points[29].alt, 30.0f);
}

TEST_F(FlightTableTest, AgeingInactiveDroppedReleased) {
  const int i = AddLive("4CA123", kNow);
  // Remembered now so that the slot can be checked after the release, whatever the record then
  // holds.
  const int slot = At(i).trailslot;
  Expire(kNow + 1 * kSec);
  EXPECT_EQ(At(i).active, 1);
  EXPECT_EQ(table.trails[static_cast<std::size_t>(i)].count, 1);  // one point per tick
  Expire(kNow + 10 * kSec);
  EXPECT_EQ(At(i).active, 0);
  EXPECT_FALSE(At(i).dropped);
  Expire(kNow + 31 * kSec);  // past deleteminutes (0.5)
  EXPECT_TRUE(At(i).dropped);
  EXPECT_EQ(table.trails[static_cast<std::size_t>(i)].count, 0);
  EXPECT_EQ(radar.dropped, std::set<int>{i});
  // A dropped aircraft keeps its address and entry, so if it is heard again within the release
  // time it can be found and revived.
  EXPECT_EQ(table.FindFlight("4CA123"), i);
  Expire(kNow + 14 * 60 * kSec);
  EXPECT_FALSE(At(i).released);
  Expire(kNow + 16 * 60 * kSec);  // past deletedtimeout (15 min)
  EXPECT_TRUE(At(i).released);
  EXPECT_FALSE(table.atctrailused[static_cast<std::size_t>(slot)]);
  EXPECT_EQ(table.FindFlight("4CA123"), -1);
}

TEST_F(FlightTableTest, StaleAirDataLosesItsValidMarks) {
  const int i = AddLive("4CA123", kNow);
  auto& f = At(i);
  f.bds40valid = f.bds60valid = true;
  // 20 seconds old at kNow is too old for the air data, while bds60time at kNow is recent and
  // keeps its mark. Each kind of data is judged by its own time.
  f.bds40time = kNow - 20 * kSec;
  f.bds60time = kNow;
  f.altcurrent = 1;
  f.alttime = kNow - 20 * kSec;
  f.windfresh = true;
  f.windtime = kNow - 20 * kSec;
  f.windtext = "~270+25";
  Expire(kNow + 1 * kSec);
  EXPECT_FALSE(f.bds40valid);
  EXPECT_TRUE(f.bds60valid);
  EXPECT_EQ(f.altcurrent, 0);
  EXPECT_FALSE(f.windfresh);
  // The leading '~' goes when the wind is no longer fresh; the value itself stays.
  EXPECT_EQ(f.windtext, "270+25");
}

TEST_F(FlightTableTest, LostPositionSwitchesToTheLongerThresholds) {
  const int i = AddLive("4CA123", kNow);
  // One missing coordinate text is enough to count as having no position. At 31 seconds a
  // positioned aircraft would have been dropped, but this one now falls under the 18 and 90 second
  // limits of the other pass.
  At(i).lontext.clear();
  Expire(kNow + 31 * kSec);
  EXPECT_TRUE(At(i).nopos);
  EXPECT_FALSE(At(i).dropped);  // not aged by this pass any more
  const TDateTime now = kNow + 31 * kSec;
  table.AgeFlightsWithoutPosition(now, now - 18 * kSec, now - 90 * kSec);
  EXPECT_EQ(At(i).active, 0);
  EXPECT_FALSE(At(i).dropped);
  const TDateTime later = kNow + 91 * kSec;
  table.AgeFlightsWithoutPosition(later, later - 18 * kSec, later - 90 * kSec);
  EXPECT_TRUE(At(i).dropped);
  EXPECT_TRUE(radar.dropped.empty());  // selections are not touched here
}

TEST_F(FlightTableTest, ClearAllAndPeers) {
  AddLive("4CA123", kNow);
  table.peers[3].free = false;
  table.ClearAllFlights();
  table.ResetPeers();
  EXPECT_EQ(table.FindFlight("4CA123"), -1);
  EXPECT_EQ(radar.followedCleared, 1);
  EXPECT_TRUE(table.peers[3].free);
}

// The lowest unreleased entry with the address, searched the slow way.
int Scan(const FlightTable& table, const std::string& hex) {
  for (int i = 0; i < kMaxFlights; ++i) {
    const auto& f = table.flights[static_cast<std::size_t>(i)];
    if (!f.released && f.hex == hex) return i;
  }
  return -1;
}

// 2600 possible addresses compete for the entries, so lookups hit, miss and meet reused entries.
// The seed is fixed and unsigned arithmetic wraps in a defined way, so a failure repeats at the
// same step number.
TEST_F(FlightTableTest, FindFlightFollowsManyArrivalsAndReleases) {
  // Aircraft come and go in a fixed pseudo-random order; every address is
  // found where a search of the table finds it.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int step = 0; step < 20000; ++step) {
    const std::string hex = "H" + std::to_string(next() % 2600);
    const int at = table.FindFlight(hex);
    ASSERT_EQ(at, Scan(table, hex)) << "step " << step;
    if (at >= 0 && next() % 3 == 0) {
      table.ClearFlight(at);
    } else if (at < 0) {
      const int i = table.AllocFlight();
      // A full table is a valid state here; the step is skipped and the run goes on.
      if (i < 0) continue;
      At(i).hex = hex;
      table.MarkLive(i);
    }
  }
  for (int k = 0; k < 2600; ++k) {
    const std::string hex = "H" + std::to_string(k);
    EXPECT_EQ(table.FindFlight(hex), Scan(table, hex)) << hex;
  }
}

TEST_F(FlightTableTest, AddressesChangedBehindTheTablesBack) {
  // Entries renamed without the table knowing leave stale addresses behind;
  // the table still answers as a search would, however many there are.
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < kMaxFlights; ++i) {
      if (round > 0) {
        // Renaming before ClearFlight means the clear sees the new address, so whatever was kept
        // for the old one is left behind. The freed entry is the sole free one, which is why
        // AddLive must return i again.
        At(i).hex = "R" + std::to_string(round) + "_" + std::to_string(i);
        table.ClearFlight(i);
      }
      EXPECT_EQ(AddLive("A" + std::to_string(round) + "_" + std::to_string(i), kNow), i);
    }
  }
  At(5).hex = "A3_X";
  EXPECT_EQ(table.FindFlight("A3_5"), -1);
  EXPECT_EQ(table.FindFlight("A3_X"), -1);  // never made live under that address
  EXPECT_EQ(table.FindFlight("A2_7"), -1);
  EXPECT_EQ(table.FindFlight("A3_1999"), 1999);
  At(9).hex = "A-LONGER-ADDRESS";  // no index for it: found by the search
  EXPECT_EQ(table.FindFlight("A-LONGER-ADDRESS"), 9);
}

TEST_F(FlightTableTest, RecordAssignments) {
  Tflight from;
  from.hex = "4CA123";
  // Long enough to live outside the usual small-string buffer, so the copy of an allocated string
  // is exercised too.
  from.callsign = "A-CALLSIGN-LONGER-THAN-SSO";
  from.lat = 53.5f;
  from.route = "FRA-HAM";
  from.label = "EIN12A";
  from.sqlrow.setColumn(2) = "EI-ABC";
  from.dropped = from.released = false;
  Tflight to;
  to.callsign = "X";
  to.squawk = "7700";
  to.route = "LHR-DUB";
  to.sqlrow.setColumn(3) = "row";
  to.dropped = true;

  Tflight line = to;
  AssignLineFields(line, from);
  EXPECT_EQ(line.hex, "4CA123");
  EXPECT_EQ(line.callsign, from.callsign);
  // Fields that belong to the line are replaced even when the source is empty, so the old "7700"
  // must not survive.
  EXPECT_EQ(line.squawk, "");
  EXPECT_EQ(line.lat, 53.5f);
  EXPECT_EQ(line.route, "LHR-DUB");  // owned by the table and the windows
  EXPECT_EQ(line.sqlrow.column(3), "row");
  EXPECT_TRUE(line.dropped);
  EXPECT_FALSE(SameFlightRecord(line, from));

  // Unlike AssignLineFields, this copies the whole record, including route, dropped and sqlrow.
  // The comparison afterwards has to notice a difference in a single sqlrow column.
  AssignFlightRecord(to, from);
  EXPECT_TRUE(SameFlightRecord(to, from));
  to.sqlrow.setColumn(2) = "EI-ABD";
  EXPECT_FALSE(SameFlightRecord(to, from));
}

TEST_F(FlightTableTest, LongerInactiveTimeEmptiesTrails) {
  // Shortening the time keeps the trails; raising it from 3 to 10 empties them.
  AddTrailPoint(table.trails[4], 1, 1.0f, 1.0f);
  table.SetInactiveSecs(3);
  EXPECT_EQ(table.trails[4].count, 1);
  table.SetInactiveSecs(10);
  EXPECT_EQ(table.trails[4].count, 0);
}

}  // namespace
