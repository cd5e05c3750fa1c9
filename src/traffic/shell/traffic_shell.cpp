/*
 * Ties the traffic core, its feed and the fault log together for the shell. On each feed tick the
 * configuration is read into the feed and the parser before polling, and failures are reported
 * instead of ending the tick. Hooks and the configuration reader are set from outside after
 * construction, and missingLinks() lists those still absent.
 */
#include "traffic/shell/traffic_shell.h"

#include "traffic/shell/config_window.h"

namespace torvask {

// http must not be null, because feed_ is bound to the client it points to.
TrafficShell::TrafficShell(const Clock& clock, std::filesystem::path programFolder,
                           std::unique_ptr<HttpClient> http, FaultLog& faults)
    : core_(clock, std::move(programFolder)),
      http_(std::move(http)),
      feed_(core_, *http_),
      faults_(faults) {}

void TrafficShell::setRadarWindows(RadarHooks& radar) {
  // The current hooks are copied and set again with one change, so the others are kept. The radar
  // object must outlive its use here.
  TrafficHooks hooks = core_.hooks();
  hooks.radar = &radar;
  core_.SetHooks(hooks);
}

std::vector<std::string> TrafficShell::missingLinks() const {
  std::vector<std::string> missing;
  if (!configReader_) missing.emplace_back("TrafficShell::setConfigReader");
  for (const std::string& hook : UnsetTrafficHooks(core_.hooks()))
    missing.push_back("TrafficHooks::" + hook);
  return missing;
}

void TrafficShell::resetTables() {
  core_.table.ClearAllFlights();
  core_.table.ResetPeers();
}

void TrafficShell::loadCountries() { core_.LoadCountries(); }

void TrafficShell::feedTick() {
  if (configReader_) {
    try {
      // The reader works on a copy of the servers, so if it throws halfway the feed keeps its old
      // list. The parser options are changed in place and may then be partly updated.
      auto servers = feed_.servers();
      configReader_(servers, core_.parseOptions());
      feed_.setServers(servers);
    } catch (...) {
      // The servers of the last reading are polled.
      faults_.reportCaught("feed tick, server and parser settings");
    }
  }
  // Polls even when the reading above failed or no reader is set.
  const TickReport report = feed_.Tick();
  for (const TickFault& fault : report.faults)
    faults_.report("feed tick, " + fault.step, fault.message);
}

void TrafficShell::expireAll() {
  // Every threshold far in the future: each aircraft becomes inactive and is
  // dropped, and the lists write their last lines.
  constexpr TDateTime kFarFuture = 99999.0;
  core_.table.ExpireFlights(core_.Now(), kFarFuture, kFarFuture);
  core_.hooks().lists->UpdateFlightLists(core_.table, core_.Now(), kFarFuture, kFarFuture);
}

void ReadFeedSettingsFrom(TrafficShell& traffic, const TForm11& config,
                          std::function<void(ParseOptions&)> more) {
  // The reader keeps a reference to the window, which must therefore live as long as ticks can
  // come.
  traffic.setConfigReader([&config, more = std::move(more)](
                              std::array<FeedServer, kFeedServers>& servers, ParseOptions& parse) {
    servers = config.FeedServers();
    config.FillParseOptions(parse);
    // Runs last, so it can override options the window has just filled in.
    if (more) more(parse);
  });
}

}  // namespace torvask
