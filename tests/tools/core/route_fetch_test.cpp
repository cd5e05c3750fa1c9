// The route auto-fetch over a table of a few aircraft, with a fake look-up
// that can also let the feed drop or replace the aircraft while its
// messages run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/temp_folder.h"
#include "tools/core/route_fetch.h"

using namespace torvask;

namespace {

struct LogLine {
  bool success;
  std::string label, message;
  friend bool operator==(const LogLine&, const LogLine&) = default;
};

// The RouteFetch under test holds pointers to the table, routes and busy flag of this fixture, so
// a test can change an aircraft between ticks, or during one, and see the effect at once.
class RouteFetchTest : public ::testing::Test {
 protected:
  RouteFetchTest() : routes(MakeTempFolder("route-fetch"), clock) {}

  // Puts an aircraft into slot i that passes every candidate check. A slot keeps its routefetched
  // mark and its route if it is filled a second time.
  Tflight& Live(int i, const std::string& hex, const std::string& label) {
    Tflight& f = table.flights[std::size_t(i)];
    f.dropped = false;
    f.nopos = false;
    f.hex = hex;
    f.label = label;
    f.callsign = label;
    return f;
  }

  // The look-up returns whatever answer holds at that moment, so a test sets it before calling
  // Tick.
  RouteFetch Make() {
    RouteFetchEnv env;
    env.table = &table;
    env.routes = &routes;
    env.lookup = [this](const std::string& id) {
      asked.push_back(id);
      // Copied in the middle of the look-up, because busy is back to false by the time Tick
      // returns.
      busyDuringLookup = busy;
      return answer;
    };
    env.processMessages = [this] {
      // Empty unless a test sets it, and calling an empty std::function would throw.
      if (duringMessages) duringMessages();
    };
    env.log = [this](bool ok, const std::string& label, const std::string& message) {
      log.push_back({ok, label, message});
    };
    env.lookupBusy = &busy;
    return RouteFetch(env);
  }

