#include "traffic/core/feed_tick.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>

#include "../feed_lines.h"

using namespace torvask;

namespace {

// Answers each GET with the next canned reply (the last one repeats).
struct FakeHttp : HttpClient {
  HttpResponse get(const HttpRequest& request) override {
    // Recorded before anything is answered, so requests counts every poll. With no replies queued
    // the caller gets a default response.
    requests.push_back(request);
    if (replies.empty()) return {};
    HttpResponse r = replies.front();
    if (replies.size() > 1) replies.pop_front();
    return r;
  }
  static HttpResponse Ok(std::string body) { return {true, 200, std::move(body), {}}; }
  // An HTTP error still counts as a completed exchange, with the first member true. A time-out has
  // false there and status 0.
  static HttpResponse Status(int status) { return {true, status, "Not Found", {}}; }
  static HttpResponse TimedOut() { return {false, 0, {}, "Operation timed out"}; }

  std::deque<HttpResponse> replies;
  std::vector<HttpRequest> requests;
};

struct CountingRadar : NoRadarWindows {
  bool windowVisible(int tag) const override { return tag == 2; }
  void drawScene(int tag, const FlightTable&) override { draws.push_back(tag); }
  void setDataLed(bool on) override { led = on; }
  // Only counts; no timer runs, so a test has to call LedTimerFired itself.
  void armLedTimer() override { ++ledTimers; }
  std::vector<int> draws;
  bool led = false;
  int ledTimers = 0;
};

// Records the feed's calls in order: "tick" at a tick's start, the address
// of each look-up.
struct RecordingDatabase : AircraftDatabase {
  bool sqlActive() const override { return true; }
  bool LookupOrCreateAircraft(const std::string& hex, const std::string&, const std::string&,
                              TAircraftIdent&, bool&) override {
    calls.push_back(hex);
    return false;
  }
  void FeedTickStarted() override { calls.push_back("tick"); }
  std::vector<std::string> calls;
};

// A slow database: each tick has time for `perTick` look-ups and skips the
// rest. Addresses in `rows` have a row; others have none.
struct SlowDatabase : AircraftDatabase {
  bool sqlActive() const override { return true; }
  bool LookupOrCreateAircraft(const std::string& hex, const std::string&, const std::string&,
                              TAircraftIdent& ident, bool&) override {
    // Set on every call, because false is returned both for "no row" and for "no time left", and
    // lastLookupSkipped is what tells the two apart.
    skipped = left == 0;
    if (skipped) return false;
    --left;
    calls.push_back(hex);
    const auto row = rows.find(hex);
    if (row == rows.end()) return false;
    // The id is 100 plus the number of calls recorded so far, this one included. The first look-up
    // after calls was cleared therefore gets 101.
    ident = {true, 100 + static_cast<std::int64_t>(calls.size()), row->second, "B738"};
    return true;
  }
  bool lastLookupSkipped() const override { return skipped; }
  // Refills the budget. It starts at 0, so without this call every look-up would be skipped.
  void FeedTickStarted() override { left = perTick; }
  int perTick = 2, left = 0;
  bool skipped = false;
  std::map<std::string, std::string> rows;
  std::vector<std::string> calls;
};

struct ThrowingLists : FlightLists {
  void UpdateFlightLists(FlightTable&, TDateTime, TDateTime, TDateTime) override {
    throw std::runtime_error("list failed");
  }
};

class FeedTest : public ::testing::Test {
 protected:
  FeedTest() {
    TrafficHooks hooks;
    hooks.radar = &radar;
    core.SetHooks(hooks);
  }
  int Retry(int n = 0) const { return feed.state().serverretry[static_cast<std::size_t>(n)]; }
  int Stored() const {
    int n = 0;
    for (const auto& f : core.table.flights) n += f.released ? 0 : 1;
    return n;
  }
  // Each tick runs two seconds after the last.
  TickReport Tick() {
    // The clock moves first, so the first tick already runs two seconds after the start time.
    clock.advanceMs(kFeedIntervalMs);
    return feed.Tick();
  }

