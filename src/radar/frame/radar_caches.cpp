#include "radar/frame/radar_caches.h"

#include <cmath>

namespace torvask {

namespace radar_frame {

RadarCaches::RadarCaches(int size) {
  const auto n = std::size_t(size < 0 ? 0 : size);
  PosLat.assign(n, 0.0f);
  PosLon.assign(n, 0.0f);
  ScreenX.assign(n, 0);
  ScreenY.assign(n, 0);
  RasterValid.assign(n, 0);
  RasterValidSaved.assign(n, 0);
  UserColored.assign(n, 0);
  FlightColor.assign(n, ColorTriple{});
  LabelColor.assign(n, ColorTriple{});
  LabelPos.assign(n, 0);
  LabelPosSource.assign(n, kLabelDefaultPos);
  RangeText.assign(n, kNoBearing);
  BearingText.assign(n, kNoBearing);
  passed.assign(n, 0);
  parsedLat.assign(n, std::string());
  parsedLon.assign(n, std::string());
  // NaN never equals a point, so every slot is computed on first use.
  trailPoints.assign(n * kTrailRoom, TrailPoint{std::nanf(""), std::nanf(""), {}});
}

void RadarCaches::clearRaster(int index) {
  if (!has(index)) return;
  const auto i = std::size_t(index);
  RasterValid[i] = 0;
  // Also the saved copy, so that the end of a frame cannot bring it back.
  RasterValidSaved[i] = 0;
}

}  // namespace radar_frame

}  // namespace torvask
