#pragma once
// The feed tick: every 2 s the main window's timer looks up the new aircraft
// that earlier ticks had no database time for, asks each enabled decoder
// server for its aircraft table page, reads the replies into the aircraft
// table, runs the ageing pass and the flight lists and has the visible radar
// windows draw. Each server keeps a state the radar windows show.
//
// Tick() blocks the calling (GUI) thread for the requests, each of which is
// bounded by its time-outs. It never throws: a step that fails is reported
// and the next one runs, so a broken list pass neither stops the frames nor
// the next tick. The window stops its timer before the call and starts it
// again afterwards unless the program quits.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/http_client.h"
#include "traffic/core/feed_parser.h"
#include "traffic/core/traffic_core.h"

namespace torvask {

constexpr int kFeedServers = 3;
constexpr int kFeedIntervalMs = 2000;
constexpr int kLedOffMs = 888;

// One server row of the Configuration window.
struct FeedServer {
  bool enabled = false;
  std::string host = "127.0.0.1";
  std::string port = "31008";
  std::string page = "qbhoj0";
};

// Server 1 on, 2 and 3 off, all on the local default page.
std::array<FeedServer, kFeedServers> DefaultFeedServers();

// Bounds of one request; together they keep a poll of all three servers
// close to the tick.
struct FeedLimits {
  int connectTimeoutMs = 500;
  int readTimeoutMs = 1500;
  std::size_t maxBodyBytes = 8u << 20;
};

// serverretry values: searching, connected, or seconds until the next try.
constexpr int kRetrySearching = -2;
constexpr int kRetryConnected = -1;
constexpr int kRetryWait = 10;

struct FeedState {
  std::array<int, kFeedServers> serverretry{kRetrySearching, kRetrySearching, kRetrySearching};
  std::int64_t cycleMs = 0;     // duration of the last tick
  std::int64_t intervalMs = 0;  // between the starts of the last two ticks
};

// A step besides the polls that failed: "database look-ups", "ageing",
// "flight lists", "radar window 1" or "radar window 2", and what failed.
struct TickFault {
  std::string step;
  std::string message;
};

struct TickReport {
  std::vector<TickFault> faults;  // in the order the steps ran
  bool ok() const { return faults.empty(); }
};

class Feed {
 public:
  Feed(TrafficCore& core, HttpClient& http);

  void setServers(const std::array<FeedServer, kFeedServers>& servers) { servers_ = servers; }
  const std::array<FeedServer, kFeedServers>& servers() const { return servers_; }
  void setLimits(const FeedLimits& limits) { limits_ = limits; }

  // One tick (the feed timer's handler without the timer).
  TickReport Tick() noexcept;
  // The one-shot LED timer fired: LEDs off.
  void LedTimerFired();

  const FeedState& state() const { return state_; }
  static std::string ServerUrl(const FeedServer& server);

 private:
  void PollServer(int n);
  // Reads a reply; the server's new serverretry, or the old one for no data.
  int ReadReply(const std::string& body, int retry);

  TrafficCore& core_;
  HttpClient& http_;
  std::array<FeedServer, kFeedServers> servers_ = DefaultFeedServers();
  FeedLimits limits_;
  FeedState state_;
  AircraftListReader reader_;
  std::uint64_t lastStartMs_ = 0;
  bool ticked_ = false;
};

}  // namespace torvask
