// Extended squitter (DF17, and DF18/19 filed like it): identification,
// positions, velocity and the status type codes.
#include <cmath>

#include "receiver/decoder/aircraft.h"
#include "receiver/decoder/frame_bits.h"
#include "receiver/decoder/message_decoder.h"
#include "receiver/decoder/mode_s_codes.h"
#include "receiver/decoder/raw_frames.h"

namespace pellwin {

namespace {

int Me(const std::uint8_t* frame, int first, int last) { return static_cast<int>(MeBits(frame, first, last)); }

// Navigation integrity category by type code; s is the NIC supplement bit.
// Type codes that carry no integrity leave it unchanged (-1).
int NicOf(int tc, int s) {
  switch (tc) {
    case 0: return 0;
    case 5: return 11;
    case 6: return 10;
    case 7: return 8;
    case 8: return 6;  // the surface frame itself carries no supplement bit
    case 9: return 11;
    case 10: return 10;
    case 11: return 8;
    case 12: return 7;
    case 13: return 6;
    case 14: return 5;
    case 15: return 4;
    // The one type code here whose category depends on the supplement bit: 2 or 3.
    case 16: return 2 + s;
    case 17: return 1;
    case 18: return 0;
    case 20: return 11;
    case 21: return 10;
    case 22: return 0;
    default: return -1;
  }
}

// Ground speed in knots from the 7-bit movement field of a surface position.
int SurfaceSpeed(int m) {
  if (m == 1) return 0;
  if (m >= 2 && m <= 8) return 1;
  if (m >= 9 && m <= 12) return 2;
  // Half-knot steps, cut to whole knots: 20 gives 2 + 7 / 2 = 5.
  if (m >= 13 && m <= 38) return 2 + (m - 13) / 2;
  if (m >= 39 && m <= 93) return m - 24;
  if (m >= 94 && m <= 108) return 70 + (m - 94) * 2;
  if (m >= 109 && m <= 123) return 100 + (m - 109) * 5;
  if (m == 124) return 175;
  return kUnknown;
}

// A speed field: raw 0 means no information (-1); subtypes 2 and 4 count in units of 4 knots.
int SpeedField(int raw, bool supersonic) {
  // The scale starts at 1 for standstill: raw 101 is 100 knots, or 400 in the supersonic subtypes.
  if (raw == 0) return -1;
  return (raw - 1) * (supersonic ? 4 : 1);
}

}  // namespace

void DecodeExtendedSquitter(const std::uint8_t* frame, TFlight& f, const PositionEnv& pos) {
  // DF18 and DF19 frames reach this decoder too, but their bits 6 to 8 are not a capability field
  // and must not change ca or the ground state.
  if (FrameBits(frame, 1, 5) == 17) DecodeCapability(frame, f);
  const int tc = Me(frame, 1, 5);
  if (tc >= 1 && tc <= 4) {
    f.callsign = EsIdentText(frame);
    const int cat = Me(frame, 6, 8);
    // The letters run against the type codes: code 4 with category 3 gives "A3", code 1 with
    // category 0 gives "D-".
    f.category = std::string(1, "DCBA"[tc - 1]) + (cat != 0 ? static_cast<char>('0' + cat) : '-');
  } else if (tc >= 5 && tc <= 8) {
    DecodeSurfacePosition(frame, f, pos);
  } else if (tc == 0 || (tc >= 9 && tc <= 18) || (tc >= 20 && tc <= 22)) {
    DecodeAirbornePosition(frame, f, tc, pos);
  } else if (tc == 19) {
    DecodeVelocity(frame, f);
  } else if (tc == 28) {
    DecodeTc28(frame, f);
  } else if (tc == 30) {
    DecodeTc30(frame, f);
  } else if (tc == 31) {
    DecodeTc31(frame, f);
  } else {
    // Type codes 23 to 27 and 29 have no decoder and are kept as hex.
    f.rawes = BytesToHex(frame, 14);
  }
  const int nic = NicOf(tc, Me(frame, 8, 8));
  // A type code without an integrity value must not wipe the one learned from an earlier position
  // frame.
  if (nic >= 0) f.nic = nic;
}

void DecodeAirbornePosition(const std::uint8_t* frame, TFlight& f, int tc, const PositionEnv& pos) {
  const int F = Me(frame, 22, 22);
  f.tflag = Me(frame, 21, 21);
  // The marks lose one per decode pass, so alert and ident fade after six passes without renewal,
  // while 99999 in practice stays.
  switch (Me(frame, 6, 7)) {  // surveillance status
    case 1: f.emergmark = 99999; break;
    case 2: f.alertmark = 6; break;
    case 3: f.spimark = 6; break;
    default: break;
  }
  const int cprlat = Me(frame, 23, 39);
  const int cprlon = Me(frame, 40, 56);
  // With either coordinate zero the altitude field is not read and the earlier altitude stands.
  if (cprlat != 0 && cprlon != 0) {
    const int feet = AltitudeCode(Me(frame, 9, 20), 12, f);
    // Codes 20 to 22 carry GNSS height instead of barometric altitude, so the two go to separate
    // fields.
    if (tc < 19) {
      f.altitude = feet <= kUnknown ? kUnknownAlt : feet;
    } else {
      f.gnssalt = feet <= kUnknown ? kUnknownAlt : feet;
    }
  }
  // An airborne position does not clear the ground state. While onground is 1, the altitude just
  // stored is replaced by the ground values.
  if (f.onground == 1) {
    SetOnGroundAltitude(f);
  } else {
    ApplyAltitudeLabel(f);
  }
  if (cprlat == 0 && cprlon == 0) return;
  if (F == 0) {
    f.cprevenlat = cprlat;
    f.cprevenlon = cprlon;
    // Values and age must be set before the position step, which reads them from the entry and
    // takes an age above 0 as fresh.
    f.evenage = 8;
  } else {
    f.cproddlat = cprlat;
    f.cproddlon = cprlon;
    f.oddage = 8;
  }
  AirbornePositionStep(f, F, pos);
}

void DecodeSurfacePosition(const std::uint8_t* frame, TFlight& f, const PositionEnv& pos) {
  // Ground state, track and speed are taken even when the frame carries no coordinates and returns
  // early below.
  f.onground = 1;
  SetOnGroundAltitude(f);
  f.tflag = Me(frame, 21, 21);
  // 128 steps to the full circle, rounded down: 32 gives 90 degrees. A clear bit 13 marks the
  // track as not valid.
  f.track = MeBit(frame, 13) ? Me(frame, 14, 20) * 360 / 128 : kUnknown;
  f.gspeed = SurfaceSpeed(Me(frame, 6, 12));
  const int F = Me(frame, 22, 22);
  const int cprlat = Me(frame, 23, 39);
  const int cprlon = Me(frame, 40, 56);
  if (cprlat == 0 && cprlon == 0) return;
  if (F == 0) {
    f.sfcevenlat = cprlat;
    f.sfcevenlon = cprlon;
    // Surface halves stay fresh longer than airborne ones, which start at 8. The age must be set
    // before the position step tests it.
    f.sfcevenage = 14;
  } else {
    f.sfcoddlat = cprlat;
    f.sfcoddlon = cprlon;
    f.sfcoddage = 14;
  }
  SurfacePositionStep(f, F, pos);
}

void DecodeVelocity(const std::uint8_t* frame, TFlight& f) {
  const int st = Me(frame, 6, 8);
  const bool supersonic = st == 2 || st == 4;
  f.onground = 0;
  // Odd subtypes give 0, even ones 1.
  f.supersonic = (st & 1) ^ 1;
  f.ifrcap = Me(frame, 10, 10);
  f.intentmark = MeBit(frame, 9) ? 6 : 0;
  f.nacv = Me(frame, 11, 13);
  if (st == 1 || st == 2) {
    const int ewdir = Me(frame, 14, 14);
    const int ew = SpeedField(Me(frame, 15, 24), supersonic);
    const int nsdir = Me(frame, 25, 25);
    const int ns = SpeedField(Me(frame, 26, 35), supersonic);
    f.track = TrackFromVelocity(ns, ew, nsdir, ewdir);
    // Components of 300 and 400 knots give 500. The speed is unknown only when both components are
    // missing.
    f.gspeed = (ns == -1 && ew == -1)
                   ? kUnknown
                   : static_cast<int>(std::nearbyint(std::sqrt(double(ns) * ns + double(ew) * ew)));
  } else if (st == 3 || st == 4) {
    f.headingstatus = Me(frame, 14, 14);
    // 1024 steps to the circle: 256 gives 90 degrees. With the status bit clear the previous
    // heading is kept.
    if (f.headingstatus == 1) f.heading = Me(frame, 15, 24) * 360 / 1024;
    f.airspeedtype = Me(frame, 25, 25);
    const int raw = Me(frame, 26, 35);
    // SpeedField reports a missing speed as -1, but tas and ias mark it with kUnknown.
    const int speed = raw == 0 ? kUnknown : SpeedField(raw, supersonic);
    if (f.airspeedtype == 1) {
      f.tas = speed;
    } else {
      f.ias = speed;
    }
  }
  f.vratesource = Me(frame, 36, 36);
  const int v = Me(frame, 38, 46);
  if (v == 0) {
    f.vrate = kUnknownAlt;  // no vertical rate information
  } else {
    const int rate = v > 256 ? 9900 : (v - 1) * 64;
    // The field starts at 1 for level flight: 11 is 640 ft/min, made negative by bit 37.
    f.vrate = MeBit(frame, 37) ? -rate : rate;
  }
  const int diff = Me(frame, 50, 56);
  if (diff == 0) {
    f.gnssdiff = kUnknownAlt;  // no height difference information
  } else {
    // Steps of 25 ft starting at 1: 5 gives 100 ft, or -100 with bit 49 set.
    f.gnssdiff = MeBit(frame, 49) ? -(diff - 1) * 25 : (diff - 1) * 25;
  }
}

void DecodeTc28(const std::uint8_t* frame, TFlight& f) {
  // Emergency state and squawk are read from subtype 1 alone; other subtypes are just recorded as
  // seen and kept as hex.
  if (Me(frame, 6, 8) == 1) {
    f.emergstate = Me(frame, 9, 11);
    f.squawk = SquawkFromId(Me(frame, 12, 24));
  }
  f.tc28seen = 1;
  f.rawtc28 = BytesToHex(frame, 14);
}

void DecodeTc30(const std::uint8_t* frame, TFlight& f) {
  f.tc30seen = 1;
  f.rawtc30 = BytesToHex(frame, 14);
}

void DecodeTc31(const std::uint8_t* frame, TFlight& f) {
  f.tc31seen = 1;
  f.rawtc31 = BytesToHex(frame, 14);
}

}  // namespace pellwin