  // The clock, HTTP client and radar are declared before the core and feed that use them, so they
  // are built earlier and destroyed later.
  FakeClock clock{UtcTimePoint(2026, 12, 16, 10)};
  FakeHttp http;
  CountingRadar radar;
  TrafficCore core{clock, std::filesystem::temp_directory_path() / "feed-test-no-such-folder"};
  Feed feed{core, http};
};

TEST_F(FeedTest, RequestUrlAndLimits) {
  http.replies = {FakeHttp::Ok("NODATA")};
  Tick();
  ASSERT_EQ(http.requests.size(), 1u);
  const auto& r = http.requests[0];
  EXPECT_EQ(r.url, "http://127.0.0.1:31008/qbhoj0");
  EXPECT_GT(r.connectTimeoutMs, 0);
  // Both time-outs together must stay below two intervals, here 4 s, which bounds how long one
  // dead server can hold up the feed.
  EXPECT_LT(r.connectTimeoutMs + r.readTimeoutMs, 2 * kFeedIntervalMs);
  EXPECT_GT(r.maxBodyBytes, 0u);
  EXPECT_EQ(Retry(0), kRetrySearching);
  EXPECT_EQ(Retry(1), kRetrySearching);  // disabled servers are not polled
}

TEST_F(FeedTest, RepliesAndTheirServerStates) {
  const std::string a = FeedLine("AAAAAA").str(), b = FeedLine("BBBBBB").str();
  struct Case {
    const char* name;
    HttpResponse reply;
    int retry;
    int stored;
  };
  // A reply without aircraft leaves the server searching, while a refusal, an HTTP error or a
  // time-out makes it wait. Lines too short to store still count as connected.
  const Case cases[] = {
      {"NODATA", FakeHttp::Ok("NODATA"), kRetrySearching, 0},
      {"NODATA with CRLF", FakeHttp::Ok("NODATA\r\n"), kRetrySearching, 0},
      {"NODATA with LF", FakeHttp::Ok("NODATA\n"), kRetrySearching, 0},
      {"empty", FakeHttp::Ok(""), kRetrySearching, 0},
      {"refusal page", FakeHttp::Ok("Good bye\r\n" + a + "\r\n"), kRetryWait, 0},
      {"HTTP error", FakeHttp::Status(404), kRetryWait, 0},
      {"time-out", FakeHttp::TimedOut(), kRetryWait, 0},
      {"LF lines", FakeHttp::Ok(a + "\n" + b + "\n"), kRetryConnected, 2},
      {"CRLF lines", FakeHttp::Ok(a + "\r\n" + b + "\r\n"), kRetryConnected, 2},
      {"short line ends the read", FakeHttp::Ok(a + "\n" + FeedLine("CCCCCC", 60).str() + "\n" + b),
       kRetryConnected, 1},
      {"53-field lines", FakeHttp::Ok(FeedLine("CCCCCC", 53).str() + "\r\n"), kRetryConnected, 0},
  };
  for (const auto& c : cases) {
    FakeClock caseClock{UtcTimePoint(2026, 12, 16, 10)};
    // Each case gets its own core and feed, since a server state or aircraft from the case before
    // would change the result.
    TrafficCore caseCore{caseClock, std::filesystem::temp_directory_path() / "feed-test-no-such-folder"};
    FakeHttp caseHttp;
    caseHttp.replies = {c.reply};
    Feed caseFeed{caseCore, caseHttp};
    // A failing server is no fault of the tick; it shows only in the retry state.
    EXPECT_TRUE(caseFeed.Tick().ok()) << c.name;
    EXPECT_EQ(caseFeed.state().serverretry[0], c.retry) << c.name;
    int stored = 0;
    for (const auto& f : caseCore.table.flights) stored += f.released ? 0 : 1;
    EXPECT_EQ(stored, c.stored) << c.name;
  }
}

// The look-ups of one tick share one time budget, which each tick starts anew.
TEST_F(FeedTest, EachTickStartsTheDatabaseTickBeforeItsLookUps) {
  RecordingDatabase database;
  TrafficHooks hooks;
  hooks.radar = &radar;
  hooks.database = &database;
  core.SetHooks(hooks);
  http.replies = {FakeHttp::Ok(FeedLine("AAAAAA").str() + "\n" + FeedLine("BBBBBB").str()),
                  FakeHttp::Ok(FeedLine("AAAAAA").str() + "\n" + FeedLine("CCCCCC").str())};
  Tick();
  Tick();
  // AAAAAA is missing from the second tick because it is already in the table and its look-up was
  // done.
  EXPECT_EQ(database.calls, (std::vector<std::string>{"tick", "AAAAAA", "BBBBBB", "tick", "CCCCCC"}));
}

// Look-ups a tick had no time for are made in the next ticks, before the
// new aircraft of those ticks and oldest first, until each is done; an
// aircraft gone meanwhile is not looked up. A row found late shows as one
// found at once.
TEST_F(FeedTest, SkippedLookUpsAreMadeInTheNextTicksOldestFirst) {
  SlowDatabase database;
  database.rows = {{"CCCCCC", "D-ABCD"}, {"EEEEEE", "D-EFGH"}};
  TrafficHooks hooks;
  hooks.radar = &radar;
  hooks.database = &database;
  // The hooks are passed as one struct, so the radar is given again along with the database.
  core.SetHooks(hooks);
  auto reply = [](std::initializer_list<const char*> hexes) {
    std::string body;
    for (const char* hex : hexes) body += FeedLine(hex).str() + "\n";
    return FakeHttp::Ok(body);
  };
  // Finds the slot anew on each use. The address must be in the table, as the index is used
  // unchecked.
  const auto at = [&](const char* hex) -> const Tflight& {
    return core.table.flights[static_cast<std::size_t>(core.table.FindFlight(hex))];
  };
  // The second reply repeats for all later ticks. It brings in FFFFFF and leaves out GGGGGG, which
  // would otherwise return as a new aircraft.
  http.replies = {reply({"AAAAAA", "BBBBBB", "CCCCCC", "DDDDDD", "EEEEEE", "GGGGGG"}),
                  reply({"AAAAAA", "BBBBBB", "CCCCCC", "DDDDDD", "EEEEEE", "FFFFFF"})};
  Tick();
  EXPECT_EQ(database.calls, (std::vector<std::string>{"AAAAAA", "BBBBBB"}));
  EXPECT_EQ(at("CCCCCC").dbid, -1) << "skipped: no row yet";
  EXPECT_EQ(at("CCCCCC").flightid, "~CCCCCC");
  core.table.ClearFlight(core.table.FindFlight("GGGGGG"));  // gone before its look-up

  // Two look-ups fit in a tick. The first tick did AAAAAA and BBBBBB, so CCCCCC and DDDDDD come
  // next. FFFFFF, new in that same tick, has to queue behind EEEEEE. DDDDDD has no row but counts
  // as done and is not asked again.
  const std::vector<std::vector<std::string>> callsOfTick = {
      {"CCCCCC", "DDDDDD"}, {"EEEEEE", "FFFFFF"}, {}, {}};
  for (const auto& calls : callsOfTick) {
    database.calls.clear();
    Tick();
    EXPECT_EQ(database.calls, calls);
  }
  const Tflight& found = at("CCCCCC");
  // CCCCCC was the first call after the list was cleared, hence 100 + 1.
  EXPECT_EQ(found.dbid, 101);
  EXPECT_EQ(found.registration, "D-ABCD");
  EXPECT_EQ(found.actype, "B738");
  EXPECT_FALSE(found.regiscountry);
  EXPECT_EQ(found.flightid, "&D-ABCD");
  EXPECT_EQ(found.label, "&D-ABCD");
  EXPECT_EQ(at("DDDDDD").dbid, -1) << "no row";
  EXPECT_EQ(at("EEEEEE").registration, "D-EFGH");
}

TEST_F(FeedTest, FailedServerIsSkippedForFiveTicks) {
  http.replies = {FakeHttp::TimedOut(), FakeHttp::Ok(FeedLine().str())};
  Tick();
  EXPECT_EQ(Retry(), kRetryWait);
  // The wait shrinks by 2 with each tick. The tick that reaches 0 still sends nothing; the poll
  // comes one tick later.
  for (int wait : {8, 6, 4, 2, 0}) {
    Tick();
    EXPECT_EQ(Retry(), wait);
  }
  EXPECT_EQ(http.requests.size(), 1u);
  Tick();
  EXPECT_EQ(http.requests.size(), 2u);
  EXPECT_EQ(Retry(), kRetryConnected);
}

TEST_F(FeedTest, ConnectedServerStaysConnectedOnNoData) {
  // NODATA gives the searching state only to a server that was not connected yet.
  http.replies = {FakeHttp::Ok(FeedLine().str()), FakeHttp::Ok("NODATA")};
  Tick();
  Tick();
  EXPECT_EQ(Retry(), kRetryConnected);
}

TEST_F(FeedTest, ThreeServersInOrder) {
  // The first server is enabled by default and the second is not, so switching on the third makes
  // two requests per tick. Both get the one canned reply.
  auto servers = DefaultFeedServers();
  servers[2].enabled = true;
  servers[2].host = "127.0.0.1";
  servers[2].port = "31009";
  servers[2].page = "other";
  feed.setServers(servers);
  http.replies = {FakeHttp::Ok(FeedLine().str())};
  Tick();
  ASSERT_EQ(http.requests.size(), 2u);
  EXPECT_EQ(http.requests[1].url, "http://127.0.0.1:31009/other");
  EXPECT_EQ(Retry(2), kRetryConnected);
}

TEST_F(FeedTest, LedsDrawingAndTimes) {
  http.replies = {FakeHttp::Ok("NODATA"), FakeHttp::Ok(FeedLine().str())};
  Tick();
  EXPECT_TRUE(radar.led);
  EXPECT_EQ(radar.ledTimers, 0);  // no data: the LEDs stay lit
  Tick();
  EXPECT_EQ(radar.ledTimers, 1);
  feed.LedTimerFired();
  EXPECT_FALSE(radar.led);
  // One draw per tick, also for the tick without data.
  EXPECT_EQ(radar.draws, (std::vector<int>{2, 2}));  // only the visible window draws
  EXPECT_EQ(feed.state().intervalMs, kFeedIntervalMs);
}

TEST_F(FeedTest, AircraftAgeAcrossTicks) {
  http.replies = {FakeHttp::Ok(FeedLine().position("50", "8").str()), FakeHttp::Ok("NODATA")};
  Tick();
  const int i = core.table.FindFlight("4CA123");
  ASSERT_GE(i, 0);
  // A reference into the table, which relies on the aircraft keeping its slot through all later
  // ticks.
  const auto& f = core.table.flights[static_cast<std::size_t>(i)];
  EXPECT_EQ(f.active, 1);
  for (int k = 0; k < 3; ++k) Tick();
  EXPECT_EQ(f.active, 1);  // 6 s: still current
  Tick();
  EXPECT_EQ(f.active, 0);  // 8 s without update
  EXPECT_FALSE(f.dropped);
  // Four ticks have passed since the update, so twelve more make 16 x 2 s = 32 s.
  for (int k = 0; k < 12; ++k) Tick();
  EXPECT_TRUE(f.dropped);  // 32 s
}

TEST_F(FeedTest, AircraftWithoutPositionAgeThreeTimesSlower) {
  http.replies = {FakeHttp::Ok(FeedLine().str()), FakeHttp::Ok("NODATA")};
  Tick();
  const auto& f = core.table.flights[0];
  // After the same 32 s an aircraft with a position would be dropped already. Thirty more ticks
  // make 46 x 2 s = 92 s.
  for (int k = 0; k < 16; ++k) Tick();  // 32 s
  EXPECT_FALSE(f.dropped);
  for (int k = 0; k < 30; ++k) Tick();  // 92 s
  EXPECT_TRUE(f.dropped);
}

// A step that fails is reported and the steps after it still run: the
// visible window 2 draws after the list pass failed.
TEST_F(FeedTest, FailureAfterThePollsIsReportedNotThrown) {
  ThrowingLists lists;
  TrafficHooks hooks;
  hooks.radar = &radar;
  hooks.lists = &lists;
  core.SetHooks(hooks);
  http.replies = {FakeHttp::Ok(FeedLine().str())};
  const TickReport r = Tick();
  EXPECT_FALSE(r.ok());
  // Exactly one fault: the exception is caught at its own step and named after it, and the
  // connected state set by the earlier poll remains.
  ASSERT_EQ(r.faults.size(), 1u);
  EXPECT_EQ(r.faults[0].step, "flight lists");
  EXPECT_EQ(r.faults[0].message, "list failed");
  EXPECT_EQ(Retry(), kRetryConnected);
  EXPECT_EQ(radar.draws, std::vector<int>{2});
}

}  // namespace
