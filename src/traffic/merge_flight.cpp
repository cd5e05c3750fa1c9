/*
 * Stores one parsed record in the aircraft table. MergeFlight looks the address up: a known
 * aircraft has its times renewed and its owned fields carried over before the new record replaces
 * the old one, while a new aircraft gets a free entry. The entry is then marked live and completed
 * with flight id, route, label and position, and a new one also with registration and type from
 * the database. The alert patterns are compared last, because they need the finished callsign and
 * registration. The radar windows are told by entry index through the hooks.
 */
#include "traffic/merge_flight.h"

#include <cmath>
#include <numbers>

#include "platform/text_helpers.h"
#include "traffic/feed_numbers.h"

namespace {

constexpr std::size_t kLabelCapacity = 11, kFlightIdCapacity = 11, kRouteCapacity = 32;
constexpr std::size_t kRegistrationCapacity = 20, kTypeCapacity = 6;
// Ages are in seconds. Below kFreshSec the matching time is renewed; below kValidSec the data
// counts as valid.
constexpr int kFreshSec = 5, kValidSec = 15;

std::string Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return std::string(s);
}

void Cut(std::string& s, std::size_t n) {
  if (s.size() > n) s.resize(n);
}

// The fields the table and the other windows own survive an update.
void CarryOwnedFields(Tflight& entry, Tflight& p) {
  // The strings are moved, so the old entry must be overwritten right after this call. A new field
  // that the table or a window owns has to be added here, or each feed line would set it back to
  // the template's value.
  p.registration = std::move(entry.registration);
  p.actype = std::move(entry.actype);
  p.route = std::move(entry.route);
  p.label = std::move(entry.label);
  p.flightid = std::move(entry.flightid);
  p.dbid = entry.dbid;
  p.trailslot = entry.trailslot;
  p.regiscountry = entry.regiscountry;
  p.dbnewrow = entry.dbnewrow;
  p.routefetched = entry.routefetched;
  p.idstate = entry.idstate;
  p.arrival = entry.arrival;
  p.departure = entry.departure;
  p.consolemark = entry.consolemark;
  p.dismissed = entry.dismissed;
  p.vtrend = entry.vtrend;
  p.pickmark = entry.pickmark;
  p.usercolour = std::move(entry.usercolour);
  p.alertmatched = entry.alertmatched;
  p.alertpicked = entry.alertpicked;
  p.noalert = entry.noalert;
  p.emergcolour = entry.emergcolour;
  p.redrow = entry.redrow;
  p.deptext = std::move(entry.deptext);
  p.arrtext = std::move(entry.arrtext);
  p.sqlrow = std::move(entry.sqlrow);
}

void RenewTimes(const Tflight& entry, Tflight& p, TDateTime now) {
  // The parser has already put now into lastseen; a seen level of 50 or less takes that back to
  // the stored time.
  p.lastseen = p.seenlevel > 50 ? now : entry.lastseen;
  // An age of 4 gives now, an age of 5 keeps the stored time. The stored times are read here, so
  // this must run before the entry is replaced.
  p.postime = p.posage < kFreshSec ? now : entry.postime;
  p.alttime = p.postime;
  p.bds40time = p.bds40age < kFreshSec ? now : entry.bds40time;
  p.bds50time = p.bds50age < kFreshSec ? now : entry.bds50time;
  p.bds60time = p.bds60age < kFreshSec ? now : entry.bds60time;
  // These flags are only raised here. The parser and the ageing passes of the table lower them.
  if (p.bds40age < kValidSec) p.bds40valid = true;
  if (p.bds50age < kValidSec) p.bds50valid = true;
  if (p.bds60age < kValidSec) p.bds60valid = true;
  // Falls back on bds60time, so windtime and bds60time are equal after each update.
  p.windtime = p.bds60age < kFreshSec ? now : entry.bds60time;
  if (p.bds60age < kFreshSec) p.windfresh = true;
}

