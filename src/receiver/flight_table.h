#pragma once
// The receiver's aircraft table: 2000 TFlight entries, one per aircraft
// address, with confirmation, ageing and reuse.
//
// Threads: the table is changed only on the GUI thread (frame entry, ageing,
// decode pass), always while holding mutex(); the HTTP page builders read it
// on their own threads under the same mutex. The primitives below
// (FindFlightByIcao, NewFlight, HighestUsedEntry, SetAddress) expect the
// caller to hold the lock; AgeFlightTable takes it itself.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/clock.h"
#include "receiver/cpr.h"
#include "receiver/output_sinks.h"

inline constexpr int kUnknown = -999;         // integer field not received
inline constexpr int kUnknownAlt = -99999;    // altitude, vertical rate, GNSS fields
inline constexpr double kUnknownPos = -999.0; // latitude and longitude

struct ShortSlot {
  bool valid = false;
  std::array<std::uint8_t, 7> bytes{};
};

struct LongSlot {
  bool valid = false;
  std::array<std::uint8_t, 14> bytes{};
};

// One aircraft. A default-constructed entry holds "unknown" in every field.
struct TFlight {
  bool valid = false;     // confirmed aircraft
  bool wasvalid = false;  // has been valid since the entry was last reused
  std::string icao;       // 6 upper-case hex digits
  std::string callsign = "        ";
  int sightings = 0;
  int fs = kUnknown, ca = kUnknown, dr = kUnknown, um = kUnknown;
  int ri = kUnknown, bit8 = kUnknown, sl = kUnknown;
  int life = 0;
  int onground = kUnknown;
  int vrate = kUnknownAlt;
  int intentmark = kUnknown;
  int ifrcap = kUnknown;
  int track = kUnknown, gspeed = kUnknown;
  int headingstatus = kUnknown, heading = kUnknown;
  int tas = kUnknown, ias = kUnknown;
  int vratesource = kUnknown;
  int gnssalt = kUnknownAlt, gnssdiff = kUnknownAlt;
  int reserved1 = kUnknown;
  int supersonic = kUnknown;
  int cprevenlat = kUnknown, cprevenlon = kUnknown;
  int cproddlat = kUnknown, cproddlon = kUnknown;
  int sfcevenlat = kUnknown, sfcevenlon = kUnknown;
  int sfcoddlat = kUnknown, sfcoddlon = kUnknown;
  std::string squawk = "    ";
  int spimark = kUnknown, emergmark = kUnknown, acasmark = kUnknown, alertmark = kUnknown;
  int nic = kUnknown, nacv = kUnknown;
  int emergstate = kUnknown;
  int bds20seen = 0, bds40seen = 0, bds50seen = 0, bds60seen = 0;
  int tc28seen = 0, tc30seen = 0, tc31seen = 0;
  int selalt = kUnknown, baro = kUnknown, modebits = kUnknown;
  int roll = kUnknown, trackrate = kUnknown, mach = kUnknown;
  std::string rawes, rawtc28, rawtc30, rawtc31;
  std::string rawdf16, rawdf18, rawdf19, rawspare1, rawbds, rawspare2;
  int altitude = kUnknownAlt;
  std::string altlabel;
  double lat = kUnknownPos, lon = kUnknownPos;
  std::int32_t lastupdate = 0;
  int esdf = kUnknown, metric = kUnknown, gillham = kUnknown;
  int airspeedtype = kUnknown;
  int tflag = kUnknown;
  std::string category;
  ShortSlot slotdf0, slotdf4, slotdf5, slotdf11;
  LongSlot slotdf16, slotevenpos, slotoddpos, slotident, slotevensfc, slotoddsfc, slotvelocity;
  LongSlot slottc28, slottc30, slottc31;
  LongSlot slotdf20bds20, slotdf20bds40, slotdf20bds50, slotdf20bds60;
  LongSlot slotdf21bds20, slotdf21bds40, slotdf21bds50, slotdf21bds60;
  int evenage = -1, oddage = -1, sfcevenage = -1, sfcoddage = -1;
  int posmark = 0;
  int decodedflag = 0;
};

// The marks that count down by one per decode pass while above 0 (the
// aircraft list does this after the entry's replays).
void CountDownMarks(TFlight& f);

class FlightTable {
 public:
  static constexpr int kSize = 2000;
  static constexpr int kLife = 30;  // ageing ticks after each frame

  FlightTable(OutputSinks& sinks, const Clock& clock);
  FlightTable(const FlightTable&) = delete;
  FlightTable& operator=(const FlightTable&) = delete;

  // The table lock, shared with the HTTP page builders.
  std::mutex& mutex() { return mutex_; }

  TFlight& operator[](int index) { return entries_[static_cast<std::size_t>(index)]; }
  const TFlight& operator[](int index) const { return entries_[static_cast<std::size_t>(index)]; }

  // Highest used index, raised by NewFlight and recomputed by the decode pass;
  // the frame entry passes it to FindFlightByIcao as the end of the search.
  int& highest() { return highest_; }

  // Looks for the address among entries 0..highest. A valid match returns true
  // at once; an unconfirmed match loses its CPR latitudes and position, sends
  // "STA ... OK" and the walk goes on. index names the (last) match.
  bool FindFlightByIcao(std::uint32_t address, int& index, int highest, int life);
  // Takes the first entry that is not valid, raises highest, resets the entry
  // to unknown (all slots emptied) and, when it had been valid, sends
  // "STA ... AD" for the old address. -1 when all 2000 are valid.
  int NewFlight(int& highest, int life);
  // Highest valid index, 0 when none.
  int HighestUsedEntry() const;
  // Writes the address into the entry (icao text and the look-up key).
  void SetAddress(int index, std::uint32_t address);

  // Every 2000 ms: lowers life and the CPR ages of every valid entry; an entry
  // whose life runs out is removed with "STA ... RM". Takes the lock.
  void AgeFlightTable();

  OutputSinks& sinks() { return sinks_; }
  const Clock& clock() const { return clock_; }
  // Home position for the position decoding; set by the GUI thread.
  HomeLocation home;

 private:
  void SendSta(const std::string& icao, const char* status);

  OutputSinks& sinks_;
  const Clock& clock_;
  std::mutex mutex_;
  std::unique_ptr<TFlight[]> entries_;
  // The addresses of the entries side by side, so the look-up walk stays in cache.
  std::unique_ptr<std::uint32_t[]> addresses_;
  int highest_ = 0;
};
