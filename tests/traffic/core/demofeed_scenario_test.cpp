// The demo feed: its traffic scenario, its lines as the display reads them,
// its command line and server, and the tests' fake decoder server driving the
// display's feed over real HTTP on 127.0.0.1.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "demofeed/feed_line.h"
#include "demofeed/feed_server.h"
#include "demofeed/options.h"
#include "demofeed/scenario.h"
#include "fixtures/fake_decoder_server.h"
#include "platform/http_client.h"
#include "platform/text_helpers.h"
#include "traffic/core/feed_parser.h"
#include "traffic/core/feed_tick.h"

using namespace torvask;

namespace {

using demofeed::AircraftState;
using demofeed::FlightKind;
using demofeed::Scenario;
using demofeed::ScenarioOptions;

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Splits at LF only, so a CR would stay in the last field. A body without LF, such as "NODATA",
// would fail the check below and is compared directly instead.
std::vector<std::string> BodyLines(const std::string& body) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = body.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(body.substr(start, end - start));
  }
  EXPECT_EQ(start, body.size()) << "the last line ends with LF";
  return lines;
}

// Distance (NM) and bearing (degrees) on the flat map around a centre.
struct Offset {
  double nm, bearingDeg;
};
// One degree of latitude is 60 NM, and a degree of longitude shrinks with the cosine of the
// centre's latitude, to about 35.6 NM at 53.6 degrees. Passing east before north to atan2 gives a
// bearing clockwise from north, and due west turns from -90 into 270.
Offset Between(double lat1, double lon1, double lat2, double lon2, double centreLat) {
  const double north = (lat2 - lat1) * 60.0;
  const double east = (lon2 - lon1) * 60.0 * std::cos(centreLat * kDegToRad);
  double bearing = std::atan2(east, north) / kDegToRad;
  if (bearing < 0) bearing += 360.0;
  return {std::hypot(north, east), bearing};
}

// Empty text passes, so fields that must be filled also have their length checked.
bool AllOf(const std::string& text, const char* allowed) {
  return text.find_first_not_of(allowed) == std::string::npos;
}

// Times run from the very start to several hours in, and the last is not a whole second, so the
// traffic must hold up between round steps too.
const std::int64_t kTimes[] = {0, 10 * 60 * 1000, 3600 * 1000, 5 * 3600 * 1000 + 123};

