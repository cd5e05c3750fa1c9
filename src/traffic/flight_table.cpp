/*
 * Keeps the aircraft in a fixed array of kMaxFlights records, with a trail beside each at the same
 * index. An entry is taken with AllocFlight, filled by the caller, made live by MarkLive, dropped
 * when not heard for a while and released for reuse later still. live_ maps an address to its
 * entry and firstFree_ is a lower bound for the search for a free one, so changes to released
 * should go through the methods that keep both right. ExpireFlights ages entries with a position
 * and AgeFlightsWithoutPosition the others, each comparing stored times with limits given as
 * points in time.
 */
#include "traffic/flight_table.h"

#include <algorithm>

namespace {

constexpr double kMinutesPerDay = 1440.0;

void RemoveTildes(std::string& s) { s.erase(std::remove(s.begin(), s.end(), '~'), s.end()); }

}  // namespace

void ResetFlightRecord(Tflight& f) {
  // The age fields and the seen level are not part of the template.
  const auto seen = f.seenlevel;
  const auto a40 = f.bds40age, a50 = f.bds50age, a60 = f.bds60age, pos = f.posage;
  f = Tflight{};
  f.seenlevel = seen;
  f.bds40age = a40;
  f.bds50age = a50;
  f.bds60age = a60;
  f.posage = pos;
}

void ResetTrail(Ttrail& t) {
  // The old points stay in the array; only count and wrapped tell which of them belong to the
  // trail.
  t.count = 0;
  t.wrapped = false;
}

void AddTrailPoint(Ttrail& t, std::int32_t altitude, float lat, float lon) {
  // Brings a count outside the array back to 0, so the write below stays in range.
  if (t.count >= kTrailLength || t.count < 0) {
    t.count = 0;
    t.wrapped = true;
  }
  t.points[static_cast<std::size_t>(t.count)] = {lat, lon, static_cast<float>(altitude)};
  // count is the next cell to write. After the last cell it goes back to 0 and new points replace
  // the oldest, so a count of 0 means an empty trail only while wrapped is false.
  if (++t.count >= kTrailLength) {
    t.count = 0;
    t.wrapped = true;
  }
}

FlightTable::FlightTable(RadarHooks& radar)
    : flights(kMaxFlights),
      trails(kMaxFlights),
      atctrailused(kMaxFlights, 0),
      atctrails(kMaxFlights),
      radar_(&radar) {}

void FlightTable::ClearFlight(int index) {
  if (index < 0 || index >= kMaxFlights) return;
  // Must come before the reset, which wipes the address that Unindex looks up.
  Unindex(index);
  ResetFlightRecord(flights[static_cast<std::size_t>(index)]);
  firstFree_ = std::min(firstFree_, index);
  radar_->clearRaster(index);
}

void FlightTable::ClearAllFlights() {
  for (int i = 0; i < kMaxFlights; ++i) ClearFlight(i);
  radar_->clearFollowed();
}

void FlightTable::ResetPeers() {
  for (auto& p : peers) p.free = true;
}

// Also finds a dropped entry until it is released, so an aircraft heard again gets its old entry
// back. An address missing from the index counts as absent without a search of the table.
int FlightTable::FindFlight(const std::string& hex) const {
  const auto it = live_.find(hex);
  if (it == live_.end()) return -1;
  const auto& f = flights[static_cast<std::size_t>(it->second)];
  if (!f.released && f.hex == hex) return it->second;
  // The entry was changed behind the index's back: search the table and
  // mend the index.
  for (int i = 0; i < kMaxFlights; ++i) {
    const auto& g = flights[static_cast<std::size_t>(i)];
    if (!g.released && g.hex == hex) return it->second = i;
  }
  live_.erase(it);
  return -1;
}

// The address must be in the record before this call, as it becomes the key of the index.
void FlightTable::MarkLive(int index) {
  auto& f = flights[static_cast<std::size_t>(index)];
  f.dropped = false;
  if (!f.released) return;  // live already, and indexed
  f.released = false;
  const auto [it, added] = live_.try_emplace(f.hex, index);
  if (added || it->second == index) return;
  // Keep the lowest live entry of an address.
  const auto& held = flights[static_cast<std::size_t>(it->second)];
  // If the index holds live entry 12 for the same address, entry 5 replaces it; if it holds live
  // entry 3, that one stays.
  if (held.released || held.hex != f.hex || index < it->second) it->second = index;
}

void FlightTable::Unindex(int index) {
  const auto& f = flights[static_cast<std::size_t>(index)];
  const auto it = live_.find(f.hex);
  // Another entry with the same address may own the index line, and then it must stay.
  if (it != live_.end() && it->second == index) live_.erase(it);
}

int FlightTable::AllocFlight() {
  // No entry below firstFree_ is free. With 3 and 4 live and 5 released, a start at 3 gives 5.
  int i = firstFree_;
  while (i < kMaxFlights && !flights[static_cast<std::size_t>(i)].released) ++i;
  firstFree_ = i;
  if (i == kMaxFlights) return -1;
  ResetTrail(trails[static_cast<std::size_t>(i)]);
  auto& f = flights[static_cast<std::size_t>(i)];
  const auto free = std::find(atctrailused.begin(), atctrailused.end(), 0);
  if (free != atctrailused.end()) {
    const auto j = static_cast<std::size_t>(free - atctrailused.begin());
    f.trailslot = static_cast<std::int32_t>(j);
    atctrailused[j] = 1;
    for (auto& p : atctrails[j]) p.kind = 0;
  } else {
    // A full slot map is no error: the last slot is shared.
    f.trailslot = kMaxFlights - 1;
    atctrailused[kMaxFlights - 1] = 1;
  }
  // The entry still counts as released, so a second call before MarkLive would return the same
  // index.
  return i;
}

