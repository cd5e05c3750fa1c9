// What a slow or hostile aircraft database may cost the feed: time per
// statement and per feed tick, and what an INSERT may add to the file. The
// files are small; the stepping clock makes them slow in step with the
// engine's progress, whatever this machine's speed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/aircraft_db.h"
#include "fixtures/stepping_clock.h"
#include "fixtures/temp_folder.h"
#include "tools/core/aircraft_db.h"
#include "traffic/core/feed_tick.h"
#include "traffic/feed_lines.h"

using namespace torvask;

namespace {

namespace fs = std::filesystem;
using Variant = TempAircraftDb::Variant;

const std::string kTimeLimit = "008 Time limit of a statement exceeded: database set aside";
const std::string kTickLimit = "W09 Time limit of the feed tick reached: look-ups wait for the next tick";

std::string Address(int k) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%06X", 0x300000 + k);
  return hex;
}
std::string Registration(int k) { return "D-" + std::to_string(k); }

class AircraftDbBoundsTest : public ::testing::Test {
 protected:
  AircraftDbBoundsTest() : dir(MakeTempFolder("aircraft-db-bounds")) {}
  ~AircraftDbBoundsTest() override {
    db.CloseAircraftDatabase();
    fs::remove_all(dir);
  }

  TempAircraftDb& Fixture(Variant variant = Variant::standard) {
    db.CloseAircraftDatabase();
    fixture = std::make_unique<TempAircraftDb>(dir / "basestation.sqb", variant);
    return *fixture;
  }
  // `rows` aircraft, each with `wideBytes` in `firstcreated`, a column
  // that every row holds before `modes`.
  void AddAircraft(int rows, std::size_t wideBytes = 0) {
    fixture->addRows(rows, [wideBytes](int k) {
      return TempAircraftDb::Row{{"firstcreated", std::string(wideBytes, 'w')},
                                 {"modes", Address(k)},
                                 {"registration", Registration(k)}};
    });
  }
  void Open() {
    ASSERT_TRUE(db.OpenAircraftDatabase(fixture->path()));
    log.clear();
    notices.clear();
  }

  struct Ident {
    bool result;
    TAircraftIdent ident;
  };
  // The merge's look-up of a new aircraft.
  Ident Lookup(const std::string& hex) {
    Ident r{false, {}};
    bool newRow = false;
    r.result = db.LookupOrCreateAircraft(hex, "2024-05-01 12:00:00.000", "Germany", r.ident, newRow);
    return r;
  }
  // Clock reads of one merge look-up of `hex`, in a tick of its own, while
  // the counter stands still.
  std::uint64_t ReadsOfOneLookup(const std::string& hex) {
    clock.setMsPerRead(0);
    db.FeedTickStarted();
    const std::uint64_t before = clock.reads();
    EXPECT_TRUE(Lookup(hex).result);
    const std::uint64_t reads = clock.reads() - before;
    EXPECT_GE(reads, 20u) << "a look-up over the whole table asks the clock as it goes";
    return std::max<std::uint64_t>(reads, 1);
  }
  std::uintmax_t FileBytes() const { return fs::file_size(fixture->path()); }
  std::size_t Count(const std::string& message) const {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), message));
  }

  fs::path dir;
  std::unique_ptr<TempAircraftDb> fixture;
  SteppingClock clock;
  bool sqlactive = true, saveSql = false;
  std::vector<std::string> log, notices;
  AircraftDb db{sqlactive, clock,
                AircraftDbOptions{[] { return true; }, [this] { return saveSql; }, [] { return false; },
                                  [this](const std::string& message, const std::string&) {
                                    log.push_back(message);
                                  },
                                  [this](const std::string& message) { notices.push_back(message); }}};
};

