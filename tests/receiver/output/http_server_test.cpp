#include "receiver/output/http_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../raw_inflate.h"

using namespace pellwin;

namespace {

void PutAircraft(TFlight& f, int n) {
  f.valid = true;
  char icao[8];
  std::snprintf(icao, sizeof icao, "%06X", 0x400000 + n);
  f.icao = icao;
  f.callsign = "C" + f.icao.substr(1) + " ";  // tied to the address: a torn entry would show
  f.altitude = 1000 * n;
  f.altlabel = "F" + std::to_string(100 + n % 900);
  f.lat = 50.0 + n / 1000.0;
  f.lon = 8.0;
}

class HttpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 20; ++i) PutAircraft(table[i], i);
    HttpPageValues values;
    values.stationId = "ST";
    server.setValues(values);
    std::string error;
    ASSERT_TRUE(server.open("127.0.0.1", 0, &error)) << error;
    ASSERT_GT(server.port(), 0);
  }

  httplib::Client Client() {
    httplib::Client cli("127.0.0.1", server.port());
    cli.set_decompress(false);
    cli.set_connection_timeout(5);
    cli.set_read_timeout(5);
    return cli;
  }

  std::string Plain(const std::string& path) {
    HttpPageValues v;
    v.stationId = "ST";
    return BuildPage(path, HttpPageNames{}, table, v, clock);
  }

  NullSinks sinks;
  FakeClock clock{UtcTimePoint(2026, 12, 17, 4, 0, 0)};
  FlightTable table{sinks, clock};
  ReceiverHttpServer server{table, clock};
};

TEST_F(HttpServerTest, AnswersEveryPathWith200AndTheExactBytes) {
  auto cli = Client();
  struct Case {
    const char* target;
    const char* path;
    bool deflated;
  };
  const Case cases[] = {
      {"/table1", "/table1", false},        {"/qbhoj0", "/qbhoj0", false},
      {"/table3", "/table3", false},        {"/table1?gzip=1", "/table1", true},
      {"/qbhoj0?gzip=1", "/qbhoj0", true},  {"/table1?gzip=0", "/table1", false},
      {"/table1?gzip=yes", "/table1", false}, {"/TABLE1", "/TABLE1", false},
      {"/nothing?gzip=1", "/nothing", true},
  };
  for (const auto& c : cases) {
    // A client that offers every encoding still gets the bytes of the page.
    auto res = cli.Get(c.target, {{"Accept-Encoding", "gzip, deflate, br"}});
    ASSERT_TRUE(res) << c.target;
    EXPECT_EQ(res->status, 200) << c.target;
    EXPECT_FALSE(res->has_header("Content-Encoding")) << c.target;
    EXPECT_EQ(res->get_header_value("Content-Type"), c.deflated ? "application/gzip" : "text/plain")
        << c.target;
    const std::string body = c.deflated ? Inflate(res->body) : res->body;
    EXPECT_EQ(body, Plain(c.path)) << c.target;
  }
}

TEST_F(HttpServerTest, RefusalAndHostilePath) {
  auto cli = Client();
  auto res = cli.Get("/table1x%0D%0AX-Evil:%201");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_FALSE(res->has_header("X-Evil"));
  EXPECT_NE(res->body.find("You have requested page /table1xX-Evil: 1, which is not recognized.\n"),
            std::string::npos)
      << res->body;

  res = cli.Get("/" + std::string(3000, 'x'));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_NE(res->body.find("page /" + std::string(199, 'x') + ", which"), std::string::npos);
}

TEST_F(HttpServerTest, EmptyTableGivesEmptyPages) {
  {
    std::lock_guard lock(table.mutex());
    for (int i = 0; i < 20; ++i) table[i].valid = false;
  }
  auto cli = Client();
  for (const char* path : {"/table1", "/qbhoj0", "/table3"}) {
    auto res = cli.Get(path, {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "") << path;
    EXPECT_EQ(res->get_header_value("Content-Length"), "0") << path;
  }
}

TEST_F(HttpServerTest, PageNamesAndValuesComeFromTheGuiCopies) {
  server.setPageNames(HttpPageNames{"/a", "/b", "/c", "/d"});
  HttpPageValues values;
  values.stationId = "NEW";
  values.commandLine = "-http";
  server.setValues(values);
  auto cli = Client();
  auto res = cli.Get("/a");
  ASSERT_TRUE(res);
  EXPECT_NE(res->body.find(":NEW\n"), std::string::npos);
  res = cli.Get("/d");
  ASSERT_TRUE(res);
  EXPECT_NE(res->body.find("CMDLINE=-http\n"), std::string::npos);
  res = cli.Get("/table1");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body.rfind("Good day, this is your Pellwin ", 0), 0u);
}

TEST_F(HttpServerTest, ABoundPortIsRefusedAndCloseFreesIt) {
  ReceiverHttpServer second(table, clock);
  std::string error;
  EXPECT_FALSE(second.open("127.0.0.1", server.port(), &error));
  EXPECT_FALSE(error.empty());
  const auto port = server.port();
  server.close();
  EXPECT_FALSE(server.active());
  EXPECT_EQ(server.port(), 0);
  EXPECT_TRUE(second.open("127.0.0.1", port, &error)) << error;
}

TEST_F(HttpServerTest, CloseRightAfterOpenNeverHangs) {
  for (int i = 0; i < 20; ++i) {
    server.close();
    ASSERT_TRUE(server.open("127.0.0.1", 0));
  }
}

// Clients read the pages while the GUI thread keeps rewriting entries under
// the table lock: every line must be whole and consistent.
TEST_F(HttpServerTest, ConcurrentRequestsWhileTheTableChanges) {
  std::atomic<bool> stop{false};
  std::thread gui([&] {
    int round = 0;
    while (!stop.load()) {
      {
        std::lock_guard lock(table.mutex());
        for (int i = 0; i < 200; ++i) {
          if ((i + round) % 3 == 0) {
            table[i].valid = false;
          } else {
            PutAircraft(table[i], i + 1000 * (round % 5));
          }
        }
      }
      ++round;
      // Like the GUI thread, leave the lock free between changes.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  });

  std::atomic<int> pages{0};
  std::atomic<int> bad{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 6; ++c) {
    clients.emplace_back([&, c] {
      auto cli = Client();
      for (int n = 0; n < 25; ++n) {
        const bool deflate = (n + c) % 2 == 0;
        auto res = cli.Get(deflate ? "/table1?gzip=1" : "/table1");
        if (!res || res->status != 200) {
          ++bad;
          continue;
        }
        const std::string body = deflate ? Inflate(res->body) : res->body;
        std::size_t start = 0;
        while (start < body.size()) {
          const auto end = body.find('\n', start);
          const std::string line = body.substr(start, end - start);
          start = end + 1;
          // callsign "C" + icao digits 2..6, field 3 the icao
          const auto f0 = line.find(':');
          const std::string callsign = line.substr(0, f0);
          const auto icaoAt = line.find(':', line.find(':', f0 + 1) + 1) + 1;
          const std::string icao = line.substr(icaoAt, 6);
          if (callsign != "C" + icao.substr(1)) ++bad;
        }
        ++pages;
      }
    });
  }
  for (auto& t : clients) t.join();
  stop = true;
  gui.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(pages.load(), 150);
}

}  // namespace
