/*
 * Forwards flight ageing to the flight table and supplies shared default objects for the hooks.
 * Each default is built on first call and is the same instance for all callers.
 */
#include "traffic/traffic_hooks.h"

#include "traffic/flight_table.h"

void FlightLists::UpdateFlightLists(FlightTable& table, TDateTime now, TDateTime uinactive,
                                    TDateTime udrop) {
  table.AgeFlightsWithoutPosition(now, uinactive, udrop);
}

AircraftDatabase& NullAircraftDatabase() {
  static AircraftDatabase db;
  return db;
}

RadarHooks& NullRadarHooks() {
  static RadarHooks radar;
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