void FlightTable::SetInactiveSecs(std::int32_t secs) {
  // Going from 60 to 120 empties every trail; a lower or equal value keeps them.
  if (secs > timeouts.inactivesecs)
    for (auto& t : trails) ResetTrail(t);
  timeouts.inactivesecs = secs;
}

TDateTime FlightTable::ReleaseThreshold(TDateTime now) const {
  // TDateTime counts days, so a time-out of 36 minutes is 36 / 1440 = 0.025.
  return now - timeouts.deletedtimeout / kMinutesPerDay;
}

// Callers test released first: the record keeps its trailslot, so a second release could free a
// slot that another aircraft holds by then.
void FlightTable::ReleaseSlot(int index) {
  Unindex(index);
  auto& f = flights[static_cast<std::size_t>(index)];
  f.released = true;
  firstFree_ = std::min(firstFree_, index);
  if (f.trailslot >= 0 && f.trailslot < kMaxFlights)
    atctrailused[static_cast<std::size_t>(f.trailslot)] = 0;
}

void FlightTable::DropFlight(int index) {
  auto& f = flights[static_cast<std::size_t>(index)];
  f.active = 0;
  f.bds40valid = f.bds50valid = f.bds60valid = false;
  f.altcurrent = 0;
  // The entry stays in the index and keeps its texts until ReleaseSlot, so a later merge can
  // revive it.
  f.dropped = true;
  ResetTrail(trails[static_cast<std::size_t>(index)]);
  radar_->flightDropped(index);
  f.bds40seen = false;
}

void FlightTable::ExpireFlights(TDateTime now, TDateTime tinactive, TDateTime tdrop) {
  const TDateTime trelease = ReleaseThreshold(now);
  for (int i = 0; i < kMaxFlights; ++i) {
    auto& f = flights[static_cast<std::size_t>(i)];
    // Tested before the drop below, so an entry dropped in this pass is released in a later one at
    // the earliest.
    if (f.dropped && !f.released && f.lastseen < trelease) ReleaseSlot(i);
    if (f.lattext.empty() || f.lontext.empty()) f.nopos = true;
    // Blank entries have no position texts and leave here as well.
    if (f.dropped || f.nopos) continue;
    if (!f.isais) {
      if (f.lastseen < tinactive) {
        f.active = 0;
        f.bds40valid = f.bds50valid = f.bds60valid = false;
        f.altcurrent = 0;
      } else {
        if (f.bds40valid && f.bds40time < tinactive) f.bds40valid = false;
        if (f.bds50valid && f.bds50time < tinactive) f.bds50valid = false;
        if (f.bds60valid && f.bds60time < tinactive) f.bds60valid = false;
        if (f.altcurrent == 1 && f.alttime < tinactive) f.altcurrent = 0;
        // Winds age like the other air data they are made from.
        if (f.windfresh && f.windtime < tinactive) {
          f.windfresh = false;
          // The wind text stays readable and loses only its "~" marks.
          RemoveTildes(f.windtext);
        }
        f.active = 1;
      }
      if (f.lastseen < tdrop) DropFlight(i);
    }
    // DropFlight may just have emptied the trail, hence the second look at dropped. An aircraft
    // kept gets one point per pass, heard or not.
    if (!f.dropped && !f.isais)
      AddTrailPoint(trails[static_cast<std::size_t>(i)], f.altfl, f.lat, f.lon);
  }
}

void FlightTable::AgeFlightWithoutPosition(int index, TDateTime trelease, TDateTime uinactive,
                                           TDateTime udrop) {
  auto& f = flights[static_cast<std::size_t>(index)];
  // ExpireFlights may have released the entry already; the released test prevents a second
  // release.
  if (f.dropped && f.nopos && !f.released && f.lastseen < trelease) ReleaseSlot(index);
  if (!f.nopos || f.dropped) return;
  if (f.lastseen < uinactive) {
    f.active = 0;
    f.bds40valid = f.bds50valid = f.bds60valid = false;
    f.altcurrent = 0;
  } else {
    if (f.bds40time < uinactive) f.bds40valid = false;
    if (f.bds50time < uinactive) f.bds50valid = false;
    if (f.bds60time < uinactive) f.bds60valid = false;
    if (f.alttime < uinactive) f.altcurrent = 0;
    f.active = 1;
  }
  // Sets only the flag: the trail is left as it is and the radar windows are not told.
  if (f.lastseen < udrop) f.dropped = true;
}

void FlightTable::AgeFlightsWithoutPosition(TDateTime now, TDateTime uinactive, TDateTime udrop) {
  const TDateTime trelease = ReleaseThreshold(now);
  for (int i = 0; i < kMaxFlights; ++i) AgeFlightWithoutPosition(i, trelease, uinactive, udrop);
}
