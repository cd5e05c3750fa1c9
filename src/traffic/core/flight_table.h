#pragma once
// The aircraft table of the display: 2000 Tflight entries indexed by slot,
// the parallel trail rings, the display-slot map and the peer table, with the
// operations that find, allocate, clear and age entries. The index of an
// entry is the aircraft's identity in every window, cache and list line.
//
// Everything runs on the GUI thread; nothing here takes a lock. Texts are
// single-byte (Windows-1252) and cut to their capacity by the writers.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "traffic/core/traffic_hooks.h"

namespace torvask {

constexpr int kMaxFlights = 2000;
constexpr int kTrailRoom = 60;     // points a ring has room for
constexpr int kTrailLength = 30;   // points a ring keeps (`traillength`)
constexpr int kMaxPeers = 32;

struct Tflight {
  std::int64_t dbid = 0;
  bool isnew = false, idchanged = false, idchanged2 = false, pickmark = false;
  std::int32_t active = 0, altcurrent = 0;
  bool dropped = true, released = true, updlog = false, isais = false, isbuoy = false;
  bool dbnewrow = false, routefetched = false;
  std::int32_t idstate = 0;
  bool arrival = false, departure = false, consolemark = false, dismissed = false;
  std::int32_t vtrend = 0, trailslot = 0;
  bool regiscountry = false, ppdata = false, feedmark2 = false, feedmark3 = false;
  std::string hex;         // 6
  std::string hexdec;      // 9
  std::string callsign;    // 8
  std::string gndmark;     // 2
  std::string rawalt;      // 5
  std::string lattext;     // 12
  std::string lontext;     // 13
  std::string vratetext;   // 6
  std::string vratelog;    // 6
  std::string gspeedtext;  // 6
  std::string tracktext;   // 5
  std::string squawk;      // 7
  std::string squawk4;     // 4
  std::string nicclass;    // 3
  std::string category;    // 2
  std::string plotcode;    // 2
  TDateTime lastseen = 0, postime = 0, alttime = 0;
  std::string windtext;    // 15
  bool windfresh = false;
  TDateTime tastime = 0, windtime = 0;
  std::string label;       // 11
  std::string flightid;    // 11
  std::string altlabel;    // 4
  std::string gspeed;      // 4
  std::string vrate;       // 4
  std::string track;       // 3
  char gillham = 0, labelmark = 0, nogndinfo = 0, starchar = 0, emergchar = 0, spichar = 0;
  std::string catsymbol;   // open
  std::string tas;         // 4
  std::string gpsdiff;     // 6
  bool nopos = true;
  float lat = 0, lon = 0;
  double trackdeg = 0, gspeedkt = 0, coslat = 0, vratenum = 0;
  std::int32_t altfl = -9;
  std::string aistext2, aisdraught, aiswidth, aislength, aistext1;  // 7, 4, 3, 3, 11
  std::string actype;        // 6
  std::string registration;  // 20
  std::string route;         // 32
  std::string deptext, arrtext;                  // open
  std::string idairline, idtelephony, idiata;    // 16, 16, 8
  std::string usercolour;    // 2
  bool alertmatched = false, bds40seen = false;
  std::string heading;   // 3
  std::string selalt;    // 3
  std::string baro;      // 4
  std::string ias;       // 3
  std::string mach;      // 3
  char vmode = ' ';
  std::string roll;      // 3
  std::string turnrate;  // 3
  TDateTime bds40time = 0;
  bool bds40valid = false;
  TDateTime bds50time = 0;
  bool bds50valid = false;
  TDateTime bds60time = 0;
  bool bds60valid = false;
  // Not part of the empty template: a line may leave them unset, and an
  // unset age must not read as fresh, nor an unset level as a renewal.
  std::int32_t seenlevel = 0;
  std::int32_t bds40age = kAgeUnknown, bds50age = kAgeUnknown, bds60age = kAgeUnknown;
  std::int32_t posage = kAgeUnknown;
  std::string stationid;  // 6
  bool emergcolour = false, redrow = false, alertpicked = false, noalert = false;
  bool spimark = false, starmark = false;
  TSQLAircraft sqlrow;