// A file too slow for one look-up costs the feed one statement's time, says
// so once and is set aside; a large file with an index on `modes` answers.
TEST_F(AircraftDbBoundsTest, AFileTooSlowForOneLookUpIsSetAsideOnce) {
  struct Case {
    const char* name;
    int rows;
    std::size_t wideBytes;
    bool indexed;
    std::uint64_t msPerRead;
    bool wantSetAside;
  };
  const Case cases[] = {
      {"large table without an index", 20000, 0, false, 1, true},
      {"large table with an index", 20000, 0, true, 1, false},
      // Few rows, each a chain of pages to read before `modes`: the clock
      // must be asked every few rows, not once for the whole table.
      {"wide column before modes", 300, 16 << 10, false, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture(c.indexed ? Variant::indexOnModes : Variant::standard);
    AddAircraft(c.rows, c.wideBytes);
    Open();
    clock.setMsPerRead(c.msPerRead);
    db.FeedTickStarted();
    const std::string last = Address(c.rows - 1);
    const std::uint64_t startMs = clock.tickMs();
    const Ident first = Lookup(last);
    const std::uint64_t spentMs = clock.tickMs() - startMs;
    EXPECT_EQ(db.setAside(), c.wantSetAside);
    if (!c.wantSetAside) {
      EXPECT_TRUE(first.result);
      EXPECT_EQ(first.ident.registration, "D" + std::to_string(c.rows - 1));
      for (int k = 0; k < 20; ++k) EXPECT_TRUE(Lookup(Address(k * 997 % c.rows)).result) << k;
      EXPECT_TRUE(log.empty()) << log.front();
      continue;
    }
    EXPECT_FALSE(first.result) << "stopped before it read the whole table";
    EXPECT_LE(spentMs, AircraftDb::kStatementTimeMs + 4 * c.msPerRead);
    EXPECT_EQ(log, (std::vector<std::string>{kTimeLimit, "004 Error on SELECT: 9"}));
    EXPECT_EQ(notices, std::vector<std::string>{kTimeLimit});
    // Every later call fails at once, in this tick and the next.
    const std::uint64_t reads = clock.reads();
    db.FeedTickStarted();
    TSQLAircraft row;
    EXPECT_FALSE(db.LookupAircraft(Address(0), row));
    EXPECT_FALSE(Lookup(Address(0)).result);
    EXPECT_LE(clock.reads() - reads, 4u) << "no statement ran";
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(Count(kTimeLimit), 1u);
  }
}

// Each look-up of a tick answers within its own time, but together they
// would hold the tick: the rest of the tick's look-ups fail at once and the
// next tick looks up again. The file stays in use.
TEST_F(AircraftDbBoundsTest, TheLookUpsOfOneTickShareItsTime) {
  constexpr int kRows = 3000;
  Fixture();
  AddAircraft(kRows);
  Open();
  const std::uint64_t reads = ReadsOfOneLookup(Address(0));
  // At most half a statement's time per look-up.
  const std::uint64_t msPerRead = std::max<std::uint64_t>(1, AircraftDb::kStatementTimeMs / 3 / reads);
  ASSERT_LT(reads * msPerRead, AircraftDb::kStatementTimeMs / 2);
  clock.setMsPerRead(msPerRead);

  db.FeedTickStarted();
  std::vector<bool> found;
  for (int k = 0; k < 12; ++k) found.push_back(Lookup(Address(k)).result);
  const auto firstFailed = std::find(found.begin(), found.end(), false);
  ASSERT_NE(firstFailed, found.end()) << "the tick's look-ups ran on past its time";
  EXPECT_GE(firstFailed - found.begin(), 2) << "more than one look-up fits a tick";
  EXPECT_EQ(std::find(firstFailed, found.end(), true), found.end()) << "once spent, the tick stays spent";
  EXPECT_EQ(Count(kTickLimit), 1u);
  EXPECT_FALSE(db.setAside());
  EXPECT_TRUE(notices.empty());

  db.FeedTickStarted();
  const Ident next = Lookup(Address(kRows - 1));
  EXPECT_TRUE(next.result);
  EXPECT_EQ(next.ident.registration, "D" + std::to_string(kRows - 1));

  // The details window's look-up is the user's, not the tick's.
  for (int k = 0; k < 12; ++k) Lookup(Address(k));
  TSQLAircraft row;
  EXPECT_TRUE(db.LookupAircraft(Address(7), row));
}

// Serves the same aircraft table page at every poll.
struct OnePage : HttpClient {
  HttpResponse get(const HttpRequest&) override { return {true, 200, body, {}}; }
  std::string body;
};

// A disk so slow that a tick has time for only a few look-ups: the aircraft
// the first tick skipped get theirs in the next ticks, oldest first, each as
// the merge would have given it.
TEST_F(AircraftDbBoundsTest, EverySkippedAircraftGetsItsRowWithinAFewTicks) {
  constexpr int kRows = 3000, kAircraft = 45;
  Fixture();
  AddAircraft(kRows);
  Open();
  const std::uint64_t reads = ReadsOfOneLookup(Address(0));
  // About a third of a statement's time per look-up: a handful per tick.
  clock.setMsPerRead(std::max<std::uint64_t>(1, AircraftDb::kStatementTimeMs / 3 / reads));

  TrafficCore core(clock, dir);
  TrafficHooks hooks = core.hooks();
  hooks.database = &db;
  core.SetHooks(hooks);
  OnePage http;
  std::vector<std::string> arrival;  // the order of the page, which the merge keeps
  for (int k = 0; k < kAircraft; ++k) {
    arrival.push_back(Address(k * 61));
    http.body += FeedLine(arrival.back()).str() + "\n";
  }
  Feed feed(core, http);
  const auto lookedUp = [&] {
    std::vector<bool> done;
    for (const std::string& hex : arrival)
      done.push_back(core.table.flights[static_cast<std::size_t>(core.table.FindFlight(hex))].dbid > 0);
    return done;
  };

  feed.Tick();
  const auto firstTick = lookedUp();
  const auto skipped = std::count(firstTick.begin(), firstTick.end(), false);
  ASSERT_GE(skipped, kAircraft / 2) << "the first tick had time for most look-ups";
  int ticks = 1;
  for (auto done = firstTick; std::count(done.begin(), done.end(), false) > 0 && ticks < kAircraft; ++ticks) {
    feed.Tick();
    done = lookedUp();
    EXPECT_TRUE(std::is_partitioned(done.begin(), done.end(), [](bool d) { return d; })) << "oldest first";
  }
  EXPECT_LE(ticks, 2 + 2 * kAircraft / (kAircraft - skipped)) << "as many look-ups a tick as the first had";
  for (int k = 0; k < kAircraft; ++k) {
    SCOPED_TRACE(arrival[static_cast<std::size_t>(k)]);
    const Tflight& f =
        core.table.flights[static_cast<std::size_t>(core.table.FindFlight(arrival[static_cast<std::size_t>(k)]))];
    EXPECT_EQ(f.dbid, k * 61 + 1);
    EXPECT_EQ(f.registration, "D" + std::to_string(k * 61));
    EXPECT_EQ(f.flightid, "&D" + std::to_string(k * 61));
  }
  EXPECT_FALSE(db.setAside());
  EXPECT_TRUE(notices.empty());
}

// Each statement has its whole time: several look-ups of one session, each
// taking more than half of it, all answer.
TEST_F(AircraftDbBoundsTest, EveryLookUpHasTheWholeStatementTime) {
  constexpr int kRows = 5000;
  Fixture();
  AddAircraft(kRows);
  Open();
  const std::uint64_t reads = ReadsOfOneLookup(Address(0));
  const std::uint64_t msPerRead = std::max<std::uint64_t>(1, AircraftDb::kStatementTimeMs * 6 / 10 / reads);
  ASSERT_LT(reads * msPerRead, AircraftDb::kStatementTimeMs);
  ASSERT_GT(2 * reads * msPerRead, AircraftDb::kStatementTimeMs);
  clock.setMsPerRead(msPerRead);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    TSQLAircraft row;
    EXPECT_TRUE(db.LookupAircraft(Address(k), row));
    EXPECT_EQ(row.column(6), Registration(k));
    db.FeedTickStarted();
    EXPECT_TRUE(Lookup(Address(kRows - 1 - k)).result);
  }
  EXPECT_FALSE(db.setAside());
  EXPECT_TRUE(log.empty()) << log.front();
}

