/*
 * Holds the aircraft records in a fixed number of slots and finds them by address through a hash
 * index of live entries. AllocFlight picks a released slot, and MarkLive makes it live and indexes
 * it once its address is stored. The ageing passes first mark a silent entry dropped, while it can
 * still be found and revived, and later release its slot for reuse. Every path that takes an entry
 * out of use must remove its key and lower firstFree_, or lookups and allocation go wrong. Record
 * copies go through one field list that also says which source owns each field.
 */
#include "traffic/core/flight_table.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace torvask {

namespace {

// Times here are counted in days, so a timeout in minutes is divided by this.
constexpr double kMinutesPerDay = 1440.0;

// The address index has twice the cells of the most addresses that can be
// live at once, so the probes stay short.
constexpr std::size_t kIndexCells = 4096;
// 3072 of the 4096 cells. The limit keeps free cells in the index, and FindCell needs one to end
// its search for an absent key.
constexpr int kIndexMax = 3 * static_cast<int>(kIndexCells) / 4;

// The multiplication spreads the key's differences into the upper bits, and the shift keeps the
// top 12, giving 0 to 4095. The shift is tied to kIndexCells: another size needs 64 minus its
// number of bits, and it must stay a power of two for the wrap masks.
std::size_t HomeCell(std::uint64_t key) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 52);  // 12 bits
}

void RemoveTildes(std::string& s) { s.erase(std::remove(s.begin(), s.end(), '~'), s.end()); }

// Who gives a field its value when a known aircraft is updated: the feed
// line, or the table and the windows, which keep it across updates. Of the
// line's fields, the feed reader's parser writes some on every line
// (feed_parser.cpp), from its blank record where the line leaves them unread.
struct FromLine {};
// Derived from FromLine so that a test for FromLine accepts both tags, while a test for exactly
// Parsed still tells them apart.
struct Parsed : FromLine {};
struct Kept {};