TEST(DemoScenario, LinesHaveTheDecoderServersShape) {
  const Scenario scenario;
  ASSERT_GE(scenario.size(), 30);
  ASSERT_LE(scenario.size(), 60);
  for (std::int64_t t : kTimes) {
    const auto lines = BodyLines(scenario.replyBody(t));
    ASSERT_EQ(static_cast<int>(lines.size()), scenario.size());
    std::set<std::string> hexes;
    for (const std::string& line : lines) {
      const auto f = demofeed::SplitFeedLine(line);
      // This one must stop the test, because the checks below index up to field 83.
      ASSERT_EQ(f.size(), 84u) << line;
      EXPECT_EQ(f[0].size(), 6u) << line;
      EXPECT_TRUE(AllOf(f[0], "0123456789ABCDEF")) << line;
      EXPECT_TRUE(hexes.insert(f[0]).second) << "duplicate address " << f[0];
      EXPECT_LE(f[2].size(), 8u) << line;
      EXPECT_TRUE(AllOf(f[2], "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) << line;
      EXPECT_EQ(f[7].size(), 4u) << line;
      EXPECT_TRUE(AllOf(f[7], "01234567")) << line;
      // Fields 8 and 9 must be filled together or left empty together; half a pair is an error.
      EXPECT_EQ(f[8].empty(), f[9].empty()) << line;
      EXPECT_EQ(line.find(','), std::string::npos) << "decimal point only: " << line;
      EXPECT_GT(std::stoi(f[82]), 50) << line;
      EXPECT_EQ(f[83], "DEMO");
    }
  }
  ScenarioOptions empty;
  empty.aircraftCount = 0;
  EXPECT_EQ(Scenario(empty).replyBody(0), "NODATA");
}

TEST(DemoScenario, SeedDecidesTheTrafficAndTimeMovesIt) {
  const Scenario a, b;
  ScenarioOptions other;
  other.seed = 2;
  // Two separately built scenarios must give identical bytes: the reply depends only on the
  // options and the elapsed time, not on earlier calls.
  EXPECT_EQ(a.replyBody(5000), b.replyBody(5000));
  EXPECT_NE(a.replyBody(5000), Scenario(other).replyBody(5000));
  EXPECT_NE(a.replyBody(5000), a.replyBody(7000));
}

TEST(DemoScenario, EveryKindIsFlyingAtAnyTime) {
  const Scenario scenario;
  for (std::int64_t t : kTimes) {
    int climbing = 0, descending = 0, cruising = 0, low = 0, noPosition = 0;
    for (const AircraftState& a : scenario.stateAt(t)) {
      if (!a.hasPosition) {
        ++noPosition;
        continue;
      }
      // Each comparison adds 0 or 1. The groups may overlap, since a slow aircraft below 5000 ft
      // can also be climbing or descending.
      climbing += a.vrateFpm > 0;
      descending += a.vrateFpm < 0;
      cruising += a.vrateFpm == 0 && a.altitudeFt >= 25000;
      low += a.altitudeFt < 5000 && a.gspeedKt < 150;
      EXPECT_GE(a.altitudeFt, 0);
      EXPECT_LE(a.altitudeFt, 45000);
      EXPECT_LE(std::abs(a.vrateFpm), 4000);
      EXPECT_GE(a.gspeedKt, 60);
      EXPECT_LE(a.gspeedKt, 600);
    }
    EXPECT_GE(climbing, 3) << t;
    EXPECT_GE(descending, 3) << t;
    EXPECT_GE(cruising, 3) << t;
    EXPECT_GE(low, 1) << t;
    EXPECT_GE(noPosition, 3) << t;
  }
}

TEST(DemoScenario, AircraftFlyTheirTrackAndSpeedInsideTheArea) {
  // The second centre lies south of the equator, so mistakes in the sign of the latitude or in its
  // cosine show up.
  for (const auto& [lat, lon] : {std::pair{53.6, 10.0}, std::pair{-33.95, 151.18}}) {
    ScenarioOptions options;
    options.centreLat = lat;
    options.centreLon = lon;
    const Scenario scenario(options);
    for (std::int64_t t : kTimes) {
      const auto before = scenario.stateAt(t), after = scenario.stateAt(t + 10000);
      int restarted = 0;
      for (std::size_t i = 0; i < before.size(); ++i) {
        // Aircraft are paired by index, which relies on stateAt keeping the same order at every
        // time.
        const AircraftState &p = before[i], &q = after[i];
        if (!p.hasPosition) continue;
        EXPECT_LE(Between(lat, lon, p.lat, p.lon, lat).nm, options.radiusNm + 0.5) << p.hex;
        const Offset moved = Between(p.lat, p.lon, q.lat, q.lon, lat);
        // Knots are NM per hour, so 360 kt should cover 1 NM in these ten seconds.
        const double expected = p.gspeedKt * 10.0 / 3600.0;
        if (moved.nm > 2 * expected) {  // reached the end of its path and started over
          ++restarted;
          continue;
        }
        EXPECT_NEAR(moved.nm, expected, 0.01 * expected) << p.hex;
        // The remainder folds the difference around north: 359.8 against 0.1 gives -0.3 and not
        // 359.7.
        EXPECT_NEAR(std::remainder(moved.bearingDeg - p.trackDeg, 360.0), 0.0, 0.5) << p.hex;
      }
      // Restarted aircraft skip the motion checks, so their number is limited. Otherwise traffic
      // that jumps about would pass.
      EXPECT_LE(restarted, 2) << t;
    }
  }
}

// What the display makes of the lines: every aircraft is read, and the
// enhanced data fit together into the scenario's wind.
TEST(DemoScenario, TheDisplaysParserReadsEveryLine) {
  const Scenario scenario;
  const auto states = scenario.stateAt(60000);
  ParseOptions options;
  options.showWinds = true;
  AircraftListReader reader;
  std::vector<Tflight> records;
  ASSERT_TRUE(reader.ReadAircraftList(scenario.replyBody(60000), 45000.5, options,
                                      [&](Tflight& r) { records.push_back(r); }));
  // The loop below indexes both lists together, so unequal sizes have to stop the test here.
  ASSERT_EQ(records.size(), states.size());
  int winds = 0;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const AircraftState& a = states[i];
    const Tflight& r = records[i];
    EXPECT_EQ(r.hex, a.hex);
    EXPECT_EQ(r.callsign, a.callsign);
    EXPECT_EQ(r.nopos, !a.hasPosition) << a.hex;
    if (a.hasPosition) {
      EXPECT_NEAR(StrToFloatDot(r.lattext), a.lat, 1e-5) << a.hex;
    }
    if (a.altitudeFt > 5500) {
      EXPECT_EQ(r.altlabel.substr(0, 1), "F") << a.hex;
    }
    EXPECT_EQ(r.seenlevel > 50, true) << a.hex;
    if (!a.ehs) continue;
    ++winds;
    // The text is three digits of direction, a sign and the speed, as in "260+30". Six characters
    // are needed for the two conversions, because stoi throws on empty text.
    ASSERT_GE(r.windtext.size(), 6u) << a.hex << " heading " << r.heading << " track " << r.tracktext;
    const int from = std::stoi(r.windtext.substr(0, 3));
    const int speed = std::stoi(r.windtext.substr(4));
    // Whole-degree heading and track leave a few knots and degrees of play.
    EXPECT_NEAR(from, 260, 15) << r.windtext;
    EXPECT_NEAR(speed, 30, 8) << r.windtext;
  }
  // Aircraft without a wind are skipped above, so this proves that the wind checks did run.
  EXPECT_GE(winds, 10);
}

TEST(DemoFeedArgs, CommandLines) {
  using Args = std::vector<std::string>;
  const auto parse = [](const Args& args) { return demofeed::ParseDemoFeedArgs(args); };

  const auto defaults = parse({});
  EXPECT_EQ(defaults.error, "");
  EXPECT_EQ(defaults.options.server.host, "127.0.0.1");
  EXPECT_EQ(defaults.options.server.port, 31008);
  EXPECT_EQ(defaults.options.server.page, "/qbhoj0");
  EXPECT_DOUBLE_EQ(defaults.options.scenario.centreLat, 53.6);
  EXPECT_DOUBLE_EQ(defaults.options.scenario.centreLon, 10.0);
  EXPECT_FALSE(defaults.options.help);

  // Both ways of giving a value are covered, "--host ::1" and "--port=0". A value may begin with a
  // minus sign, as the latitude does, and a page without a leading slash gets one.
  const auto given = parse({"--host", "::1", "--port=0", "--page", "table", "--lat", "-33.95", "--lon",
                            "151.18", "--seed", "7", "--count", "30"});
  EXPECT_EQ(given.error, "");
  EXPECT_EQ(given.options.server.host, "::1");
  EXPECT_EQ(given.options.server.port, 0);
  EXPECT_EQ(given.options.server.page, "/table");
  EXPECT_DOUBLE_EQ(given.options.scenario.centreLat, -33.95);
  EXPECT_EQ(given.options.scenario.seed, 7u);
  EXPECT_EQ(given.options.scenario.aircraftCount, 30);
  EXPECT_TRUE(parse({"--help"}).options.help);

  // Covered are numbers out of range, trailing letters, nan, negative counts and seeds, a page
  // that is only a slash, an option without its value, an unknown option and a stray word.
  const Args bad[] = {{"--port", "70000"}, {"--port", "31008x"}, {"--lat", "91"}, {"--lon", "nan"},
                      {"--count", "-1"},   {"--seed", "-3"},     {"--page", "/"}, {"--port"},
                      {"--verbose", "1"},  {"stray"}};
  for (const Args& args : bad) EXPECT_NE(parse(args).error, "") << args[0];
}

class FeedServerTest : public ::testing::Test {
 protected:
  // The server writes the log from its own thread, so a copy is taken under the lock and the
  // caller can read it freely.
  std::vector<std::string> Logged() {
    std::lock_guard lock(logMutex);
    return log;
  }
  static HttpRequest Get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return request;
  }

  const Scenario scenario;
  std::mutex logMutex;
  std::vector<std::string> log;
  CurlHttpClient http;
};

