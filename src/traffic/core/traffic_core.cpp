/*
 * Wires the traffic core together: it hands the hooks to the table and reports which are still the
 * do-nothing forms.
 */
#include "traffic/core/traffic_core.h"

#include "platform/text_helpers.h"

namespace torvask {

// The routes member reads the programFolder parameter before that is moved into programFolder_,
// since members are initialised in the order the class declares them.
TrafficCore::TrafficCore(const Clock& clock, std::filesystem::path programFolder)
    : routes(programFolder, clock), clock_(clock), programFolder_(std::move(programFolder)) {}

void TrafficCore::SetHooks(const TrafficHooks& hooks) {
  hooks_ = hooks;
  // The table calls the radar through its own pointer, so it must be told too.
  table.setRadarHooks(*hooks_.radar);
}

std::vector<std::string> UnsetTrafficHooks(const TrafficHooks& hooks) {
  std::vector<std::string> unset;
  if (hooks.database == &NullAircraftDatabase()) unset.emplace_back("database");
  if (hooks.radar == &NullRadarHooks()) unset.emplace_back("radar");
  if (hooks.lists == &DefaultFlightLists()) unset.emplace_back("lists");
  if (hooks.alerts == &NullAlertList()) unset.emplace_back("alerts");
  return unset;
}

void TrafficCore::LoadCountries() { countries.LoadCountries(programFolder_ / "countries.dat"); }

TDateTime TrafficCore::Now() const { return UtcNow(clock_); }

}  // namespace torvask
