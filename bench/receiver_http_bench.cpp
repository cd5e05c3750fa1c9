// The receiver's HTTP server under load, on 127.0.0.1: 64 kept-alive
// connections asking one page as fast as they are answered (requests a
// second, median and 99th percentile of the answer time, errors), for
// /table1, /qbhoj0 and both deflated; then the answer time of a normal
// request while 64 clients send their requests byte by byte and 64 sit idle.
// The table holds 300 aircraft unless AIRCRAFT says otherwise; all the time
// a thread changes one aircraft after the other at kUpdatesPerSecond, taking
// the table lock as the frame path does, so the pages are measured over a
// table that moves as it does in use.
//
//   receiver_http_bench [seconds per page, default 5] [AIRCRAFT]
//   receiver_http_bench --serve SECONDS [AIRCRAFT]   (serves on a printed port, for wrk)
//   receiver_http_bench --help
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "receiver/output/http_server.h"

using namespace pellwin;
using Clock_ = std::chrono::steady_clock;

namespace {

constexpr int kUpdatesPerSecond = 2000;

void PrintHelp() {
  std::printf(
      "receiver_http_bench [SECONDS per page, default 5] [AIRCRAFT, default 300]\n"
      "receiver_http_bench --serve SECONDS [AIRCRAFT]   serves on a printed port, for wrk\n"
      "While it runs, a thread changes the table at %d aircraft updates a second, each under the table lock.\n",
      kUpdatesPerSecond);
}

void FillTable(FlightTable& table, int aircraft) {
  std::lock_guard lock(table.mutex());
  for (int i = 0; i < aircraft; ++i) {
    TFlight& f = table[i];
    f.valid = true;
    char icao[8];
    std::snprintf(icao, sizeof icao, "%06X", 0x400000 + i * 7);
    f.icao = icao;
    f.callsign = "BAW" + std::to_string(100 + i);
    f.squawk = "1234";
    f.altitude = 1000 + 100 * i;
    f.altlabel = "F" + std::to_string(100 + i % 300);
    f.lat = 50.0 + i / 1000.0;
    f.lon = 8.0 + i / 1000.0;
    f.track = i % 360;
    f.gspeed = 300 + i % 100;
  }
}

// Changes one aircraft after the other, kUpdatesPerSecond times a second,
// each change under the table lock like a decoded frame, until stopped.
class TableMover {
 public:
  TableMover(FlightTable& table, int aircraft) : table_(table), aircraft_(aircraft) {
    if (aircraft_ > 0) thread_ = std::thread([this] { run(); });
  }
  ~TableMover() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
  }
  TableMover(const TableMover&) = delete;
  TableMover& operator=(const TableMover&) = delete;