void SetLabel(Tflight& f, bool trimBeforeMark) {
  f.label = Trim(f.flightid);
  if (!f.catsymbol.empty()) f.label += f.catsymbol;
  if (f.labelmark == '1') {
    if (trimBeforeMark) f.label = Trim(f.label);
    f.label += " !";
  }
  // Cut after the mark is added: "ABC123" with " v" and the mark gives "ABC123 v !", ten
  // characters, which fits.
  Cut(f.label, kLabelCapacity);
  // Replaces the altitude label the parser made.
  if (f.catsymbol == " v") f.altlabel = "G---";
}

void SetPosition(TrafficCore& core, int i, Tflight& f) {
  f.lat = static_cast<float>(ReadReal(f.lattext));
  f.lon = static_cast<float>(ReadReal(f.lontext));
  f.coslat = std::cos(f.lat * std::numbers::pi / 180.0);
  RadarHooks& radar = *core.hooks().radar;
  for (int tag = 1; tag <= 2; ++tag) {
    if (!radar.windowVisible(tag)) continue;
    // ringcentre holds two numbers per window: tag 1 uses 0 and 1, tag 2 uses 2 and 3.
    const auto c = static_cast<std::size_t>((tag - 1) * 2);
    radar.fromRadar(i, tag, f.lat, f.lon, core.table.ringcentre[c], core.table.ringcentre[c + 1]);
  }
}

void LookUpDatabase(TrafficCore& core, Tflight& f) {
  AircraftDatabase& db = *core.hooks().database;
  // With the session closed the record stays as it is, and the caller falls back on the country.
  if (!db.sqlActive()) return;
  TAircraftIdent ident;
  const std::string country = core.countries.CountryOfAddress(f.hex);
  if (!db.LookupOrCreateAircraft(f.hex, db.SqlTimestamp(), country, ident, f.dbnewrow)) {
    // A failed look-up empties both texts, so EnrichNewFlight fills the registration from the
    // country instead.
    f.dbid = -1;
    f.registration.clear();
    f.actype.clear();
  } else if (ident.found) {
    f.dbid = ident.id;
    f.registration = ident.registration.substr(0, kRegistrationCapacity);
    f.actype = ident.actype.substr(0, kTypeCapacity);
  }
}

void EnrichNewFlight(TrafficCore& core, int i, Tflight& f) {
  RadarHooks& radar = *core.hooks().radar;
  f.labelmark = '0';  // the " !" mark shows from the second line on
  f.usercolour.clear();
  // The windows keep this mark by index, so one set for an earlier aircraft in the entry must go.
  radar.setUserColored(i, false);
  f.dbnewrow = false;
  LookUpDatabase(core, f);
  if (f.registration.empty()) {
    // The first 7 characters of the country stand in for a registration, and regiscountry records
    // that. This comes after the database look-up and before the flight id, which may be built
    // from it.
    f.registration = core.countries.CountryOfAddress(f.hex).substr(0, 7);
    f.regiscountry = true;
  }
  if (f.callsign.empty() || f.callsign.front() == '@') {
    // Without a usable callsign the id shows its source: "&AB-CDE" from the registration,
    // "~00001F" from the address.
    f.flightid = f.registration.empty() ? "~" + f.hex : "&" + f.registration;
    Cut(f.flightid, kFlightIdCapacity);
  } else {
    f.flightid = f.callsign;
    Cut(f.flightid, kFlightIdCapacity);
    f.route = core.routes.LookupRoute(f.callsign, f);
    Cut(f.route, kRouteCapacity);
  }
  SetLabel(f, false);
  if (f.nopos) return;
  for (int tag = 1; tag <= 2; ++tag) {
    // An entry can be reused, so the source left by its earlier aircraft is set to 0 before the
    // label is placed.
    radar.setLabelPosSource(tag, i, 0);
    radar.placeLabelByTrack(tag, i, f.track);
  }
  SetPosition(core, i, f);
  // Gives the trail its first point at once; later ones come from ExpireFlights.
  AddTrailPoint(core.table.trails[static_cast<std::size_t>(i)], f.altfl, f.lat, f.lon);
}