  // Must stay declared before routes, which takes it in the constructor: members are initialised
  // in the order of their declaration.
  FakeClock clock;
  FlightTable table;
  RouteBook routes;
  FlightStatusAnswer answer;
  std::function<void()> duringMessages;
  std::vector<std::string> asked;
  std::vector<LogLine> log;
  bool busy = false;
  bool busyDuringLookup = false;
};

TEST_F(RouteFetchTest, CandidatesSkipWhatCannotOrNeedNotBeFetched) {
  struct Case {
    const char* name;
    void (*change)(Tflight&);
    bool chosen;
  };
  const Case cases[] = {
      {"plain", [](Tflight&) {}, true},
      {"dropped", [](Tflight& f) { f.dropped = true; }, false},
      {"AIS", [](Tflight& f) { f.isais = true; }, false},
      {"no position", [](Tflight& f) { f.nopos = true; }, false},
      {"tried before", [](Tflight& f) { f.routefetched = true; }, false},
      {"route of 4", [](Tflight& f) { f.route = "HAM-"; }, true},
      {"route of 5", [](Tflight& f) { f.route = "HAM-M"; }, false},
      {"empty label", [](Tflight& f) { f.label = ""; }, false},
      {"blank label", [](Tflight& f) { f.label = "   "; }, false},
      {"label with &", [](Tflight& f) { f.label = "DLH&1"; }, false},
  };
  for (const Case& c : cases) {
    // A new table for every row, so no change carries over. Slot 5 is the only possible candidate,
    // and -1 starts the search at the first slot.
    FlightTable t;
    Tflight& f = t.flights[5];
    f.dropped = false;
    f.nopos = false;
    f.hex = "3C0001";
    f.label = "DLH123";
    c.change(f);
    EXPECT_EQ(NextRouteCandidate(t, -1), c.chosen ? 5 : -1) << c.name;
  }
}

// The third tick finds nobody after slot 7, so it sets the position back to -1 and asks for the
// long pause. The fourth starts from the first slot again, but both aircraft are already marked as
// tried.
TEST_F(RouteFetchTest, TwoAircraftAreTriedOnceEachThenARoundPause) {
  Live(3, "3C0001", "DLH123");
  Live(7, "3C0002", "BAW45 ");
  RouteFetch fetch = Make();
  EXPECT_EQ(fetch.Tick(), kRouteFetchNextMs);
  EXPECT_EQ(fetch.lastRouteFlight(), 3);
  EXPECT_EQ(fetch.Tick(), kRouteFetchNextMs);
  EXPECT_EQ(fetch.lastRouteFlight(), 7);
  EXPECT_EQ(fetch.Tick(), kRouteFetchPauseMs);
  EXPECT_EQ(fetch.lastRouteFlight(), -1);
  EXPECT_EQ(fetch.Tick(), kRouteFetchPauseMs) << "neither is tried again";
  // The label "BAW45 " loses its trailing blank before the look-up, and the log shows it without
  // the blank too.
  EXPECT_EQ(asked, (std::vector<std::string>{"DLH123", "BAW45"}));
  EXPECT_EQ(log, (std::vector<LogLine>{{false, "DLH123", ""}, {false, "BAW45", ""}}));
  EXPECT_TRUE(table.flights[3].routefetched);
  EXPECT_TRUE(table.flights[7].routefetched);
  EXPECT_TRUE(busyDuringLookup);
  EXPECT_FALSE(busy);
}

TEST_F(RouteFetchTest, NilAndRouteAnswers) {
  Live(1, "3C0001", "DLH123");
  RouteFetch fetch = Make();
  answer = {"NIL", "not known"};
  // NIL marks the aircraft as tried and leaves its route empty, but asks for the long pause,
  // whereas the empty answer in the test above went on to the next aircraft without one.
  EXPECT_EQ(fetch.Tick(), kRouteFetchPauseMs);
  EXPECT_TRUE(table.flights[1].routefetched);
  EXPECT_EQ(table.flights[1].route, "");
  EXPECT_EQ(log.back(), (LogLine{false, "DLH123", "not known"}));

  Live(2, "3C0002", "DLH456");
  answer = {"EDDF-EDDH-KJFK-LONGER-THAN-THIRTY-TWO", ""};
  EXPECT_EQ(fetch.Tick(), kRouteFetchNextMs);
  // A route is cut to 32 characters.
  EXPECT_EQ(table.flights[2].route, "EDDF-EDDH-KJFK-LONGER-THAN-THIRT");
  EXPECT_EQ(log.back(), (LogLine{true, "DLH456", ""}));
  EXPECT_FALSE(busy);
}

// The look-up lets messages run, so the slot may belong to another aircraft when the answer
// arrives. The answer for DLH123 must not become the route of SWR1, nor mark it as tried, nor be
// logged.
TEST_F(RouteFetchTest, AnAircraftGoneWhileMessagesRanIsLeftAlone) {
  Live(4, "3C0001", "DLH123");
  RouteFetch fetch = Make();
  answer = {"EDDF-EDDH", ""};
  duringMessages = [this] {
    // The feed drops the aircraft and gives its slot to another one.
    Tflight& f = table.flights[4];
    f.hex = "4B0001";
    f.label = "SWR1";
  };
  EXPECT_EQ(fetch.Tick(), kRouteFetchNextMs);
  EXPECT_EQ(table.flights[4].route, "");
  EXPECT_FALSE(table.flights[4].routefetched);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(busy);

  // Slot 4 was passed in the first tick, so the search goes on behind it and finds slot 5.
  // Dropping slot 4 meanwhile does not disturb that.
  duringMessages = [this] { table.flights[4].dropped = true; };
  Live(5, "3C0005", "DLH5");
  EXPECT_EQ(fetch.Tick(), kRouteFetchNextMs) << "the next one after the replaced slot";
  EXPECT_EQ(asked.back(), "DLH5");
}

}  // namespace