  static constexpr std::int32_t kAgeUnknown = 9999;
};

struct Ttrailpoint {
  float lat = 0, lon = 0, alt = 0;
};

struct Ttrail {
  std::int32_t count = 0;  // index of the next point to write
  bool wrapped = false;
  std::array<Ttrailpoint, kTrailRoom> points{};
};

// One point of a display-slot row; kind 0 = empty. The renderer owns the rest.
struct AtcTrailPoint {
  std::uint8_t kind = 0;
  float lat = 0, lon = 0;
};

struct TPeer {
  std::int32_t id = 0;
  bool free = true;
  std::string text;
};

// Ageing thresholds; defaults as the settings file gives them.
struct TimeoutSettings {
  std::int32_t inactivesecs = 6;    // a position older than this is stale
  float deleteminutes = 0.5f;       // no update for this long drops the aircraft
  std::int32_t deletedtimeout = 15; // whole minutes a dropped aircraft keeps its slot
};

// Copies the template values into a record.
void ResetFlightRecord(Tflight& f);
// Gives `to` the values of `from` (the same as `to = from`), field by field;
// a text of unchanged length is overwritten in place, so `to` keeps its storage.
void AssignFlightRecord(Tflight& to, const Tflight& from);
// The same for the fields that a feed line brings. The fields that the table
// and the windows own keep their values in `to`: registration, type, route,
// label, flight id, database id and row, display slot, console, alert and
// colour marks, and the table's own `dropped` and `released`.
void AssignLineFields(Tflight& to, const Tflight& from);
// The same for the fields that the feed reader's parser does not write.
void AssignUnparsedFields(Tflight& to, const Tflight& from);
// Every field equal.
bool SameFlightRecord(const Tflight& a, const Tflight& b);

// Copies n bytes with a few fixed-size moves; all loads come before the
// stores, so the two ranges may overlap.
[[gnu::always_inline]] inline void CopyShortText(char* to, const char* from, std::size_t n) {
  if (n >= 8) {
    if (n > 16) {
      std::memmove(to, from, n);
      return;
    }
    std::uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else if (n > 0) {
    const char a = from[0], b = from[n / 2], c = from[n - 1];
    to[0] = a;
    to[n / 2] = b;
    to[n - 1] = c;
  }
}

// `to = from` for a text of another length.
void StoreResizedText(std::string& to, std::string_view from);

// Stores a text in a record field, the same as `to = from`. A text of the
// field's length is written in place, so a field that keeps its length (or
// its value) costs no library call. `from` may lie inside `to`.
[[gnu::always_inline]] inline void StoreText(std::string& to, std::string_view from) {
  const std::size_t n = from.size();
  if (n == to.size())
    CopyShortText(to.data(), from.data(), n);
  else if (n == 0)
    to.clear();
  else
    StoreResizedText(to, from);
}

// Empties a trail ring.
void ResetTrail(Ttrail& t);
// Appends one point, wrapping after kTrailLength points.
void AddTrailPoint(Ttrail& t, std::int32_t altitude, float lat, float lon);

class FlightTable {
 public:
  explicit FlightTable(RadarHooks& radar = NullRadarHooks());

  std::vector<Tflight> flights;   // kMaxFlights entries
  std::vector<Ttrail> trails;     // kMaxFlights rings, parallel to flights
  std::vector<std::uint8_t> atctrailused;  // kMaxFlights display slots, 1 = taken
  std::vector<std::array<AtcTrailPoint, kTrailRoom>> atctrails;
  std::array<TPeer, kMaxPeers> peers{};
  std::array<float, 4> ringcentre{};  // lat, lon of window 1, then window 2
  TimeoutSettings timeouts;

  void setRadarHooks(RadarHooks& radar) { radar_ = &radar; }
  RadarHooks& radar() const { return *radar_; }

  void ClearFlight(int index);
  void ClearAllFlights();
  void ResetPeers();
  // Lowest unreleased entry with this address (exact, case-sensitive); -1 when none.
  int FindFlight(const std::string& hex) const;
  // Lowest released entry, its ring reset and a display slot given; -1 when none.
  int AllocFlight();
  // Makes an entry live (not dropped, not released) under its address. Entries
  // become findable only so: FindFlight keeps an index of the live addresses,
  // and AllocFlight relies on `released` changing only through this table.
  void MarkLive(int index);
  // Sets inactivesecs; a longer time-out empties every trail.
  void SetInactiveSecs(std::int32_t secs);

  // The ageing pass over positioned aircraft, once per feed tick.
  void ExpireFlights(TDateTime now, TDateTime tinactive, TDateTime tdrop);
  // The ageing of one entry without position (run by the flight-list pass);
  // the thresholds are three times the positioned ones.
  void AgeFlightWithoutPosition(int index, TDateTime trelease, TDateTime uinactive,
                                TDateTime udrop);
  // The same over the whole table, for when no list pass runs it.
  void AgeFlightsWithoutPosition(TDateTime now, TDateTime uinactive, TDateTime udrop);

  // now - deletedtimeout minutes.
  TDateTime ReleaseThreshold(TDateTime now) const;

 private:
  void ReleaseSlot(int index);
  void DropFlight(int index);
  void Unindex(int index);
  // The address index: open addressing over addresses of up to seven
  // characters packed with their length into one key (0 marks a free cell).
  static std::uint64_t AddressKey(std::string_view hex);
  std::size_t FindCell(std::uint64_t key) const;
  void EraseCell(std::size_t cell) const;
  void RebuildIndex() const;
  int ScanFlight(const std::string& hex) const;

  RadarHooks* radar_;
  // Address -> index of its live entry; checked against the entry on use.
  mutable std::vector<std::uint64_t> liveKeys_;
  mutable std::vector<std::int32_t> liveIndex_;
  mutable int liveCount_ = 0;
  // No entry below this index is released.
  int firstFree_ = 0;
};

}  // namespace torvask