void UpdateKnownFlight(TrafficCore& core, int i, Tflight& f) {
  RadarHooks& radar = *core.hooks().radar;
  f.plotcode = "0";
  const bool hasCallsign = !f.callsign.empty() && f.callsign.front() != '@';
  // The route is looked up only when the id changes. The parser keeps at most 8 characters of a
  // callsign, so the cut to 11 does not make the two differ again on the next line. A line without
  // callsign leaves the carried id and route alone.
  if (hasCallsign && (f.flightid != f.callsign || f.flightid.starts_with('~') ||
                      f.flightid.starts_with('&'))) {
    f.flightid = f.callsign;
    Cut(f.flightid, kFlightIdCapacity);
    f.route = core.routes.LookupRoute(f.callsign, f);
    Cut(f.route, kRouteCapacity);
    if (f.idstate == 1) f.idstate = 2;
  }
  SetLabel(f, true);
  if (f.nopos) return;
  for (int tag = 1; tag <= 2; ++tag)
    if (radar.labelPosSource(tag, i) >= 0) radar.placeLabelByTrack(tag, i, f.track);
  SetPosition(core, i, f);
}

bool MatchesAlert(const Tflight& f, const std::string& pattern, bool exact) {
  const std::string callsign = Trim(f.callsign), registration = Trim(f.registration);
  if (exact) return pattern == callsign || pattern == f.hex || pattern == registration;
  // find would report an empty pattern at position 0 of any text and so match every aircraft.
  if (pattern.empty()) return pattern == f.hex;  // an empty pattern occurs in no text
  // Part of a callsign or registration is enough, but the address must match as a whole: "ABC"
  // matches callsign "ABC12" and not address "ABC123".
  return callsign.find(pattern) != std::string::npos || pattern == f.hex ||
         registration.find(pattern) != std::string::npos;
}

void MatchAlerts(TrafficCore& core, int i, Tflight& f) {
  // alertmatched is carried from update to update, so an aircraft that has matched is not compared
  // again.
  if (f.noalert || f.alertmatched) return;
  AlertList& alerts = *core.hooks().alerts;
  for (int k = 0; k < alerts.count(); ++k) {
    if (!alerts.checked(k)) continue;
    const std::string line = alerts.line(k);
    const auto colon = line.find(':');
    // "ABC12: note" gives the pattern "ABC12"; a line without ":" gives an empty one.
    const std::string pattern = colon == std::string::npos ? std::string() : line.substr(0, colon);
    if (!MatchesAlert(f, pattern, alerts.exactSyntax())) continue;
    f.alertmatched = true;
    if (alerts.makePicked()) {
      f.alertpicked = true;
      core.hooks().radar->setPickedFlight(i);
      // Unchecking the line keeps it from matching further aircraft. The loop goes on, so other
      // lines can still match this one.
      if (alerts.firstOnly()) alerts.setChecked(k, false);
    }
  }
}

}  // namespace

// parsed is moved from, so the caller must not use its contents afterwards.
void MergeFlight(TrafficCore& core, Tflight& parsed, TDateTime now) {
  FlightTable& table = core.table;
  int i = table.FindFlight(parsed.hex);
  const bool known = i >= 0;
  if (known) {
    Tflight& entry = table.flights[static_cast<std::size_t>(i)];
    RenewTimes(entry, parsed, now);
    CarryOwnedFields(entry, parsed);
    // This overwrites dropped and released too, which is why MarkLive has to follow.
    entry = std::move(parsed);
    // The parser sets this flag with each callsign; clearing it here leaves it set only after the
    // merge that first stored the aircraft.
    entry.idchanged2 = false;
  } else {
    i = table.AllocFlight();
    if (i < 0) return;  // table full: the aircraft is not stored
    Tflight& entry = table.flights[static_cast<std::size_t>(i)];
    // AllocFlight has just reserved this trail slot, and the assignment below would lose it.
    const auto slot = entry.trailslot;
    entry = std::move(parsed);
    entry.trailslot = slot;
    entry.plotcode = "0";
    entry.isais = false;
    entry.isnew = true;
  }
  Tflight& f = table.flights[static_cast<std::size_t>(i)];
  f.active = 1;
  table.MarkLive(i);  // dropped and released := false
  f.updlog = true;
  if (known)
    UpdateKnownFlight(core, i, f);
  else
    EnrichNewFlight(core, i, f);
  MatchAlerts(core, i, f);
}
