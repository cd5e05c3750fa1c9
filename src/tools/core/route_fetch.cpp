/*
 * Fills in missing routes, one aircraft per timer run. Tick takes the next candidate after
 * lastrouteflight_, asks the look-up about its label, lets waiting messages run and then stores
 * the answer; its return value is the wait until the next run. The table can change while messages
 * run, so the entry is fetched and compared again before it is written.
 */
#include "tools/core/route_fetch.h"

#include "platform/text_helpers.h"

namespace torvask {

namespace {

// Without leading and trailing blanks and control characters.
std::string Trimmed(std::string_view text) { return std::string(TrimBlanksAndControls(text)); }

bool Candidate(const Tflight& f) {
  if (f.dropped || f.isais || f.nopos || f.routefetched) return false;
  if (f.route.size() >= 5) return false;
  const std::string label = Trimmed(f.label);
  return !label.empty() && label.find('&') == std::string::npos;
}

}  // namespace

int NextRouteCandidate(const FlightTable& table, int last) {
  const int count = static_cast<int>(table.flights.size());
  for (int i = last < -1 ? 0 : last + 1; i < count; ++i)
    if (Candidate(table.flights[static_cast<std::size_t>(i)])) return i;
  return -1;
}

FlightStatusAnswer RouteFetch::Ask(const std::string& flightId) const {
  return env_.lookup ? env_.lookup(flightId) : FlightStatusAnswer{};
}

void RouteFetch::Log(bool success, const std::string& label, const std::string& message) const {
  if (env_.log) env_.log(success, label, message);
}

int RouteFetch::Tick() {
  const int i = NextRouteCandidate(*env_.table, lastrouteflight_);
  if (i < 0) {
    lastrouteflight_ = -1;
    return kRouteFetchPauseMs;
  }
  lastrouteflight_ = i;
  bool busy = false;
  // Without a shared flag the local one takes the writes, so the code below needs no null check.
  bool& lookupBusy = env_.lookupBusy ? *env_.lookupBusy : busy;
  lookupBusy = true;
  const Tflight& before = env_.table->flights[static_cast<std::size_t>(i)];
  // Copies, because after the messages have run the reference may show another aircraft or no
  // longer be valid.
  const std::string hex = before.hex;
  const std::string label = Trimmed(before.label);
  const FlightStatusAnswer answer = Ask(label);
  if (env_.processMessages) env_.processMessages();
  lookupBusy = false;

  // The messages that ran may have dropped the aircraft or given its slot
  // to another one: the answer belongs to the address it was asked for.
  Tflight& entry = env_.table->flights[static_cast<std::size_t>(i)];
  const bool sameAircraft = !entry.dropped && entry.hex == hex;
  const bool found = !answer.text.empty() && answer.text != "NIL";
  if (sameAircraft) {
    if (found) {
      entry.route = answer.text.substr(0, 32);
      entry.routefetched = true;
      if (env_.routes) env_.routes->LookupRoute(entry.callsign, entry);  // the console marks
    } else {
      // An empty or "NIL" answer also sets the mark, so Candidate passes over this entry while the
      // mark stands.
      entry.routefetched = true;
    }
    Log(found, label, answer.message);
  }
  return answer.text == "NIL" ? kRouteFetchPauseMs : kRouteFetchNextMs;
}

}  // namespace torvask
