/*
 * Runs the real server on a loopback port and checks its answers as a client sees them. The
 * fixture fills a flight table, hands the page values to the server and opens it; requests then go
 * through httplib, or through a plain socket where the exact bytes or the closing of the
 * connection matter. Server and tests share the table, so tests that change it while the server is
 * open hold the table's mutex. A second fixture opens another server with its own limits to test
 * timeouts, slow clients and the connection bound.
 */
#include "receiver/output/http_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../raw_inflate.h"

using namespace pellwin;

namespace {

// For n = 5 the address is 400005 and the callsign "C00005 ", so a reader can work out one from
// the other. Several fields are written one after another, so once a server is open the caller
// must hold the table's mutex.
void PutAircraft(TFlight& f, int n) {
  f.valid = true;
  char icao[8];
  std::snprintf(icao, sizeof icao, "%06X", 0x400000 + n);
  f.icao = icao;
  f.callsign = "C" + f.icao.substr(1) + " ";  // tied to the address: a torn entry would show
  f.altitude = 1000 * n;
  // The remainder keeps the label at three digits however large n grows.
  f.altlabel = "F" + std::to_string(100 + n % 900);
  f.lat = 50.0 + n / 1000.0;
  f.lon = 8.0;
}

class HttpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No lock is needed yet, because the server is opened further down.
    for (int i = 0; i < 20; ++i) PutAircraft(table[i], i);
    HttpPageValues values;
    values.stationId = "ST";
    server.setValues(values);
    std::string error;
    // Port 0 lets the system choose a free port, so parallel test runs do not collide; port() then
    // tells which one it was.
    ASSERT_TRUE(server.open("127.0.0.1", 0, &error)) << error;
    ASSERT_GT(server.port(), 0);
  }

  httplib::Client Client() {
    httplib::Client cli("127.0.0.1", server.port());
    // Leaves the body as it came over the wire, so that the tests do the inflating themselves.
    cli.set_decompress(false);
    cli.set_connection_timeout(5);
    // The timeouts turn a server that does not answer into a failed request instead of a test that
    // hangs.
    cli.set_read_timeout(5);
    return cli;
  }

  // Builds the expected page from the same table and clock, with the default names and the station
  // set in SetUp. It matches the server's answer only while the table stays unchanged and the
  // server keeps those names and values.
  std::string Plain(const std::string& path) {
    HttpPageValues v;
    v.stationId = "ST";
    return BuildPage(path, HttpPageNames{}, table, v, clock);
  }

  NullSinks sinks;
  FakeClock clock{UtcTimePoint(2026, 12, 17, 4, 0, 0)};
  FlightTable table{sinks, clock};
  // Declared last and therefore destroyed first, while the table and clock it was given still
  // exist.
  ReceiverHttpServer server{table, clock};
};

TEST_F(HttpServerTest, AnswersEveryPathWith200AndTheExactBytes) {
  auto cli = Client();
  struct Case {
    const char* target;
    const char* path;
    bool deflated;
  };
  // Only the value 1 asks for deflate; 0 and "yes" do not. Unknown paths also get status 200, with
  // the refusal as their page, and that page can be deflated like the others.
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
  // The path decodes to text with a CR LF in it. Copied into a header unfiltered, it would add a
  // header line of its own; the answer must show it in the body alone, without the line break.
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
  // The limit of 200 echoed characters includes the slash, which leaves 199 of the 3000 x.
  EXPECT_NE(res->body.find("page /" + std::string(199, 'x') + ", which"), std::string::npos);
}

