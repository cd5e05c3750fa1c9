/*
 * Holds the shared default hooks, plus the default flight-list pass, which only ages aircraft
 * without position.
 */
#include "traffic/core/traffic_hooks.h"

#include "traffic/core/flight_table.h"

namespace torvask {

void FlightLists::UpdateFlightLists(FlightTable& table, TDateTime now, TDateTime uinactive,
                                    TDateTime udrop) {
  table.AgeFlightsWithoutPosition(now, uinactive, udrop);
}

// The one static instance has a fixed address, which UnsetTrafficHooks compares to find hooks
// nobody replaced.
AircraftDatabase& NullAircraftDatabase() {
  static AircraftDatabase db;
  return db;
}

RadarHooks& NullRadarHooks() {
  static NoRadarWindows radar;
  return radar;
}

FlightLists& DefaultFlightLists() {
  static FlightLists lists;
  return lists;
}

AlertList& NullAlertList() {
  static AlertList alerts;
  return alerts;
}

}  // namespace torvask
