#pragma once
// The one object that owns the traffic state of the display: the aircraft
// table, the country table, the route book and the settings they read, with
// the hooks into the windows and tools around them. The main window creates
// it once; the feed tick, the merge and the tool windows work through it.
#include <array>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "traffic/core/countries.h"
#include "traffic/core/feed_parser.h"
#include "traffic/core/flight_table.h"
#include "traffic/core/nopos_log.h"
#include "traffic/core/routes.h"
#include "traffic/core/stack_list_model.h"
#include "traffic/core/traffic_hooks.h"

namespace torvask {

// Settings the traffic core reads; the settings load fills it.
struct TrafficSettings {
  TimeoutSettings timeouts;
  ParseOptions parse;               // QNH, transition altitude, wind and OAT labels
  std::string homeAirport = "HAM";  // the ATC console's home airport
};

struct TrafficHooks {
  AircraftDatabase* database = &NullAircraftDatabase();
  RadarHooks* radar = &NullRadarHooks();
  FlightLists* lists = &DefaultFlightLists();
  AlertList* alerts = &NullAlertList();
};

class TrafficCore {
 public:
  TrafficCore(const Clock& clock, std::filesystem::path programFolder);

  void ApplySettings(const TrafficSettings& settings);
  const TrafficSettings& settings() const { return settings_; }
  void SetHooks(const TrafficHooks& hooks);
  const TrafficHooks& hooks() const { return hooks_; }

  // Loads countries.dat from the program folder.
  void LoadCountries();

  const Clock& clock() const { return clock_; }
  TDateTime Now() const;

  FlightTable table;
  CountryTable countries;
  RouteBook routes;
  // The stack lists of radar window 1 and 2: their frames fill them, the
  // stack windows show them.
  std::array<StackListModel, 2> stackLists;
  // Window 2's list for tag 2, window 1's for any other tag.
  StackListModel& stackList(int tag) { return stackLists[tag == 2 ? 1 : 0]; }
  NoPositionLog noposLog;

 private:
  const Clock& clock_;
  std::filesystem::path programFolder_;
  TrafficSettings settings_;
  TrafficHooks hooks_;
};

}  // namespace torvask