TEST_F(FeedServerTest, ServesThePageAndRefusesOthers) {
  // Port 0 lets the system pick a free port, which server.port() reports after bind(). The time
  // function always returns 4000, so the body can be compared with replyBody(4000).
  demofeed::FeedServer server(scenario, {"127.0.0.1", 0, "qbhoj0"}, [] { return 4000; },
                              [this](const std::string& line) {
                                std::lock_guard lock(logMutex);
                                log.push_back(line);
                              });
  // Binding comes before the thread starts, so a failure ends the test with no thread to join, and
  // the port is known before the first request.
  ASSERT_TRUE(server.bind()) << server.error();
  std::thread thread([&server] { server.run(); });
  const std::string base = "http://127.0.0.1:" + std::to_string(server.port());

  const HttpResponse page = http.get(Get(base + "/qbhoj0"));
  EXPECT_TRUE(page.ok());
  EXPECT_EQ(page.body, scenario.replyBody(4000));
  // The page name is case-sensitive. A refused page still answers with a successful status, so
  // only the body tells it from the real one.
  const HttpResponse other = http.get(Get(base + "/QBHOJ0"));
  EXPECT_TRUE(other.ok());
  EXPECT_EQ(other.body.substr(0, 4), "Good");

  // Joining after stop means no more lines can be added, so both requests are in the log when it
  // is read. The thread also uses server and must end before that goes out of scope.
  server.stop();
  thread.join();
  const auto lines = Logged();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("GET /qbhoj0 200"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].rfind("127.0.0.1:", 0), 0u) << lines[0];
}