// Calls fn(to.field, from.field, owner) for every field of the record.
template <class To, class From, class Fn>
[[gnu::always_inline]] constexpr void ForEachField(To& to, From& from, Fn&& fn) {
  constexpr FromLine L;
  constexpr Parsed P;
  constexpr Kept K;
  fn(to.dbid, from.dbid, K);
  fn(to.isnew, from.isnew, L);
  fn(to.idchanged, from.idchanged, P);
  fn(to.idchanged2, from.idchanged2, P);
  fn(to.pickmark, from.pickmark, K);
  fn(to.active, from.active, L);
  fn(to.altcurrent, from.altcurrent, P);
  fn(to.dropped, from.dropped, K);    // set by MarkLive
  fn(to.released, from.released, K);  // set by MarkLive
  fn(to.updlog, from.updlog, L);
  fn(to.isais, from.isais, L);
  fn(to.isbuoy, from.isbuoy, L);
  fn(to.dbnewrow, from.dbnewrow, K);
  fn(to.routefetched, from.routefetched, K);
  fn(to.idstate, from.idstate, K);
  fn(to.arrival, from.arrival, K);
  fn(to.departure, from.departure, K);
  fn(to.consolemark, from.consolemark, K);
  fn(to.dismissed, from.dismissed, K);
  fn(to.vtrend, from.vtrend, K);
  fn(to.trailslot, from.trailslot, K);
  fn(to.regiscountry, from.regiscountry, K);
  fn(to.ppdata, from.ppdata, P);
  fn(to.feedmark2, from.feedmark2, P);
  fn(to.feedmark3, from.feedmark3, P);
  fn(to.hex, from.hex, P);
  fn(to.hexdec, from.hexdec, P);
  fn(to.callsign, from.callsign, P);
  fn(to.gndmark, from.gndmark, P);
  fn(to.rawalt, from.rawalt, P);
  fn(to.lattext, from.lattext, P);
  fn(to.lontext, from.lontext, P);
  fn(to.vratetext, from.vratetext, P);
  fn(to.vratelog, from.vratelog, P);
  fn(to.gspeedtext, from.gspeedtext, P);
  fn(to.tracktext, from.tracktext, P);
  fn(to.squawk, from.squawk, P);
  fn(to.squawk4, from.squawk4, P);
  fn(to.nicclass, from.nicclass, P);
  fn(to.category, from.category, P);
  fn(to.plotcode, from.plotcode, L);
  fn(to.lastseen, from.lastseen, P);
  fn(to.postime, from.postime, L);
  fn(to.alttime, from.alttime, P);
  fn(to.windtext, from.windtext, P);
  fn(to.windfresh, from.windfresh, P);
  fn(to.tastime, from.tastime, P);
  fn(to.windtime, from.windtime, L);
  fn(to.label, from.label, K);
  fn(to.flightid, from.flightid, K);
  fn(to.altlabel, from.altlabel, P);
  fn(to.gspeed, from.gspeed, P);
  fn(to.vrate, from.vrate, P);
  fn(to.track, from.track, P);
  fn(to.gillham, from.gillham, P);
  fn(to.labelmark, from.labelmark, P);
  fn(to.nogndinfo, from.nogndinfo, P);
  fn(to.starchar, from.starchar, P);
  fn(to.emergchar, from.emergchar, P);
  fn(to.spichar, from.spichar, P);
  fn(to.catsymbol, from.catsymbol, P);
  fn(to.tas, from.tas, P);
  fn(to.gpsdiff, from.gpsdiff, P);
  fn(to.nopos, from.nopos, P);
  // The numeric position is tagged L although its texts are P, so AssignUnparsedFields copies lat
  // and lon but leaves lattext and lontext alone.
  fn(to.lat, from.lat, L);
  fn(to.lon, from.lon, L);
  fn(to.trackdeg, from.trackdeg, P);
  fn(to.gspeedkt, from.gspeedkt, P);
  fn(to.coslat, from.coslat, L);
  fn(to.vratenum, from.vratenum, P);
  fn(to.altfl, from.altfl, P);
  fn(to.aistext2, from.aistext2, L);
  fn(to.aisdraught, from.aisdraught, L);
  fn(to.aiswidth, from.aiswidth, L);
  fn(to.aislength, from.aislength, L);
  fn(to.aistext1, from.aistext1, L);
  fn(to.actype, from.actype, K);
  fn(to.registration, from.registration, K);
  fn(to.route, from.route, K);
  fn(to.deptext, from.deptext, K);
  fn(to.arrtext, from.arrtext, K);
  fn(to.idairline, from.idairline, L);
  fn(to.idtelephony, from.idtelephony, L);
  fn(to.idiata, from.idiata, L);
  fn(to.usercolour, from.usercolour, K);
  fn(to.alertmatched, from.alertmatched, K);
  fn(to.bds40seen, from.bds40seen, P);
  fn(to.heading, from.heading, P);
  fn(to.selalt, from.selalt, P);
  fn(to.baro, from.baro, P);
  fn(to.ias, from.ias, P);
  fn(to.mach, from.mach, P);
  fn(to.vmode, from.vmode, P);
  fn(to.roll, from.roll, P);
  fn(to.turnrate, from.turnrate, P);
  // The three register times are L while their valid flags are P, so the flags are skipped by
  // AssignUnparsedFields and the times are not.
  fn(to.bds40time, from.bds40time, L);
  fn(to.bds40valid, from.bds40valid, P);
  fn(to.bds50time, from.bds50time, L);
  fn(to.bds50valid, from.bds50valid, P);
  fn(to.bds60time, from.bds60time, L);
  fn(to.bds60valid, from.bds60valid, P);
  fn(to.seenlevel, from.seenlevel, P);
  fn(to.bds40age, from.bds40age, P);
  fn(to.bds50age, from.bds50age, P);
  fn(to.bds60age, from.bds60age, P);
  fn(to.posage, from.posage, P);
  fn(to.stationid, from.stationid, P);
  fn(to.emergcolour, from.emergcolour, K);
  fn(to.redrow, from.redrow, K);
  fn(to.alertpicked, from.alertpicked, K);
  fn(to.noalert, from.noalert, K);
  fn(to.spimark, from.spimark, P);
  fn(to.starmark, from.starmark, P);
  fn(to.sqlrow, from.sqlrow, K);
}

// The list above must name every field: a field it misses would silently
// keep a stale value. Count the record's fields the way aggregate
// initialisation sees them and compare.
struct AnyField {
  // Declared without a body: it only appears in the unevaluated test below, where it stands for a
  // value of whatever type a field has.
  template <class T>
  operator T() const;
};

// True when the record accepts one initialiser per index in I. An aggregate refuses more
// initialisers than it has fields, which is what makes this usable for counting.
template <class T, std::size_t... I>
constexpr bool InitialisableWith(std::index_sequence<I...>) {
  return requires { T{((void)I, AnyField{})...}; };
}