// An INSERT whose triggers or defaults would add megabytes adds at most its
// allowance; the file's look-ups go on. A trigger that keeps the file's own
// columns runs as before.
TEST_F(AircraftDbBoundsTest, AnInsertAddsAtMostItsAllowanceToTheFile) {
  struct Case {
    const char* name;
    Variant variant;
    bool wantAdded;
  };
  const Case cases[] = {
      {"trigger writing 20 values of 1 MB", Variant::megabyteTrigger, false},
      {"trigger writing 200 rows of 4 KB", Variant::manyRowsTrigger, false},
      // The engine leaves a default it may not build empty.
      {"ten defaults of 100 KB", Variant::largeDefaults, true},
      {"trigger keeping a column of the row", Variant::maintainingTrigger, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture(c.variant).addRow({{"modes", "3C6444"}, {"registration", "D-ABCD"}});
    Open();
    saveSql = true;
    const std::uintmax_t before = FileBytes();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Lookup(Address(k)).result, c.wantAdded) << k;
    EXPECT_LE(FileBytes(), before + 3 * AircraftDb::kInsertGrowthBytes);
    EXPECT_EQ(fixture->rowCount(), c.wantAdded ? 4 : 1);
    EXPECT_EQ(Lookup("3C6444").ident.registration, "DABCD") << "the look-ups go on";
    EXPECT_FALSE(db.setAside());
    EXPECT_TRUE(notices.empty());
    const auto failedInserts = std::count_if(log.begin(), log.end(), [](const std::string& m) {
      return m.rfind("005 Error on INSERT: ", 0) == 0;
    });
    EXPECT_EQ(failedInserts, c.wantAdded ? 0 : 3);
  }
  const auto rows = fixture->rowsWhere("modes", Address(2));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("UserString1"), "added " + Address(2));
}

// A file may ask in its header for a page cache of any size, which the
// engine takes when it reads the schema: each page a look-up reads would
// then stay in memory. The connection keeps the engine's default instead.
TEST_F(AircraftDbBoundsTest, ACacheSizeAskedForByTheFileDoesNotKeepItsPages) {
  Fixture();
  AddAircraft(2000, 8 * 1024);  // about 16 MB of pages before `modes`
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(fixture->path().c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "PRAGMA default_cache_size = 1000000", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  Open();

  const sqlite3_int64 before = sqlite3_memory_used();
  db.FeedTickStarted();
  EXPECT_FALSE(Lookup(Address(-1)).result) << "not in the table: every row is read";
  ASSERT_FALSE(db.setAside());
  EXPECT_LT(sqlite3_memory_used() - before, 6 << 20);
}

}  // namespace