TEST_F(HttpServerTest, EmptyTableGivesEmptyPages) {
  {
    // The server is already running, so the change needs the lock; the block releases it before
    // the first request.
    std::lock_guard lock(table.mutex());
    for (int i = 0; i < 20; ++i) table[i].valid = false;
  }
  auto cli = Client();
  for (const char* path : {"/table1", "/qbhoj0", "/table3"}) {
    auto res = cli.Get(path, {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "") << path;
    // The length must be stated even for an empty page, or a client on a kept-alive connection
    // could not tell where the answer ends.
    EXPECT_EQ(res->get_header_value("Content-Length"), "0") << path;
  }
}

TEST_F(HttpServerTest, PageNamesAndValuesComeFromTheGuiCopies) {
  // Names and values are replaced while the server is open and apply to the next requests without
  // reopening it.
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
  // A search backwards from position 0 can match only at the start, so this asks whether the body
  // begins with the refusal.
  EXPECT_EQ(res->body.rfind("Good day, this is your Pellwin ", 0), 0u);
}

TEST_F(HttpServerTest, ABoundPortIsRefusedAndCloseFreesIt) {
  ReceiverHttpServer second(table, clock);
  std::string error;
  EXPECT_FALSE(second.open("127.0.0.1", server.port(), &error));
  EXPECT_FALSE(error.empty());
  // Saved before closing, since port() returns 0 afterwards.
  const auto port = server.port();
  server.close();
  EXPECT_FALSE(server.active());
  EXPECT_EQ(server.port(), 0);
  EXPECT_TRUE(second.open("127.0.0.1", port, &error)) << error;
}

TEST_F(HttpServerTest, CloseRightAfterOpenNeverHangs) {
  for (int i = 0; i < 20; ++i) {
    // SetUp has already opened the server, so each round closes first. Closing at once tries to
    // catch the server while it is still starting; repeating it gives an ordering problem more
    // chances to show.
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
          // Each round removes a different third of the 200 entries and gives the others new
          // addresses, so entries appear, vanish and change between requests.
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
        // Half of the requests ask for deflate, so both ways of answering run side by side.
        const bool deflate = (n + c) % 2 == 0;
        auto res = cli.Get(deflate ? "/table1?gzip=1" : "/table1");
        if (!res || res->status != 200) {
          ++bad;
          // A failed request adds to bad and not to pages, so the final counts expose it twice.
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
          // The page leaves out the callsign's trailing blank, so address 400005 must come with
          // exactly C00005. A mix of old and new values would break this match.
          if (callsign != "C" + icao.substr(1)) ++bad;
        }
        ++pages;
      }
    });
  }
  // The clients finish first, so the table keeps changing during their requests; only then is the
  // writer told to stop. Both kinds of thread must be joined before the variables they refer to go
  // out of scope.
  for (auto& t : clients) t.join();
  stop = true;
  gui.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(pages.load(), 150);
}