// The fields are only named, never read, so a record of static storage
// serves: a local one would need a constant-evaluated std::string, which
// not every compiler offers.
Tflight fieldCountProbe;

constexpr int VisitedFields() {
  int n = 0;
  ForEachField(fieldCountProbe, fieldCountProbe, [&n](auto&, auto&, auto) { ++n; });
  return n;
}

constexpr std::size_t kFields = static_cast<std::size_t>(VisitedFields());
// Tests from both sides. With one field missing from the list, the record still accepts kFields +
// 1 values and the second half fails; with one too many listed, the first half fails.
static_assert(InitialisableWith<Tflight>(std::make_index_sequence<kFields>()) &&
                  !InitialisableWith<Tflight>(std::make_index_sequence<kFields + 1>()),
              "a field of Tflight is missing from ForEachField");

[[gnu::always_inline]] inline void AssignField(std::string& to, const std::string& from) {
  StoreText(to, from);
}
inline void AssignField(TSQLAircraft& to, const TSQLAircraft& from) {
  to.found = from.found;
  // Compared first, so equal columns are not copied again on each update.
  if (to.columns != from.columns) to.columns = from.columns;
}
// Limited to numbers and bool, so a field of another type fails to compile until it gets an
// overload of its own.
template <class T>
  requires std::is_arithmetic_v<T>
[[gnu::always_inline]] inline void AssignField(T& to, const T& from) {
  to = from;
}

// The visitors, inlined so that a field that needs no write costs a compare.
struct AssignAll {
  template <class T, class Owner>
  [[gnu::always_inline]] void operator()(T& to, const T& from, Owner) const {
    AssignField(to, from);
  }
};

// Copies the L and P fields and leaves the K ones, for an update of a known aircraft.
struct AssignFromLine {
  template <class T, class Owner>
  [[gnu::always_inline]] void operator()(T& to, const T& from, Owner) const {
    if constexpr (std::is_base_of_v<FromLine, Owner>) AssignField(to, from);
  }
};

// Copies the L and K fields and leaves the target's P fields as they stand.
struct AssignUnparsed {
  template <class T, class Owner>
  [[gnu::always_inline]] void operator()(T& to, const T& from, Owner) const {
    if constexpr (!std::is_same_v<Owner, Parsed>) AssignField(to, from);
  }
};

// Collects the result in `same`, so it must be passed as a named object and read afterwards. Once
// a difference is found the remaining fields are no longer compared. A NaN in a floating-point
// field makes a record differ even from itself.
struct CompareAll {
  template <class T, class Owner>
  void operator()(const T& a, const T& b, Owner) {
    if constexpr (std::is_same_v<T, TSQLAircraft>)
      same = same && a.found == b.found && a.columns == b.columns;
    else
      same = same && a == b;
  }
  bool same = true;
};

}  // namespace

void StoreResizedText(std::string& to, std::string_view from) { to.assign(from.data(), from.size()); }

// Copies the kept fields as well, `released` and `trailslot` among them. The address index is not
// updated here.
void AssignFlightRecord(Tflight& to, const Tflight& from) {
  if (&to != &from) ForEachField(to, from, AssignAll{});
}

// Replaces the address but leaves `dropped` and `released` as they were; reviving the entry is
// left to MarkLive.
void AssignLineFields(Tflight& to, const Tflight& from) {
  if (&to != &from) ForEachField(to, from, AssignFromLine{});
}

void AssignUnparsedFields(Tflight& to, const Tflight& from) {
  if (&to != &from) ForEachField(to, from, AssignUnparsed{});
}

bool SameFlightRecord(const Tflight& a, const Tflight& b) {
  CompareAll compare;
  ForEachField(a, b, compare);
  return compare.same;
}

void ResetFlightRecord(Tflight& f) {
  // The age fields and the seen level are not part of the template.
  const auto seen = f.seenlevel;
  // Must be read before the assignment below overwrites the record, and are put back after it.
  const auto a40 = f.bds40age, a50 = f.bds50age, a60 = f.bds60age, pos = f.posage;
  f = Tflight{};
  f.seenlevel = seen;
  f.bds40age = a40;
  f.bds50age = a50;
  f.bds60age = a60;
  f.posage = pos;
}

