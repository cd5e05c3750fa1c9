/*
 * Turns stored CPR values into latitude and longitude and keeps an aircraft's position up to date.
 * The two position steps pick the stored half named by the format bit, try a global decode when
 * both halves are fresh, and otherwise decode locally against the last position or the home
 * position. Global results pass a plausibility check against the last position before they are
 * written. The zone boundary table is shared by the decodes and is built on first use.
 */
#include "receiver/decoder/cpr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "receiver/decoder/aircraft.h"

namespace pellwin {

namespace {

constexpr double kScale = 131072.0;  // 2^17

struct ZoneTable {
  std::array<double, 60> boundary{};  // boundary[n] for n = 1..59
  ZoneTable() {
    const double pi = std::numbers::pi;
    // Set by hand because the formula below would divide by 1 - cos(360 degrees) = 0 for n = 1.
    boundary[1] = 90.0;
    for (int n = 2; n <= 59; ++n) {
      // The highest latitude that still has n longitude zones: n = 2 gives 87 degrees, and the
      // boundaries fall as n grows.
      boundary[static_cast<std::size_t>(n)] =
          180.0 / pi * std::acos(std::sqrt((1.0 - std::cos(pi / 30.0)) / (1.0 - std::cos(2.0 * pi / n))));
    }
  }
};

const ZoneTable& Zones() {
  static const ZoneTable table;
  return table;
}

bool Finite(const CprResult& r) { return std::isfinite(r.lat) && std::isfinite(r.lon); }

// Airborne (zone 360): answers anywhere on the globe. Surface (zone 90): the
// latitude and longitude are chosen next to the reference.
CprResult GlobalDecode(int evenlat, int oddlat, int evenlon, int oddlon, int F, double zoneDegrees,
                       const double* reflat = nullptr, const double* reflon = nullptr) {
  CprResult r;
  // Zero counts as a missing value here, so such a pair yields a result with ok false.
  if (evenlat == 0 || evenlon == 0 || (oddlat == 0 && oddlon == 0)) return r;
  // A half of the pair that was withdrawn (-999) cannot take part.
  if (evenlat < 0 || oddlat < 0 || evenlon < 0 || oddlon < 0) return r;
  // The latitude zone index follows from the difference of the two grids. Even 65536 and odd 46967
  // give 1048604 / 131072 + 0.5 = 8.5, so j = 8, and the even airborne latitude is 6 * (8 + 0.5) =
  // 51 degrees.
  const double j = std::floor((59.0 * evenlat - 60.0 * oddlat) / kScale + 0.5);
  // FloorMod takes the divisor first and lifts a negative j into range: -2 becomes 58.
  double rlat0 = zoneDegrees / 60.0 * (FloorMod(60, j) + evenlat / kScale);
  double rlat1 = zoneDegrees / 59.0 * (FloorMod(59, j) + oddlat / kScale);
  // Southern airborne latitudes come out between 270 and 360: 348 stands for -12. Surface values
  // stay below this limit.
  if (rlat0 >= 270.0) rlat0 -= 360.0;
  if (rlat1 >= 270.0) rlat1 -= 360.0;
  // Surface latitudes repeat every 90 degrees. With a reference of -34, a decoded 56 is moved to
  // -34.
  if (reflat && std::fabs((F == 0 ? rlat0 : rlat1) - 90.0 - *reflat) <
                    std::fabs((F == 0 ? rlat0 : rlat1) - *reflat)) {
    rlat0 -= 90.0;  // the southern twin is nearer
    rlat1 -= 90.0;
  }
  // A latitude beyond the poles means the pair does not belong together.
  if (rlat0 < -90.0 || rlat0 > 90.0 || rlat1 < -90.0 || rlat1 > 90.0) return r;
  const int nl = CprNL(std::fabs(rlat0));
  // The longitude formula uses one zone count for both halves, so a pair that straddles a zone
  // boundary cannot be solved.
  if (nl != CprNL(std::fabs(rlat1))) return r;
  const double m = std::floor((evenlon * (nl - 1.0) - oddlon * static_cast<double>(nl)) / kScale + 0.5);
  double lat, lon;
  if (F == 0) {
    const int n = std::max(nl, 1);
    lat = rlat0;
    lon = zoneDegrees / n * (FloorMod(n, m) + evenlon / kScale);
  } else {
    // The odd grid has one zone fewer; next to a pole that would be 0, and max prevents the
    // division by it.
    const int n = std::max(nl - 1, 1);
    lat = rlat1;
    lon = zoneDegrees / n * (FloorMod(n, m) + oddlon / kScale);
  }
  if (reflon) {
    // Moves the longitude by quarter turns towards the reference: 12 with a reference of 100
    // becomes 102. Near the date line the sum can pass -180, which the next step wraps.
    lon += 90.0 * std::round((*reflon - lon) / 90.0);
    if (lon <= -180.0) lon += 360.0;
  }
  if (lon > 180.0) lon -= 360.0;
  r = {true, lat, lon};
  if (!Finite(r)) r.ok = false;
  return r;
}

CprResult LocalDecode(int cprlat, int cprlon, int F, double reflat, double reflon, double zoneDegrees) {
  CprResult r;
  const double dlat = F == 1 ? zoneDegrees / 59.0 : zoneDegrees / 60.0;
  // Picks the zone that puts the result within half a zone of the reference. For an even airborne
  // value of 16384 (0.125) and a reference of 52, the terms are 8 and floor(0.667 + 0.5 - 0.125) =
  // 1, so j = 9 and the latitude is 54.75, not 48.75, which is farther off.
  const double j = std::floor(reflat / dlat) +
                   std::floor(FloorMod(dlat, reflat) / dlat + 0.5 - cprlat / kScale);
  double lat = dlat * (cprlat / kScale + j);
  if (lat >= 270.0) lat -= 360.0;
  const int nl = CprNL(std::fabs(lat));
  // When nl equals F the divisor would be 0, so the whole span is taken as one zone.
  const double dlon = nl == F ? zoneDegrees : zoneDegrees / (nl - F);
  const double m = std::floor(reflon / dlon) +
                   std::floor(FloorMod(dlon, reflon) / dlon - cprlon / kScale + 0.5);
  double lon = dlon * (cprlon / kScale + m);
  if (lat > 90.0) lat -= 180.0;
  if (lon > 180.0) lon -= 360.0;
  r = {true, lat, lon};
  if (!Finite(r)) r.ok = false;
  return r;
}

void TakePosition(TFlight& f, const CprResult& r, const PositionEnv& env) {
  // A failed decode keeps the old position and does not renew posmark.
  if (!r.ok) return;
  f.lat = r.lat;
  f.lon = r.lon;
  f.posmark = 8;
  f.postimesec = env.nowSec;
}

// A global decode that is refused as implausible is counted and fails.
CprResult Checked(const TFlight& f, CprResult r, const PositionEnv& env) {
  if (!r.ok || PlausibleGlobalPosition(f, r, env)) return r;
  if (env.rejected) ++*env.rejected;
  // An empty result has ok false, which sends a caller that knows a last position on to the local
  // decode.
  return {};
}

double SpeedKt(const TFlight& f) {
  // Ground speed is preferred, then true and indicated airspeed; unknown speeds are negative and
  // are skipped.
  for (const int kt : {f.gspeed, f.tas, f.ias})
    if (kt >= 0) return kt;
  return kUnknownSpeedKt;
}

bool HasPosition(const TFlight& f) { return f.lat != kUnknownPos; }

}  // namespace

double DistanceKm(double lat1, double lon1, double lat2, double lon2) {
  constexpr double kEarthRadiusKm = 6371.0;
  const double rad = std::numbers::pi / 180.0;
  const double dlat = (lat2 - lat1) * rad, dlon = (lon2 - lon1) * rad;
  const double a = std::sin(dlat / 2) * std::sin(dlat / 2) +
                   std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dlon / 2) * std::sin(dlon / 2);
  // Rounding can lift the root just above 1 for opposite points on the globe, where asin would
  // return NaN.
  return 2.0 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

bool PlausibleGlobalPosition(const TFlight& f, const CprResult& r, const PositionEnv& env) {
  if (!HasPosition(f) || f.postimesec < 0.0) return true;
  // Generous on purpose: the frames of a pass may be up to 16 s old, speeds
  // change, and a refused good position only waits for the next pair.
  constexpr double kSpeedFactor = 1.5, kFrameAgeSec = 20.0, kMarginKm = 10.0;
  // A clock that was set back counts as no time elapsed, leaving the frame allowance alone.
  const double sinceSec = std::max(0.0, env.nowSec - f.postimesec) + kFrameAgeSec;
  // At 480 knots and 10 s since the last fix, the reach is 10 + 480 * 1.5 * 1.852 * 30 / 3600 =
  // about 21 km.
  const double reachKm = kMarginKm + SpeedKt(f) * kSpeedFactor * 1.852 * sinceSec / 3600.0;
  return DistanceKm(f.lat, f.lon, r.lat, r.lon) <= reachKm;
}

int CprNL(double x) {
  const auto& b = Zones().boundary;
  // Boundaries fall with n, so the first match from 59 downwards is the right count: 88 degrees
  // passes all but n = 1.
  for (int n = 59; n >= 1; --n) {
    if (x <= b[static_cast<std::size_t>(n)]) return n;
  }
  return 0;
}

double FloorMod(double a, double b) {
  if (a == 0.0) return 0.0;
  return b - a * std::floor(b / a);
}

CprResult CprGlobalAirborne(int evenlat, int oddlat, int evenlon, int oddlon, int F) {
  return GlobalDecode(evenlat, oddlat, evenlon, oddlon, F, 360.0);
}

CprResult CprGlobalSurface(int evenlat, int oddlat, int evenlon, int oddlon, int F, double reflat,
                           double reflon) {
  return GlobalDecode(evenlat, oddlat, evenlon, oddlon, F, 90.0, &reflat, &reflon);
}

CprResult CprLocalAirborne(int cprlat, int cprlon, int F, double reflat, double reflon) {
  if (cprlat == 0 || cprlon == 0) return {};
  return LocalDecode(cprlat, cprlon, F, reflat, reflon, 360.0);
}

CprResult CprLocalSurface(int cprlat, int cprlon, int F, double reflat, double reflon) {
  if (cprlat == 0 && cprlon == 0) return {};
  return LocalDecode(cprlat, cprlon, F, reflat, reflon, 90.0);
}

void AirbornePositionStep(TFlight& f, int F, const PositionEnv& env) {
  const HomeLocation& home = env.home;
  const bool homeUnset = home.lat == 0.0 && home.lon == 0.0;
  if (!home.use && homeUnset && (f.cprevenlat == kUnknown || f.cproddlat == kUnknown)) return;
  const int cprlat = F == 0 ? f.cprevenlat : f.cproddlat;
  const int cprlon = F == 0 ? f.cprevenlon : f.cproddlon;
  // Ages start at -1 and are set when a half is stored, so this also rules out a half that never
  // arrived.
  const bool freshPair = f.evenage > 0 && f.oddage > 0;
  auto global = [&] {
    return Checked(f, CprGlobalAirborne(f.cprevenlat, f.cproddlat, f.cprevenlon, f.cproddlon, F), env);
  };

  if (!HasPosition(f)) {
    // A home position in use places the first fix from a single frame; otherwise a fresh pair is
    // required.
    if (home.use && !homeUnset) {
      if (home.lat != 0.0 && home.lon != 0.0) {
        TakePosition(f, CprLocalAirborne(cprlat, cprlon, F, home.lat, home.lon), env);
      }
    } else if (freshPair) {
      TakePosition(f, global(), env);
    }
    return;
  }
  CprResult r;
  if (freshPair) r = global();
  // Reached without a fresh pair and also after a failed or refused one; the last position is then
  // the reference.
  if (!r.ok) r = CprLocalAirborne(cprlat, cprlon, F, f.lat, f.lon);
  TakePosition(f, r, env);
}

void SurfacePositionStep(TFlight& f, int F, const PositionEnv& env) {
  const int cprlat = F == 0 ? f.sfcevenlat : f.sfcoddlat;
  const int cprlon = F == 0 ? f.sfcevenlon : f.sfcoddlon;
  // A surface position needs a reference: the aircraft's own or the home position.
  if (!HasPosition(f)) {
    if (env.home.usable())
      TakePosition(f, CprLocalSurface(cprlat, cprlon, F, env.home.lat, env.home.lon), env);
    return;
  }
  CprResult r;
  if (f.sfcevenage > 0 && f.sfcoddage > 0) {
    r = Checked(f, CprGlobalSurface(f.sfcevenlat, f.sfcoddlat, f.sfcevenlon, f.sfcoddlon, F, f.lat, f.lon),
                env);
  }
  if (!r.ok) r = CprLocalSurface(cprlat, cprlon, F, f.lat, f.lon);
  TakePosition(f, r, env);
}

}  // namespace pellwin