TEST_F(FeedServerTest, BindsOnlyNumericAddresses) {
  // Names would need a lookup and are refused, as are an empty host, an address with a trailing
  // blank and the hexadecimal spelling of 127.0.0.1.
  for (const char* host : {"localhost", "example.org", "", "127.0.0.1 ", "0x7f000001"}) {
    demofeed::FeedServer server(scenario, {host, 0, "qbhoj0"}, [] { return 0; });
    EXPECT_FALSE(server.bind()) << host;
    EXPECT_NE(server.error(), "") << host;
    server.run();  // returns at once: nothing bound
  }
}

TEST_F(FeedServerTest, APortInUseIsNotShared) {
  demofeed::FeedServer first(scenario, {"127.0.0.1", 0, "qbhoj0"}, [] { return 0; });
  ASSERT_TRUE(first.bind());
  std::thread thread([&first] { first.run(); });
  // Takes the real port of the first server, which is still bound and running at this point.
  demofeed::FeedServer second(scenario, {"127.0.0.1", first.port(), "qbhoj0"}, [] { return 0; });
  EXPECT_FALSE(second.bind());
  first.stop();
  thread.join();
}

TEST_F(FeedServerTest, StopBeforeRunEndsRunAtOnce) {
  demofeed::FeedServer server(scenario, {"127.0.0.1", 0, "qbhoj0"}, [] { return 0; });
  ASSERT_TRUE(server.bind());
  // The stop request has to be remembered. If it were lost, run() would keep serving in this
  // thread and the test would hang.
  server.stop();
  server.run();
}

// The display's feed polling the fake decoder server over HTTP.
class FakeFeedTest : public ::testing::Test {
 protected:
  // Only the first server entry is pointed at the fake decoder's own port; the rest of the list
  // keeps its defaults.
  FakeFeedTest() {
    auto servers = DefaultFeedServers();
    servers[0].port = std::to_string(decoder.port());
    feed.setServers(servers);
  }
  int Stored() const {
    int n = 0;
    for (const auto& f : core.table.flights) n += f.released ? 0 : 1;
    return n;
  }