// The old points stay in the array; count and wrapped alone say which of them are valid.
void ResetTrail(Ttrail& t) {
  t.count = 0;
  t.wrapped = false;
}

// A ring buffer: count is the next position to write and stays within 0 to kTrailLength - 1 after
// each call. Writing the last position sets it back to 0 and sets wrapped, from when on the oldest
// point is overwritten.
void AddTrailPoint(Ttrail& t, std::int32_t altitude, float lat, float lon) {
  // Catches a count outside the array before it is used as a subscript.
  if (t.count >= kTrailLength || t.count < 0) {
    t.count = 0;
    t.wrapped = true;
  }
  t.points[static_cast<std::size_t>(t.count)] = {lat, lon, static_cast<float>(altitude)};
  if (++t.count >= kTrailLength) {
    t.count = 0;
    t.wrapped = true;
  }
}

// Keeps a pointer to the radar hooks, which must outlive the table. In the index a key of 0 marks
// a free cell, and its entry number is then -1.
FlightTable::FlightTable(RadarHooks& radar)
    : flights(kMaxFlights),
      trails(kMaxFlights),
      atctrailused(kMaxFlights, 0),
      atctrails(kMaxFlights),
      radar_(&radar),
      liveKeys_(kIndexCells, 0),
      liveIndex_(kIndexCells, -1) {}

