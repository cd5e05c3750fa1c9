/*
 * Polls the enabled servers over HTTP, merges their aircraft into the core's table, then ages the
 * table, refreshes the lists and draws the visible windows. The polls come first so that the later
 * steps work on the records just merged. Between ticks, serverretry decides whether a server is
 * asked: Tick counts it down, and PollServer stores the outcome of the request. A failed poll
 * becomes a wait, while a failure in a step run through RunStep becomes an entry in the report.
 */
#include "traffic/core/feed_tick.h"

#include <exception>

#include "traffic/core/merge_flight.h"

namespace torvask {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kMinutesPerDay = 1440.0;

// The reply without the line ends at its end.
std::string_view WithoutTrailingLineEnds(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// Runs one step of the tick; a failure is added to the report.
template <class Step>
void RunStep(TickReport& report, const std::string& name, Step step) {
  try {
    step();
  } catch (const std::exception& e) {
    report.faults.push_back({name, e.what()});
  } catch (...) {
    report.faults.push_back({name, "unknown failure"});
  }
}

}  // namespace

std::array<FeedServer, kFeedServers> DefaultFeedServers() {
  std::array<FeedServer, kFeedServers> s{};
  s[0].enabled = true;
  return s;
}

Feed::Feed(TrafficCore& core, HttpClient& http) : core_(core), http_(http) {}

std::string Feed::ServerUrl(const FeedServer& server) {
  return "http://" + server.host + ":" + server.port + "/" + server.page;
}

TickReport Feed::Tick() noexcept {
  TickReport report;
  const std::uint64_t startMs = core_.clock().tickMs();
  // The first tick has no earlier start to measure from, so the interval stays 0.
  if (ticked_) state_.intervalMs = static_cast<std::int64_t>(startMs - lastStartMs_);
  lastStartMs_ = startMs;
  ticked_ = true;
  core_.hooks().database->FeedTickStarted();
  RunStep(report, "database look-ups", [&] { RetrySkippedLookups(core_); });
  for (int n = 0; n < kFeedServers; ++n) {
    if (!servers_[static_cast<std::size_t>(n)].enabled) continue;
    int& retry = state_.serverretry[static_cast<std::size_t>(n)];
    // After a failure the value runs 10, 8, 6, 4, 2, 0, -2, so five ticks pass without a request
    // and the sixth polls again. Negative values are not counted down, so a connected server is
    // polled on every tick.
    if (retry >= 0) retry -= 2;
    if (retry < 0) PollServer(n);
  }
  const TDateTime now = core_.Now();
  const auto& t = core_.table.timeouts;
  // Times are counted in days, so 60 seconds become 60 / 86400 of a day. The flight lists below
  // get limits three times as long as the table's.
  const double inactiveDays = t.inactivesecs / kSecondsPerDay;
  const double dropDays = t.deleteminutes / kMinutesPerDay;
  RunStep(report, "ageing",
          [&] { core_.table.ExpireFlights(now, now - inactiveDays, now - dropDays); });
  RunStep(report, "flight lists", [&] {
    core_.hooks().lists->UpdateFlightLists(core_.table, now, now - 3 * inactiveDays,
                                           now - 3 * dropDays);
  });
  RadarHooks& radar = *core_.hooks().radar;
  // Each window is a step of its own, so a failure while drawing the first does not keep the
  // second from being drawn.
  for (int tag = 1; tag <= 2; ++tag)
    RunStep(report, "radar window " + std::to_string(tag), [&] {
      if (radar.windowVisible(tag)) radar.drawScene(tag, core_.table);
    });
  state_.cycleMs = static_cast<std::int64_t>(core_.clock().tickMs() - startMs);
  return report;
}

void Feed::PollServer(int n) {
  int& retry = state_.serverretry[static_cast<std::size_t>(n)];
  try {
    HttpRequest request;
    request.url = ServerUrl(servers_[static_cast<std::size_t>(n)]);
    request.connectTimeoutMs = limits_.connectTimeoutMs;
    request.readTimeoutMs = limits_.readTimeoutMs;
    request.maxBodyBytes = limits_.maxBodyBytes;
    const HttpResponse response = http_.get(request);
    // A time-out, a refused connection or an HTTP error status all fail the request.
    if (!response.ok()) {
      retry = kRetryWait;
      return;
    }
    core_.hooks().radar->setDataLed(true);
    retry = ReadReply(response.body, retry);
  } catch (...) {
    // Also catches a failure while the reply is being read or merged; records merged before it
    // stay in the table.
    retry = kRetryWait;
  }
}

int Feed::ReadReply(const std::string& body, int retry) {
  // The trimmed text serves only the test for an empty reply; the reader gets the whole body.
  const std::string_view text = WithoutTrailingLineEnds(body);
  // No aircraft: the LEDs stay lit and the state stays as it was.
  if (text.empty() || text == "NODATA") return retry;
  core_.hooks().radar->armLedTimer();
  const TDateTime now = core_.Now();
  const bool read = reader_.ReadAircraftList(
      body, now, core_.parseOptions(),
      [this, now](Tflight& parsed) { MergeFlight(core_, parsed, now); });
  // A refusal page makes the reader return false, so that server waits like one that did not
  // answer.
  return read ? kRetryConnected : kRetryWait;
}

void Feed::LedTimerFired() { core_.hooks().radar->setDataLed(false); }

}  // namespace torvask
