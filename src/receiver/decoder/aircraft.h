#pragma once
// One aircraft of the receiver's table as the decoders fill it: every field
// starts as "not received" (a sentinel), raw frames are kept in slots for the
// decode pass to replay.
#include <array>
#include <cstdint>
#include <string>

namespace pellwin {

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
  double postimesec = -1.0;  // when lat and lon were taken (PositionEnv::nowSec), -1 never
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

}  // namespace pellwin
