/*
 * Stores a parsed aircraft in the flight table and completes it with database, country, route,
 * label and alert data. MergeFlight looks the address up: a known aircraft goes through
 * RenewTimes, AssignLineFields and UpdateKnownFlight, a new one through AllocFlight,
 * AssignFlightRecord and EnrichNewFlight, and both end in MatchAlerts. A look-up that the database
 * skipped leaves the slot index in core.skippedLookups, which RetrySkippedLookups works off later.
 * Label and flight id depend on the registration, so it is settled before them on each path.
 */
#include "traffic/core/merge_flight.h"

#include <cmath>
#include <numbers>

#include "platform/text_helpers.h"
#include "traffic/core/feed_numbers.h"

namespace torvask {

namespace {

constexpr std::size_t kLabelCapacity = 11, kFlightIdCapacity = 11, kRouteCapacity = 32;
constexpr std::size_t kRegistrationCapacity = 20, kTypeCapacity = 6;
// An age below kFreshSec moves a time to now, one below kValidSec sets a valid flag. An age of 7
// therefore marks the data valid but keeps the old time; an unset age (9999) does neither.
constexpr int kFreshSec = 5, kValidSec = 15;

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

void Cut(std::string& s, std::size_t n) {
  if (s.size() > n) s.resize(n);
}

std::string_view Head(std::string_view s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// Known aircraft: the times come from the line when its data are fresh,
// else they stay as the entry had them.
void RenewTimes(const Tflight& entry, Tflight& p, TDateTime now) {
  // The results go into the parsed record, not the entry. An unset level is 0, so such a line
  // keeps the old time.
  p.lastseen = p.seenlevel > 50 ? now : entry.lastseen;
  p.postime = p.posage < kFreshSec ? now : entry.postime;
  p.alttime = p.postime;
  p.bds40time = p.bds40age < kFreshSec ? now : entry.bds40time;
  p.bds50time = p.bds50age < kFreshSec ? now : entry.bds50time;
  p.bds60time = p.bds60age < kFreshSec ? now : entry.bds60time;
  if (p.bds40age < kValidSec) p.bds40valid = true;
  if (p.bds50age < kValidSec) p.bds50valid = true;
  if (p.bds60age < kValidSec) p.bds60valid = true;
  p.windtime = p.bds60age < kFreshSec ? now : entry.bds60time;
  if (p.bds60age < kFreshSec) p.windfresh = true;
}

// label := flight id trimmed + category symbol (+ " !"), at most 11 characters.
void SetLabel(Tflight& f, bool trimBeforeMark) {
  const std::string_view id = TrimView(f.flightid);
  // At most 61 characters pass, and the two of " !" make 63, which fits the buffer of 64.
  if (id.size() + f.catsymbol.size() < 62) {
    char buf[64];
    std::size_t n = 0;
    for (char c : id) buf[n++] = c;
    for (char c : f.catsymbol) buf[n++] = c;
    std::string_view label(buf, n);
    if (f.labelmark == '1') {
      // Trimming drops blanks at the end of the symbol, so that only one blank stands before the
      // "!".
      if (trimBeforeMark) label = TrimView(label);
      // Trimming may have moved the start of the view, so the write position is taken from the
      // view and not from n.
      char* tail = buf + (label.data() - buf) + label.size();
      tail[0] = ' ';
      tail[1] = '!';
      label = std::string_view(label.data(), label.size() + 2);
    }
    // The cut comes after the mark: a 10-character id without a symbol grows to 12 with " !" and
    // loses the "!" again.
    StoreText(f.label, Head(label, kLabelCapacity));
  } else {
    std::string label = std::string(id) + f.catsymbol;
    if (f.labelmark == '1') {
      if (trimBeforeMark) label = Trim(label);
      label += " !";
    }
    Cut(label, kLabelCapacity);
    f.label = std::move(label);
  }
  if (f.catsymbol == " v") StoreText(f.altlabel, "G---");
}

void SetPosition(TrafficCore& core, int i, Tflight& f) {
  f.lat = static_cast<float>(ReadReal(f.lattext));
  f.lon = static_cast<float>(ReadReal(f.lontext));
  f.coslat = std::cos(f.lat * std::numbers::pi / 180.0);
  RadarHooks& radar = *core.hooks().radar;
  for (int tag = 1; tag <= 2; ++tag) {
    if (!radar.windowVisible(tag)) continue;
    // Window 1 reads ringcentre[0] and [1], window 2 reads [2] and [3].
    const auto c = static_cast<std::size_t>((tag - 1) * 2);
    radar.fromRadar(i, tag, f.lat, f.lon, core.table.ringcentre[c], core.table.ringcentre[c + 1]);
  }
}

// A callsign that starts with "@" counts as none, so the flight id is then built from the
// registration or the address.
bool HasCallsign(const Tflight& f) { return !f.callsign.empty() && f.callsign.front() != '@'; }

// The database's row of a new aircraft. False without one; `skipped` then
// tells a look-up that waits for a later tick.
bool AskDatabase(TrafficCore& core, Tflight& f, TAircraftIdent& ident, bool& skipped) {
  AircraftDatabase& db = *core.hooks().database;
  const std::string country = core.countries.CountryOfAddress(f.hex);
  const bool answered = db.LookupOrCreateAircraft(f.hex, db.SqlTimestamp(), country, ident, f.dbnewrow);
  // Tells a look-up that was put off from one that failed; only the first is worth queueing.
  skipped = !answered && db.lastLookupSkipped();
  return answered;
}

void TakeIdent(Tflight& f, const TAircraftIdent& ident) {
  f.dbid = ident.id;
  f.registration = ident.registration.substr(0, kRegistrationCapacity);
  f.actype = ident.actype.substr(0, kTypeCapacity);
}

void LookUpDatabase(TrafficCore& core, int i, Tflight& f) {
  core.skippedLookups.forget(i);  // of an aircraft the slot held before
  if (!core.hooks().database->sqlActive()) return;
  TAircraftIdent ident;
  bool skipped = false;
  if (!AskDatabase(core, f, ident, skipped)) {
    // Set for a failed and for a skipped look-up alike. An answer without a row instead leaves id,
    // registration and type as the parsed record gave them.
    f.dbid = -1;
    f.registration.clear();
    f.actype.clear();
    if (skipped) core.skippedLookups.add(i);
  } else if (ident.found) {
    TakeIdent(f, ident);
  }
}

// Without a registration of its own an aircraft shows its country.
void RegistrationOrCountry(TrafficCore& core, Tflight& f) {
  if (!f.registration.empty()) return;
  f.registration = core.countries.CountryOfAddress(f.hex).substr(0, 7);
  // Records that the text is a country, not a registration; RetrySkippedLookups clears it once a
  // row is found.
  f.regiscountry = true;
}

// The flight id of an aircraft without callsign.
void IdFromRegistration(Tflight& f) {
  // The first character marks an id that is not a callsign: address 4CA123 without a registration
  // gives "~4CA123", registration D-ABCD gives "&D-ABCD". UpdateKnownFlight and
  // RetrySkippedLookups test for these marks before they replace the id.
  f.flightid = f.registration.empty() ? "~" + f.hex : "&" + f.registration;
  Cut(f.flightid, kFlightIdCapacity);
}

void EnrichNewFlight(TrafficCore& core, int i, Tflight& f) {
  RadarHooks& radar = *core.hooks().radar;
  f.labelmark = '0';  // the " !" mark shows from the second line on
  f.usercolour.clear();
  radar.setUserColored(i, false);
  f.dbnewrow = false;
  LookUpDatabase(core, i, f);
  // Has to follow the look-up, which may fill or clear the registration, and precede
  // IdFromRegistration, which reads it.
  RegistrationOrCountry(core, f);
  if (!HasCallsign(f)) {
    IdFromRegistration(f);
  } else {
    f.flightid = f.callsign;
    Cut(f.flightid, kFlightIdCapacity);
    f.route = core.routes.LookupRoute(f.callsign, f);
    Cut(f.route, kRouteCapacity);
  }
  SetLabel(f, false);
  if (f.nopos) return;
  for (int tag = 1; tag <= 2; ++tag) {
    radar.setLabelPosSource(tag, i, 0);
    radar.placeLabelByTrack(tag, i, f.track);
  }
  SetPosition(core, i, f);
  AddTrailPoint(core.table.trails[static_cast<std::size_t>(i)], f.altfl, f.lat, f.lon);
}

void UpdateKnownFlight(TrafficCore& core, int i, Tflight& f) {
  RadarHooks& radar = *core.hooks().radar;
  StoreText(f.plotcode, "0");
  // The route is looked up again only when the callsign brings a new id. A line without a callsign
  // keeps the id and route, which AssignLineFields leaves alone.
  if (HasCallsign(f) && (f.flightid != f.callsign || f.flightid.starts_with('~') ||
                         f.flightid.starts_with('&'))) {
    StoreText(f.flightid, Head(f.callsign, kFlightIdCapacity));
    f.route = core.routes.LookupRoute(f.callsign, f);
    Cut(f.route, kRouteCapacity);
    if (f.idstate == 1) f.idstate = 2;
  }
  SetLabel(f, true);
  if (f.nopos) return;
  // Only labels with a source of 0 or more are placed again by the track; a new aircraft with a
  // position starts at 0.
  for (int tag = 1; tag <= 2; ++tag)
    if (radar.labelPosSource(tag, i) >= 0) radar.placeLabelByTrack(tag, i, f.track);
  SetPosition(core, i, f);
}

bool MatchesAlert(const Tflight& f, const std::string& pattern, bool exact) {
  const std::string callsign = Trim(f.callsign), registration = Trim(f.registration);
  // The address must match whole in both modes; only callsign and registration may match in part.
  // Pattern "KLM" finds callsign "KLM123" in the loose mode but not in the exact one.
  if (exact) return pattern == callsign || pattern == f.hex || pattern == registration;
  if (pattern.empty()) return pattern == f.hex;  // an empty pattern occurs in no text
  return callsign.find(pattern) != std::string::npos || pattern == f.hex ||
         registration.find(pattern) != std::string::npos;
}

void MatchAlerts(TrafficCore& core, int i, Tflight& f) {
  // Once matched, an aircraft is not tested again on later lines while the flag stays set.
  if (f.noalert || f.alertmatched) return;
  AlertList& alerts = *core.hooks().alerts;
  for (int k = 0; k < alerts.count(); ++k) {
    if (!alerts.checked(k)) continue;
    const std::string line = alerts.line(k);
    const auto colon = line.find(':');
    // The pattern is the text before the first colon; a line without a colon gives an empty one.
    const std::string pattern = colon == std::string::npos ? std::string() : line.substr(0, colon);
    if (!MatchesAlert(f, pattern, alerts.exactSyntax())) continue;
    f.alertmatched = true;
    if (alerts.makePicked()) {
      f.alertpicked = true;
      core.hooks().radar->setPickedFlight(i);
      // Unchecking the line keeps it from picking further aircraft. The loop goes on, so other
      // checked lines can still match this one.
      if (alerts.firstOnly()) alerts.setChecked(k, false);
    }
  }
}

}  // namespace

void RetrySkippedLookups(TrafficCore& core) {
  SkippedLookups& waiting = core.skippedLookups;
  if (!core.hooks().database->sqlActive()) {
    waiting.clear();
    return;
  }
  // Each pass either forgets the oldest index or returns, so the loop ends. Indexes are queued,
  // not addresses, hence the test for a released slot.
  for (int i = waiting.oldest(); i >= 0; i = waiting.oldest()) {
    Tflight& f = core.table.flights[static_cast<std::size_t>(i)];
    if (f.released) {  // gone meanwhile
      waiting.forget(i);
      continue;
    }
    TAircraftIdent ident;
    bool skipped = false;
    const bool answered = AskDatabase(core, f, ident, skipped);
    if (skipped) return;  // the rest wait for the next tick, in their order
    waiting.forget(i);
    // Without a row the aircraft keeps what the merge gave it.
    if (!answered || !ident.found) continue;
    // As if the merge had found the row: the registration, and what shows it.
    TakeIdent(f, ident);
    // Cleared first, so that the next call sets it again only if the row has no registration.
    f.regiscountry = false;
    RegistrationOrCountry(core, f);
    // An id taken from a callsign stays; only one built from registration or address is rebuilt.
    if (!HasCallsign(f) && (f.flightid.starts_with('&') || f.flightid.starts_with('~'))) {
      IdFromRegistration(f);
      SetLabel(f, true);
    }
  }
}

void MergeFlight(TrafficCore& core, Tflight& parsed, TDateTime now) {
  FlightTable& table = core.table;
  int i = table.FindFlight(parsed.hex);
  const bool known = i >= 0;
  if (known) {
    // Only the fields the line brings are written; those the table and the
    // windows own stay in place.
    Tflight& entry = table.flights[static_cast<std::size_t>(i)];
    // Reads the old times of the entry, so it must run before the line's fields are copied over
    // them.
    RenewTimes(entry, parsed, now);
    AssignLineFields(entry, parsed);
    entry.idchanged2 = false;
  } else {
    i = table.AllocFlight();
    if (i < 0) return;  // table full: the aircraft is not stored
    Tflight& entry = table.flights[static_cast<std::size_t>(i)];
    // The display slot came from AllocFlight, and copying the whole record would overwrite it, so
    // it is saved here and put back.
    const auto slot = entry.trailslot;
    AssignFlightRecord(entry, parsed);
    entry.trailslot = slot;
    StoreText(entry.plotcode, "0");
    entry.isais = false;
    entry.isnew = true;
  }
  Tflight& f = table.flights[static_cast<std::size_t>(i)];
  f.active = 1;
  // Comes after the copy, since a new entry needs its address to be indexed and the parsed record
  // brings its own `dropped` and `released`.
  table.MarkLive(i);  // dropped and released := false
  f.updlog = true;
  if (known)
    UpdateKnownFlight(core, i, f);
  else
    EnrichNewFlight(core, i, f);
  // Runs last because a new aircraft gets its registration, which the patterns are compared with,
  // only in EnrichNewFlight.
  MatchAlerts(core, i, f);
}

}  // namespace torvask
