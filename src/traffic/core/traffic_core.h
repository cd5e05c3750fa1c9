#pragma once
// The one object that owns the traffic state of the display: the aircraft
// table, the country table, the route book and the settings they read, with
// the hooks into the windows and tools around them. The main window creates
// it once; the feed tick, the merge and the tool windows work through it.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "traffic/core/countries.h"
#include "traffic/core/feed_parser.h"
#include "traffic/core/flight_table.h"
#include "traffic/core/nopos_log.h"
#include "traffic/core/routes.h"
#include "traffic/core/skipped_lookups.h"
#include "traffic/core/stack_list_model.h"
#include "traffic/core/traffic_hooks.h"

namespace torvask {

// The core starts with the do-nothing forms, so it runs (and is tested) on
// its own; the assembled program must replace every one of them.
struct TrafficHooks {
  AircraftDatabase* database = &NullAircraftDatabase();
  RadarHooks* radar = &NullRadarHooks();
  FlightLists* lists = &DefaultFlightLists();
  AlertList* alerts = &NullAlertList();
};

// The names of the hooks that still are the core's do-nothing forms.
std::vector<std::string> UnsetTrafficHooks(const TrafficHooks& hooks);

class TrafficCore {
 public:
  TrafficCore(const Clock& clock, std::filesystem::path programFolder);

  // The parser's options (QNH, transition altitude, wind and OAT labels).
  // Their owners are the windows that show them: the feed reads them anew
  // before each tick. The time-outs live in `table.timeouts` and the home
  // airport in `routes`, where the windows change them and the tick reads
  // them; nothing keeps a second copy that could be put back over them.
  ParseOptions& parseOptions() { return parse_; }
  const ParseOptions& parseOptions() const { return parse_; }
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
  // New aircraft waiting for their database look-up (merge_flight.h).
  SkippedLookups skippedLookups{kMaxFlights};

 private:
  const Clock& clock_;
  std::filesystem::path programFolder_;
  ParseOptions parse_;
  TrafficHooks hooks_;
};

}  // namespace torvask
