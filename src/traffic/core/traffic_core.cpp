#include "traffic/core/traffic_core.h"

#include "platform/text_helpers.h"

namespace torvask {

TrafficCore::TrafficCore(const Clock& clock, std::filesystem::path programFolder)
    : routes(programFolder, clock), clock_(clock), programFolder_(std::move(programFolder)) {
  ApplySettings(settings_);
}

void TrafficCore::ApplySettings(const TrafficSettings& settings) {
  settings_ = settings;
  table.timeouts = settings.timeouts;
  routes.setHomeAirport(settings.homeAirport);
}

void TrafficCore::SetHooks(const TrafficHooks& hooks) {
  hooks_ = hooks;
  table.setRadarHooks(*hooks_.radar);
}

void TrafficCore::LoadCountries() { countries.LoadCountries(programFolder_ / "countries.dat"); }

TDateTime TrafficCore::Now() const { return UtcNow(clock_); }

}  // namespace torvask