void FlightTable::ClearFlight(int index) {
  if (index < 0 || index >= kMaxFlights) return;
  // Has to come before the reset, because the key is made from the address the reset wipes out.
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

// Packs up to seven characters into the low 56 bits and the length plus one into the top byte.
// "ABC" gives 4 in the top byte and 0x434241 below. Different texts thus have different keys, and
// even an empty text has a key other than 0, the mark of a free cell.
std::uint64_t FlightTable::AddressKey(std::string_view hex) {
  if (hex.size() > 7) return 0;  // not indexed; found by a search of the table
  std::uint64_t key = static_cast<std::uint64_t>(hex.size() + 1) << 56;
  for (std::size_t k = 0; k < hex.size(); ++k)
    key |= static_cast<std::uint64_t>(static_cast<unsigned char>(hex[k])) << (8 * k);
  return key;
}

// The cell that holds the key, or the free cell where it would go.
std::size_t FlightTable::FindCell(std::uint64_t key) const {
  std::size_t cell = HomeCell(key);
  while (liveKeys_[cell] != 0 && liveKeys_[cell] != key) cell = (cell + 1) & (kIndexCells - 1);
  return cell;
}

// Removes a cell and moves up the keys of its probe run that would no
// longer be found past the gap.
void FlightTable::EraseCell(std::size_t cell) const {
  constexpr std::size_t mask = kIndexCells - 1;
  std::size_t gap = cell;
  for (std::size_t next = (gap + 1) & mask; liveKeys_[next] != 0; next = (next + 1) & mask) {
    const std::size_t home = HomeCell(liveKeys_[next]);
    // The key may fill the gap when its home does not lie in (gap, next].
    if (((next - home) & mask) >= ((next - gap) & mask)) {
      liveKeys_[gap] = liveKeys_[next];
      liveIndex_[gap] = liveIndex_[next];
      gap = next;
    }
  }
  liveKeys_[gap] = 0;
  liveIndex_[gap] = -1;
  --liveCount_;
}

// Goes through the table in ascending order, so of several live entries with one address the
// lowest is indexed, as in MarkLive and ScanFlight.
void FlightTable::RebuildIndex() const {
  std::fill(liveKeys_.begin(), liveKeys_.end(), 0);
  std::fill(liveIndex_.begin(), liveIndex_.end(), -1);
  liveCount_ = 0;
  for (int i = 0; i < kMaxFlights; ++i) {
    const auto& f = flights[static_cast<std::size_t>(i)];
    const std::uint64_t key = AddressKey(f.hex);
    if (f.released || key == 0) continue;
    const std::size_t cell = FindCell(key);
    if (liveKeys_[cell] != 0) continue;  // a lower entry holds the address
    liveKeys_[cell] = key;
    liveIndex_[cell] = i;
    ++liveCount_;
  }
}

int FlightTable::ScanFlight(const std::string& hex) const {
  for (int i = 0; i < kMaxFlights; ++i) {
    const auto& g = flights[static_cast<std::size_t>(i)];
    if (!g.released && g.hex == hex) return i;
  }
  return -1;
}

// A missing key is taken as proof that the address is not live, without a search of the table. An
// entry must therefore go live through MarkLive. A key that is found is checked against the record
// before it is believed.
int FlightTable::FindFlight(const std::string& hex) const {
  const std::uint64_t key = AddressKey(hex);
  if (key == 0) return ScanFlight(hex);
  const std::size_t cell = FindCell(key);
  if (liveKeys_[cell] == 0) return -1;
  const int at = liveIndex_[cell];
  const auto& f = flights[static_cast<std::size_t>(at)];
  if (!f.released && f.hex == hex) return at;
  // The entry was changed behind the index's back: search the table and
  // mend the index.
  const int i = ScanFlight(hex);
  if (i >= 0)
    liveIndex_[cell] = i;
  else
    EraseCell(cell);
  return i;
}

// The address must already be in the record, as the key is made from it. A dropped entry not yet
// released keeps its key, so clearing `dropped` is enough to revive it.
void FlightTable::MarkLive(int index) {
  auto& f = flights[static_cast<std::size_t>(index)];
  f.dropped = false;
  if (!f.released) return;  // live already, and indexed
  f.released = false;
  const std::uint64_t key = AddressKey(f.hex);
  if (key == 0) return;
  const std::size_t cell = FindCell(key);
  if (liveKeys_[cell] != 0) {
    // Keep the lowest live entry of an address.
    const int at = liveIndex_[cell];
    const auto& held = flights[static_cast<std::size_t>(at)];
    // If entry 7 holds the address, marking 3 takes it over and marking 9 leaves it with 7. A
    // holder that was released or has changed its address is replaced whatever its index.
    if (at != index && (held.released || held.hex != f.hex || index < at)) liveIndex_[cell] = index;
    return;
  }
  if (liveCount_ >= kIndexMax) {
    // Only entries changed behind the table's back leave stale keys; start
    // again from the table itself, this entry included.
    RebuildIndex();
    return;
  }
  liveKeys_[cell] = key;
  liveIndex_[cell] = index;
  ++liveCount_;
}

// Uses the address now in the record, so call it before that changes. The test of the index keeps
// a second entry with the same address from removing the key of the one that holds it.
void FlightTable::Unindex(int index) {
  const auto& f = flights[static_cast<std::size_t>(index)];
  const std::uint64_t key = AddressKey(f.hex);
  if (key == 0) return;
  const std::size_t cell = FindCell(key);
  if (liveKeys_[cell] != 0 && liveIndex_[cell] == index) EraseCell(cell);
}

// Returns the lowest released slot, or -1 when the table is full. The slot stays released until
// MarkLive, so a second call before that returns the same one.
int FlightTable::AllocFlight() {
  // No slot below firstFree_ is released, so the search can start there. ReleaseSlot and
  // ClearFlight lower it to keep that true.
  int i = firstFree_;
  while (i < kMaxFlights && !flights[static_cast<std::size_t>(i)].released) ++i;
  firstFree_ = i;
  if (i == kMaxFlights) return -1;
  ResetTrail(trails[static_cast<std::size_t>(i)]);
  auto& f = flights[static_cast<std::size_t>(i)];
  // The trail slot is chosen separately from the flight's own index, and the two can differ;
  // `trailslot` in the record is the only link between them.
  const auto free = std::find(atctrailused.begin(), atctrailused.end(), 0);
  if (free != atctrailused.end()) {
    const auto j = static_cast<std::size_t>(free - atctrailused.begin());
    f.trailslot = static_cast<std::int32_t>(j);
    atctrailused[j] = 1;
    // Blanks what the previous user of this trail slot left behind.
    for (auto& p : atctrails[j]) p.kind = 0;
  } else {
    // A full slot map is no error: the last slot is shared.
    f.trailslot = kMaxFlights - 1;
    atctrailused[kMaxFlights - 1] = 1;
  }
  return i;
}

// Raising the timeout empties all trails; lowering it or keeping it leaves them.
void FlightTable::SetInactiveSecs(std::int32_t secs) {
  if (secs > timeouts.inactivesecs)
    for (auto& t : trails) ResetTrail(t);
  timeouts.inactivesecs = secs;
}

TDateTime FlightTable::ReleaseThreshold(TDateTime now) const {
  // With a timeout of 30 minutes this is now minus 30/1440, about 0.0208 of a day.
  return now - timeouts.deletedtimeout / kMinutesPerDay;
}

// Must run once per life of an entry, and so both callers test `released`: the record keeps its
// trailslot number, and a second release would free a trail slot handed to another flight since.
// The rest of the record also stays until the slot is reused.
void FlightTable::ReleaseSlot(int index) {
  Unindex(index);
  auto& f = flights[static_cast<std::size_t>(index)];
  f.released = true;
  firstFree_ = std::min(firstFree_, index);
  if (f.trailslot >= 0 && f.trailslot < kMaxFlights)
    atctrailused[static_cast<std::size_t>(f.trailslot)] = 0;
}

// The entry keeps its slot and its key in the index, so the address is still found until
// ReleaseSlot. The trail is already empty when the radar hook is called.
void FlightTable::DropFlight(int index) {
  auto& f = flights[static_cast<std::size_t>(index)];
  f.active = 0;
  f.bds40valid = f.bds50valid = f.bds60valid = false;
  f.altcurrent = 0;
  f.dropped = true;
  ResetTrail(trails[static_cast<std::size_t>(index)]);
  radar_->flightDropped(index);
  f.bds40seen = false;
}

void FlightTable::ExpireFlights(TDateTime now, TDateTime tinactive, TDateTime tdrop) {
  const TDateTime trelease = ReleaseThreshold(now);
  for (int i = 0; i < kMaxFlights; ++i) {
    auto& f = flights[static_cast<std::size_t>(i)];
    // Comes before the ageing, so an entry dropped in this pass is released in the next one at the
    // earliest. Dropped entries without position are covered as well.
    if (f.dropped && !f.released && f.lastseen < trelease) ReleaseSlot(i);
    if (f.lattext.empty() || f.lontext.empty()) f.nopos = true;
    // Live entries without position are left to AgeFlightWithoutPosition, which works with its
    // own, separate thresholds.
    if (f.dropped || f.nopos) continue;
    // Records marked isais are neither set inactive, dropped nor given trail points in this pass.
    if (!f.isais) {
      if (f.lastseen < tinactive) {
        f.active = 0;
        f.bds40valid = f.bds50valid = f.bds60valid = false;
        f.altcurrent = 0;
      } else {
        // The aircraft is still heard, but each group of values expires by its own time: bds50 can
        // go stale while bds40 stays valid.
        if (f.bds40valid && f.bds40time < tinactive) f.bds40valid = false;
        if (f.bds50valid && f.bds50time < tinactive) f.bds50valid = false;
        if (f.bds60valid && f.bds60time < tinactive) f.bds60valid = false;
        if (f.altcurrent == 1 && f.alttime < tinactive) f.altcurrent = 0;
        // Winds age like the other air data they are made from.
        if (f.windfresh && f.windtime < tinactive) {
          // Clearing the flag together with the tildes means the text is edited once, at the
          // moment the wind goes stale.
          f.windfresh = false;
          RemoveTildes(f.windtext);
        }
        // Also brings back an entry that an earlier pass had set inactive and that has been heard
        // since.
        f.active = 1;
      }
      if (f.lastseen < tdrop) DropFlight(i);
    }
    // Tested again because DropFlight above may just have emptied this trail. An inactive entry
    // that is not dropped still gets its point, at its last known position.
    if (!f.dropped && !f.isais)
      AddTrailPoint(trails[static_cast<std::size_t>(i)], f.altfl, f.lat, f.lon);
  }
}

// Takes the thresholds ready made, so that a loop over the table works them out once. Entries with
// a position pass through unchanged. As in ExpireFlights, release is tested before dropping, so
// both cannot happen in one call.
void FlightTable::AgeFlightWithoutPosition(int index, TDateTime trelease, TDateTime uinactive,
                                           TDateTime udrop) {
  auto& f = flights[static_cast<std::size_t>(index)];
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
  // Sets only the flag, unlike DropFlight: the trail stays, bds40seen keeps its value and no radar
  // hook is called.
  if (f.lastseen < udrop) f.dropped = true;
}

// The same ageing that UpdateFlightListLines does entry by entry, without building any lines.
void FlightTable::AgeFlightsWithoutPosition(TDateTime now, TDateTime uinactive, TDateTime udrop) {
  const TDateTime trelease = ReleaseThreshold(now);
  for (int i = 0; i < kMaxFlights; ++i) AgeFlightWithoutPosition(i, trelease, uinactive, udrop);
}

}  // namespace torvask
