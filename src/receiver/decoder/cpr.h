#pragma once
#include <cstdint>

namespace pellwin {

// Compact Position Reporting: 17-bit latitude and longitude values relative to
// an even (60 latitude zones) and an odd (59 zones) grid, decoded globally from
// a fresh even/odd pair or locally against a reference position.
struct TFlight;

// The station's home position (degrees, north and east positive, 0.0 when not
// set) and the "Use" box of the Config dialog.
struct HomeLocation {
  double lat = 0.0;
  double lon = 0.0;
  bool use = false;
  // Usable as a reference: "Use" checked and both coordinates non-zero.
  bool usable() const { return use && lat != 0.0 && lon != 0.0; }
};

// What the position steps need besides the entry: the home position, the
// time of the decode and the count of refused global positions.
struct PositionEnv {
  HomeLocation home;
  double nowSec = 0.0;  // time of the decode, seconds
  std::uint64_t* rejected = nullptr;
};

struct CprResult {
  bool ok = false;
  double lat = 0.0;
  double lon = 0.0;
};

// Number of longitude zones at |latitude| x (1..59), 0 above 90 degrees.
int CprNL(double x);
// b mod a with the sign of a (b - a * floor(b / a)); 0 when a = 0.
double FloorMod(double a, double b);

// F is the format bit of the frame just decoded (0 even, 1 odd).
CprResult CprGlobalAirborne(int evenlat, int oddlat, int evenlon, int oddlon, int F);
// A surface pair fixes the position only up to a multiple of 90 degrees: the
// answer is the one nearest the reference position.
CprResult CprGlobalSurface(int evenlat, int oddlat, int evenlon, int oddlon, int F, double reflat,
                           double reflon);
CprResult CprLocalAirborne(int cprlat, int cprlon, int F, double reflat, double reflon);
CprResult CprLocalSurface(int cprlat, int cprlon, int F, double reflat, double reflon);

// A pair whose halves were sent from places far apart (a corrupted frame
// with valid parity, a recording played again from its start) decodes to a
// legal but wrong place, one latitude zone (about 670 km) or more away. A
// global position is refused when it lies further from the aircraft's last
// position than the aircraft can have flown since. A first one has nothing
// to be checked against: a home position that is not in use may be wrong or
// left from another place, and one in use places first frames locally.
inline constexpr double kUnknownSpeedKt = 1000.0;  // faster than any airliner
bool PlausibleGlobalPosition(const TFlight& f, const CprResult& r, const PositionEnv& env);
// Great-circle distance in km.
double DistanceKm(double lat1, double lon1, double lat2, double lon2);

// The position steps run after an airborne or surface position frame has
// stored its CPR values in the entry; on success lat, lon and posmark change.
// A global position that is not plausible counts as a failed global decode.
void AirbornePositionStep(TFlight& f, int F, const PositionEnv& env);
void SurfacePositionStep(TFlight& f, int F, const PositionEnv& env);

}  // namespace pellwin
