#include "traffic/shell/traffic_shell.h"

#include "traffic/shell/config_window.h"

namespace torvask {

TrafficShell::TrafficShell(const Clock& clock, std::filesystem::path programFolder,
                           std::unique_ptr<HttpClient> http)
    : core_(clock, std::move(programFolder)), http_(std::move(http)), feed_(core_, *http_) {
  TrafficHooks hooks = core_.hooks();
  hooks.radar = this;
  core_.SetHooks(hooks);
  ledTimer_.setSingleShot(true);
  ledTimer_.setInterval(kLedOffMs);
  QObject::connect(&ledTimer_, &QTimer::timeout, [this] { feed_.LedTimerFired(); });
}

void TrafficShell::resetTables() {
  core_.table.ClearAllFlights();
  core_.table.ResetPeers();
}

void TrafficShell::loadCountries() { core_.LoadCountries(); }

void TrafficShell::feedTick() {
  if (configReader_) {
    auto servers = feed_.servers();
    TrafficSettings settings = core_.settings();
    configReader_(servers, settings.parse);
    feed_.setServers(servers);
    core_.ApplySettings(settings);
  }
  feed_.Tick();
}

void TrafficShell::expireAll() {
  // Every threshold far in the future: each aircraft becomes inactive and is
  // dropped, and the lists write their last lines.
  constexpr TDateTime kFarFuture = 99999.0;
  core_.table.ExpireFlights(core_.Now(), kFarFuture, kFarFuture);
  core_.hooks().lists->UpdateFlightLists(core_.table, core_.Now(), kFarFuture, kFarFuture);
}

void TrafficShell::armLedTimer() { ledTimer_.start(); }

void ReadFeedSettingsFrom(TrafficShell& traffic, const TForm11& config,
                          std::function<void(ParseOptions&)> more) {
  traffic.setConfigReader([&config, more = std::move(more)](
                              std::array<FeedServer, kFeedServers>& servers, ParseOptions& parse) {
    servers = config.FeedServers();
    config.FillParseOptions(parse);
    if (more) more(parse);
  });
}

}  // namespace torvask
