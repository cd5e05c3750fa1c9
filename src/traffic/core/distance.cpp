/*
 * Measures the distance between two positions and steps two flights along straight tracks to find
 * where they come nearest. MoverOf turns speed and track into degrees per second once, and the
 * prediction adds those steps each second and measures again with DistanceNm.
 */
#include "traffic/core/distance.h"

#include <cmath>
#include <numbers>

namespace torvask {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
// Below this cosine a position is at a pole, where a longitude step has no meaning.
constexpr double kMinCosLat = 1e-9;

struct Mover {
  double lat, lon, dlat, dlon;  // degrees, and degrees per second
};

Mover MoverOf(const Tflight& f) {
  const double nmPerSec = f.gspeedkt / 3600.0;
  const double track = f.trackdeg * kDegToRad;
  Mover m{f.lat, f.lon, nmPerSec * std::cos(track) / 60.0, 0.0};
  // A degree of longitude shrinks with the cosine of the latitude, hence the division; near a pole
  // dlon stays 0.
  if (std::fabs(f.coslat) > kMinCosLat) m.dlon = nmPerSec * std::sin(track) / f.coslat / 60.0;
  return m;
}

}  // namespace

double DistanceNm(double lon1, double lat1, double lon2, double lat2) {
  const double dy = std::fabs(lat2 - lat1) * 60.0;
  // Scaled at the mean latitude: at 60 degrees, one degree of longitude counts as 30 nm.
  const double dx = std::fabs(lon2 - lon1) * 60.0 * std::cos((lat1 + lat2) / 2.0 * kDegToRad);
  return std::sqrt(dx * dx + dy * dy);
}

ClosestApproach PredictClosestApproach(const std::vector<Tflight>& flights, int a, int b,
                                       int horizonSec) {
  ClosestApproach r;
  const int n = static_cast<int>(flights.size());
  if (a < 0 || b < 0 || a >= n || b >= n) return r;
  Mover ma = MoverOf(flights[static_cast<std::size_t>(a)]);
  Mover mb = MoverOf(flights[static_cast<std::size_t>(b)]);
  for (int t = 0; t <= horizonSec; ++t) {
    // Moved before measuring, so t = 0 already stands for the positions one step on.
    ma.lat += ma.dlat;
    ma.lon += ma.dlon;
    mb.lat += mb.dlat;
    mb.lon += mb.dlon;
    const double d = DistanceNm(ma.lon, ma.lat, mb.lon, mb.lat);
    // A pair that never comes below the initial 999 keeps the default result, as a bad index does.
    if (d < r.smallest) {
      r.smallest = d;
      r.timeSec = t;
      r.latA = ma.lat;
      r.lonA = ma.lon;
      r.latB = mb.lat;
      r.lonB = mb.lon;
    }
    if (t == 0 && d < 999) r.firstDistance = d;
  }
  r.closing = r.timeSec > 0;
  return r;
}

}  // namespace torvask
