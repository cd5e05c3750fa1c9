#pragma once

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

// The position steps run after an airborne or surface position frame has
// stored its CPR values in the entry; on success lat, lon and posmark change.
void AirbornePositionStep(TFlight& f, int F, const HomeLocation& home);
void SurfacePositionStep(TFlight& f, int F, const HomeLocation& home);

}  // namespace pellwin