 private:
  void run() {
    const auto period = std::chrono::nanoseconds(1'000'000'000 / kUpdatesPerSecond);
    auto next = Clock_::now();
    for (long update = 0; !stop_.load(); ++update) {
      next += period;
      std::this_thread::sleep_until(next);
      std::lock_guard lock(table_.mutex());
      TFlight& f = table_[static_cast<int>(update % aircraft_)];
      f.altitude += 25;
      f.altlabel = "F" + std::to_string(f.altitude / 100 % 1000);
      f.lat += 0.0001;
      f.lon -= 0.0001;
      f.track = (f.track + 1) % 360;
      f.vrate = f.vrate == 1600 ? -1600 : 1600;
      f.lastupdate = static_cast<std::int32_t>(update);
    }
  }

  FlightTable& table_;
  const int aircraft_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

int Connect(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One request on a kept-alive connection and its whole answer; false on
// any failure or after 5 s.
bool Ask(int fd, const std::string& request, std::string& buffer) {
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return false;
  buffer.clear();
  std::size_t need = std::string::npos;
  char chunk[65536];
  while (need == std::string::npos || buffer.size() < need) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return false;
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
    if (need == std::string::npos) {
      const std::size_t headEnd = buffer.find("\r\n\r\n");
      if (headEnd == std::string::npos) continue;
      const std::size_t length = buffer.find("Content-Length: ");
      if (length == std::string::npos || buffer.compare(9, 3, "200") != 0) return false;
      need = headEnd + 4 + std::strtoul(buffer.c_str() + length + 16, nullptr, 10);
    }
  }
  return true;
}

struct LoadFigures {
  double perSecond = 0;
  double medianMs = 0;
  double p99Ms = 0;
  long errors = 0;
};

LoadFigures Load(std::uint16_t port, const std::string& target, int connections, double seconds) {
  const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  std::vector<std::vector<double>> times(static_cast<std::size_t>(connections));
  std::atomic<long> errors{0};
  const auto end = Clock_::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < connections; ++c) {
    threads.emplace_back([&, c] {
      int fd = Connect(port);
      std::string buffer;
      auto& mine = times[static_cast<std::size_t>(c)];
      while (Clock_::now() < end) {
        if (fd < 0 && (fd = Connect(port)) < 0) {
          ++errors;
          continue;
        }
        const auto start = Clock_::now();
        if (!Ask(fd, request, buffer)) {
          ++errors;
          ::close(fd);
          fd = -1;
          continue;
        }
        mine.push_back(std::chrono::duration<double, std::milli>(Clock_::now() - start).count());
      }
      if (fd >= 0) ::close(fd);
    });
  }
  for (auto& t : threads) t.join();
  std::vector<double> all;
  for (const auto& t : times) all.insert(all.end(), t.begin(), t.end());
  LoadFigures f;
  f.errors = errors;
  if (all.empty()) return f;
  std::sort(all.begin(), all.end());
  f.perSecond = static_cast<double>(all.size()) / seconds;
  f.medianMs = all[all.size() / 2];
  f.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  return f;
}

// Answer times of single requests on new connections while 64 clients
// trickle their requests and 64 sit idle.
void SlowAndIdle(std::uint16_t port) {
  std::vector<int> others;
  for (int i = 0; i < 64; ++i) others.push_back(Connect(port));
  std::vector<int> slow;
  for (int i = 0; i < 64; ++i) slow.push_back(Connect(port));
  const std::string request = "GET /table1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  std::vector<double> times;
  long errors = 0;
  std::string buffer;
  for (int round = 0; round < 20; ++round) {
    // Each slow client sends one more byte; each is dropped 2 s after its
    // first byte and comes back at once, so some are always mid-request.
    for (int& fd : slow) {
      if (fd < 0 || ::send(fd, "G", 1, MSG_NOSIGNAL) != 1) {
        if (fd >= 0) ::close(fd);
        fd = Connect(port);
      }
    }
    const auto start = Clock_::now();
    const int fd = Connect(port);
    if (fd < 0 || !Ask(fd, request, buffer)) {
      ++errors;
    } else {
      times.push_back(std::chrono::duration<double, std::milli>(Clock_::now() - start).count());
    }
    if (fd >= 0) ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  std::sort(times.begin(), times.end());
  std::printf("normal request beside 64 slow and 64 idle clients: %zu answered, %ld errors, median %.2f ms, max %.2f ms\n",
              times.size(), errors, times.empty() ? 0.0 : times[times.size() / 2],
              times.empty() ? 0.0 : times.back());
  for (int fd : others)
    if (fd >= 0) ::close(fd);
  for (int fd : slow)
    if (fd >= 0) ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintHelp();
    return 0;
  }
  NullSinks sinks;
  FakeClock clock{UtcTimePoint(2026, 12, 17, 12, 0, 0)};
  FlightTable table{sinks, clock};
  const bool serve = argc >= 3 && std::strcmp(argv[1], "--serve") == 0;
  const int aircraftArg = serve ? 3 : 2;
  const int aircraft = argc > aircraftArg ? std::clamp(std::atoi(argv[aircraftArg]), 0, FlightTable::kSize) : 300;
  FillTable(table, aircraft);
  TableMover mover(table, aircraft);
  ReceiverHttpServer server(table, clock);
  std::string error;
  if (!server.open("127.0.0.1", 0, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (serve) {
    std::printf("serving on 127.0.0.1:%u for %s s, %d aircraft, %d aircraft updates a second\n", server.port(),
                argv[2], aircraft, kUpdatesPerSecond);
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[2])));
    return 0;
  }
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  for (const char* target : {"/table1", "/qbhoj0", "/table1?gzip=1", "/qbhoj0?gzip=1"}) {
    const LoadFigures f = Load(server.port(), target, 64, seconds);
    std::printf("%-15s 64 connections, %.0f s: %8.0f requests/s, median %.2f ms, p99 %.2f ms, %ld errors\n", target,
                seconds, f.perSecond, f.medianMs, f.p99Ms, f.errors);
  }
  SlowAndIdle(server.port());
  return 0;
}
