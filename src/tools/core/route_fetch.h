#pragma once
// The control window's automatic route fetch: on each run of its timer it
// picks the next aircraft without a route, asks the flight status look-up
// for it and logs the attempt. One aircraft per run, each at most once
// (`routefetched`); after a round through the table the search starts again
// from the first entry after a pause.
#include <functional>
#include <string>

#include "traffic/core/flight_table.h"
#include "traffic/core/routes.h"

namespace torvask {

inline constexpr int kRouteFetchNextMs = 45000;   // after an aircraft was tried
inline constexpr int kRouteFetchPauseMs = 15000;  // after a round, or a "NIL" answer
inline constexpr int kRouteFetchStartMs = 90000;  // the first run after start-up

// What the flight status look-up answers for a flight id: the empty text
// (nothing found), "NIL", or a route; and the answer record's message.
struct FlightStatusAnswer {
  std::string text;
  std::string message;
};
using FlightStatusLookup = std::function<FlightStatusAnswer(const std::string& flightId)>;

// The first entry after `last` worth a try: live, not AIS, with a position,
// not tried yet, a route shorter than 5 characters and a label without "&".
// -1 when there is none up to the end of the table.
int NextRouteCandidate(const FlightTable& table, int last);

struct RouteFetchEnv {
  FlightTable* table = nullptr;
  const RouteBook* routes = nullptr;
  FlightStatusLookup lookup;               // unset: the empty answer
  std::function<void()> processMessages;   // lets waiting messages run after a look-up
  // One log line per attempt: success, the aircraft's label, the message.
  std::function<void(bool, const std::string&, const std::string&)> log;
  bool* lookupBusy = nullptr;              // a web look-up is under way
};

class RouteFetch {
 public:
  explicit RouteFetch(RouteFetchEnv env) : env_(std::move(env)) {}

  // One run (the "Auto fetch" box is checked): tries at most one aircraft
  // and returns the interval until the next run in ms.
  int Tick();
  int lastRouteFlight() const { return lastrouteflight_; }

 private:
  FlightStatusAnswer Ask(const std::string& flightId) const;
  void Log(bool success, const std::string& label, const std::string& message) const;

  RouteFetchEnv env_;
  int lastrouteflight_ = -1;
};

}  // namespace torvask
