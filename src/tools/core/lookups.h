#pragma once
// The registration look-ups of an aircraft by its Mode-S address and the
// flight status look-up of a flight by its id. All three are switched off:
// each answers at once that nothing was found. They take no HTTP client, so
// none of them can send a request, and they change no state.
#include <string>

namespace torvask {

// The answer of a registration look-up. Callers start it empty.
struct TGASDataset {
  std::string modes;         // at most 6
  std::string registration;  // at most 12
  std::string icaotype;      // at most 6
  std::string type;
  std::string icaooperator;  // at most 12
  std::string operatorname;
};

// One flight status answer; nothing fills it, so it stays empty.
struct TFlightStats {
  std::string airline, flightnumber;
  std::string iata, icao;                  // the airline's codes, at most 3 each
  std::string origin, destination;         // airport codes, at most 3 each
  std::string originname, origincity, originterminal, origingate;
  std::string destinationname, destinationcity, destinationterminal, destinationgate;
  std::string scheduleddeparture, estimateddeparture, actualdeparture;
  std::string scheduledarrival, estimatedarrival, actualarrival;
  std::string status, date, duration, equipment, delay, distance, registration;
  std::string route, message;
};

// False; `dataset` stays as the caller passed it.
bool LookupGas(const std::string& address, TGASDataset& dataset);
// False; `dataset` stays as passed, and no request is counted.
bool LookupRegistrationDb(const std::string& address, TGASDataset& dataset);
// `answer` := the empty text; `stats` stays as passed. `flightId` comes upper-cased,
// `yesterday` from the details window's box, `automatic` true from the timed fetch.
void LookupFlightStatus(const std::string& flightId, bool yesterday, bool automatic,
                        std::string& answer, TFlightStats& stats);

}  // namespace torvask