  FakeDecoderServer decoder;
  FakeClock clock{UtcTimePoint(2026, 12, 17, 4, 0)};
  // The members are built in this order because core needs clock, and feed needs core and http.
  // The data folder is meant not to exist, so the table starts without saved data.
  TrafficCore core{clock, std::filesystem::temp_directory_path() / "demofeed-test-no-such-folder"};
  CurlHttpClient http;
  Feed feed{core, http};
};

TEST_F(FakeFeedTest, EveryAnswerGivesItsServerState) {
  using Mode = FakeDecoderServer::Mode;
  const int all = decoder.scenario().size();
  struct Case {
    const char* name;
    Mode mode;
    FakeDecoderServer::LineEnd lineEnd;
    int retry;
    int stored;
  };
  const auto lf = FakeDecoderServer::LineEnd::lf, crlf = FakeDecoderServer::LineEnd::crlf;
  // Lines need 84 fields. In the 83-field case the two lines before the short one are still
  // stored, and with 53-field lines the server counts as connected although nothing is stored.
  const Case cases[] = {
      {"scenario LF", Mode::scenario, lf, kRetryConnected, all},
      {"scenario CRLF", Mode::scenario, crlf, kRetryConnected, all},
      {"NODATA", Mode::noData, lf, kRetrySearching, 0},
      {"empty body", Mode::emptyBody, lf, kRetrySearching, 0},
      {"refusal page", Mode::refusal, crlf, kRetryWait, 0},
      {"HTTP error", Mode::httpError, lf, kRetryWait, 0},
      {"third line of 83 fields", Mode::shortLines, crlf, kRetryConnected, 2},
      {"53-field lines", Mode::pellwinLines, lf, kRetryConnected, 0},
      {"stalled", Mode::stalled, lf, kRetryWait, 0},
  };
  for (const Case& c : cases) {
    // Every case gets its own clock, core and feed, so neither a retry state nor stored flights
    // carry over. The decoder and HTTP client are shared.
    FakeClock caseClock{UtcTimePoint(2026, 12, 17, 4, 0)};
    TrafficCore caseCore{caseClock, std::filesystem::temp_directory_path() / "demofeed-test-no-such-folder"};
    Feed caseFeed{caseCore, http};
    caseFeed.setServers(feed.servers());
    decoder.setLineEnd(c.lineEnd);
    decoder.setMode(c.mode);
    // The decoder's counter keeps running across the cases, so only the difference shows that one
    // tick makes exactly one page request.
    const std::size_t before = decoder.pageRequests();
    // A tick succeeds even when the server answers with an error or stalls; such trouble appears
    // only in serverretry.
    EXPECT_TRUE(caseFeed.Tick().ok()) << c.name;
    EXPECT_EQ(decoder.pageRequests() - before, 1u) << c.name;
    EXPECT_EQ(caseFeed.state().serverretry[0], c.retry) << c.name;
    int stored = 0;
    for (const auto& f : caseCore.table.flights) stored += f.released ? 0 : 1;
    EXPECT_EQ(stored, c.stored) << c.name;
  }
}

TEST_F(FakeFeedTest, TrafficMovesFromTickToTick) {
  const AircraftState first = decoder.scenario().stateAt(0)[0];
  // Without a position the latitude comparison below would prove nothing.
  ASSERT_TRUE(first.hasPosition);
  feed.Tick();
  const int i = core.table.FindFlight(first.hex);
  ASSERT_GE(i, 0);
  const float lat0 = core.table.flights[static_cast<std::size_t>(i)].lat;

  clock.advanceMs(kFeedIntervalMs);
  // Two times have to move: the clock belongs to the feed, while the decoder's elapsed time moves
  // its traffic. Without this call the second reply would repeat the first positions.
  decoder.setElapsedMs(kFeedIntervalMs);
  feed.Tick();
  // The aircraft must keep its slot. Together with the count below, this shows that the second
  // tick updated the records instead of adding new ones.
  EXPECT_EQ(core.table.FindFlight(first.hex), i);
  EXPECT_NE(core.table.flights[static_cast<std::size_t>(i)].lat, lat0);
  EXPECT_EQ(Stored(), decoder.scenario().size());
  EXPECT_EQ(feed.state().serverretry[0], kRetryConnected);
}

}  // namespace