// A plain client socket, closed when it goes.
class RawClient {
 public:
  explicit RawClient(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The result is kept for the test to check, because gtest's ASSERT macros cannot be used in a
    // constructor.
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~RawClient() { ::close(fd_); }
  bool connected() const { return connected_; }
  bool send(const std::string& bytes) {
    // MSG_NOSIGNAL makes sending to a closed connection return an error instead of raising
    // SIGPIPE, which would end the test program. A partial send counts as failure too.
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Reads until the server closes or nothing comes for waitMs; true when it closed.
  bool readUntilClosed(std::string& got, int waitMs) {
    char buffer[65536];
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, waitMs) <= 0) return false;
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return true;
      got.append(buffer, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

// Splits answers "HTTP/1.1 <status>...Content-Length: n\r\n\r\n<n bytes>".
std::vector<std::string> Statuses(const std::string& bytes) {
  std::vector<std::string> statuses;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t headEnd = bytes.find("\r\n\r\n", at);
    if (headEnd == std::string::npos) break;
    const std::string head = bytes.substr(at, headEnd - at);
    statuses.push_back(head.substr(9, 3));
    const std::size_t length = head.find("Content-Length: ");
    at = headEnd + 4 + (length == std::string::npos ? 0 : std::stoul(head.substr(length + 16)));
  }
  return statuses;
}

// Pipelined requests on one kept-alive connection are answered in order;
// "Connection: close" ends it after its answer. Other methods get 404 and
// requests the server cannot take get their error and the connection ends.
TEST_F(HttpServerTest, KeepAlivePipeliningAndRefusals) {
  struct Case {
    const char* name;
    std::string requests;
    std::vector<std::string> statuses;
  };
  // The valid sequences end with a request that closes the connection, or readUntilClosed would
  // run into its time limit. In "other methods" the three body bytes have to be skipped although
  // the answer is 404; otherwise the next request would begin with "abcGET".
  const Case cases[] = {
      {"pipelined, then close",
       "GET /table1 HTTP/1.1\r\n\r\nGET /table4 HTTP/1.1\r\n\r\nGET /x HTTP/1.1\r\nConnection: close\r\n\r\n",
       {"200", "200", "200"}},
      {"HTTP/1.0 closes after one", "GET /table1 HTTP/1.0\r\n\r\nGET /table1 HTTP/1.0\r\n\r\n", {"200"}},
      {"other methods", "POST /table1 HTTP/1.1\r\nContent-Length: 3\r\n\r\nabcGET /x HTTP/1.0\r\n\r\n",
       {"404", "200"}},
      {"malformed", "GET /table1\r\n\r\n", {"400"}},
      {"body too large", "POST / HTTP/1.1\r\nContent-Length: 100000\r\n\r\n", {"413"}},
      {"head too large", "GET / HTTP/1.1\r\nA: " + std::string(9000, 'a') + "\r\n\r\n", {"431"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient client(server.port());
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.send(c.requests));
    std::string got;
    EXPECT_TRUE(client.readUntilClosed(got, 5000)) << "the server ends the connection";
    EXPECT_EQ(Statuses(got), c.statuses) << got.substr(0, 300);
  }
  // HEAD: the answer's head alone, with the length of the page.
  RawClient client(server.port());
  ASSERT_TRUE(client.send("HEAD /table1 HTTP/1.0\r\n\r\n"));
  std::string got;
  EXPECT_TRUE(client.readUntilClosed(got, 5000));
  EXPECT_NE(got.find("Content-Length: " + std::to_string(Plain("/table1").size()) + "\r\n"), std::string::npos);
  // Ending on the empty line shows that no body followed.
  EXPECT_EQ(got.substr(got.size() - 4), "\r\n\r\n");
}

class HttpServerLimitsTest : public HttpServerTest {
 protected:
  void openLimited(HttpServerLimits limits) {
    // The limits are given at construction, so each test builds its own server. The one from the
    // base fixture stays open on another port and shares the table.
    limited = std::make_unique<ReceiverHttpServer>(table, clock, limits);
    HttpPageValues values;
    values.stationId = "ST";
    limited->setValues(values);
    std::string error;
    ASSERT_TRUE(limited->open("127.0.0.1", 0, &error)) << error;
  }
  std::unique_ptr<ReceiverHttpServer> limited;
};

// Idle clients and clients that send their request byte by byte hold no
// answer thread: with 64 of each connected, a normal request is answered.
TEST_F(HttpServerLimitsTest, SlowAndIdleClientsDoNotHoldAReadyRequest) {
  HttpServerLimits limits;
  // With two answer threads, a server that tied one to each connection would be blocked by the
  // first two of the 128 clients.
  limits.threads = 2;
  openLimited(limits);
  // Held by pointer because a growing vector would copy the clients themselves, and destroying the
  // old copies would close their sockets.
  std::vector<std::unique_ptr<RawClient>> others;
  for (int i = 0; i < 64; ++i) others.push_back(std::make_unique<RawClient>(limited->port()));
  for (int i = 0; i < 64; ++i) {
    others.push_back(std::make_unique<RawClient>(limited->port()));
    ASSERT_TRUE(others.back()->send("GET /tab"));
  }
  httplib::Client cli("127.0.0.1", limited->port());
  cli.set_read_timeout(2);  // far below the idle clients' 5 s
  auto res = cli.Get("/table1");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, Plain("/table1"));
}

// The time for a request runs from its first byte and is not restarted by
// each further byte; an idle connection ends after its own time.
TEST_F(HttpServerLimitsTest, TricklingAndIdleClientsAreDropped) {
  HttpServerLimits limits;
  limits.requestTimeoutMs = 300;
  limits.idleTimeoutMs = 600;
  openLimited(limits);
  RawClient trickling(limited->port()), idle(limited->port());
  ASSERT_TRUE(trickling.connected());
  const std::string request = "GET /table1 HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: slow\r\n\r\n";
  bool dropped = false;
  std::string got;
  for (std::size_t i = 0; i < request.size() && !dropped; ++i) {
    // A byte every 50 ms: the whole request would take about 3 s.
    dropped = !trickling.send(request.substr(i, 1)) || trickling.readUntilClosed(got, 50);
  }
  EXPECT_TRUE(dropped);
  EXPECT_EQ(got, "") << "nothing is answered to a request that never came whole";
  std::string idleGot;
  EXPECT_TRUE(idle.readUntilClosed(idleGot, 5000));
}

// Beyond the connection bound new clients are closed at once; those held
// are still served.
TEST_F(HttpServerLimitsTest, ClientsBeyondTheBoundAreClosed) {
  HttpServerLimits limits;
  limits.maxConnections = 4;
  openLimited(limits);
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawClient>(limited->port()));
  // The first four are taken in before the fifth comes.
  ASSERT_TRUE(held[3]->send("GET /table4 HTTP/1.1\r\n\r\n"));
  std::string answer;
  held[3]->readUntilClosed(answer, 500);
  ASSERT_EQ(Statuses(answer), std::vector<std::string>{"200"});
  RawClient extra(limited->port());
  std::string got;
  EXPECT_TRUE(extra.readUntilClosed(got, 5000));
  EXPECT_EQ(got, "");
  // HTTP/1.0 makes the server close after its answer, which lets the read end without waiting for
  // a timeout.
  ASSERT_TRUE(held[0]->send("GET /table1 HTTP/1.0\r\n\r\n"));
  got.clear();
  EXPECT_TRUE(held[0]->readUntilClosed(got, 5000));
  EXPECT_EQ(Statuses(got), std::vector<std::string>{"200"});
}

}  // namespace
