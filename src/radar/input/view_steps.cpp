/*
 * Computes how far each input moves the view, with finer steps the nearer the camera is to the
 * surface. The key and wheel functions write into the camera, setting view and target together.
 * DragPanTargets and CentredOn leave the camera alone and return a view for the caller to apply.
 * Zooming also sets PanScale, which later scales the drags.
 */
#include "radar/input/view_steps.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/text_helpers.h"

namespace torvask {

namespace radar_input {

namespace {

constexpr double kSurfaceKm = 6372.5;

// Longitudes stepped past the date line jump to the other end of the range
// instead of wrapping by 360.
float JumpedLongitude(double lon) {
  // A step of 5 from 178 gives 183, which is stored as -180 and not as -177.
  if (lon > 180) return -180.0f;
  if (lon < -180) return 180.0f;
  return float(lon);
}

// NaN passes through comparisons and std::clamp unchanged, so it has to be caught before them.
float FiniteOrZero(double v) { return std::isfinite(v) ? float(v) : 0.0f; }

// A value off the ring goes to `offRingUp` or to the ring's last value.
template <std::size_t N>
int NextInRing(const std::array<int, N>& ring, int value, bool up, int offRingUp) {
  const auto at = std::find(ring.begin(), ring.end(), value);
  if (at == ring.end()) return up ? offRingUp : ring[N - 1];
  const std::size_t i = std::size_t(at - ring.begin());
  // Adding N - 1 steps back without an unsigned underflow: from index 0 of four, (0 + 3) % 4 is 3,
  // so separation 0 goes down to 10.
  return up ? ring[(i + 1) % N] : ring[(i + N - 1) % N];
}

}  // namespace

// The band is that of the distance before the step, so out and in need not cancel: 6379.5 goes out
// by 1 to 6380.5, then in by 5 to 6375.5.
ViewBandStep ViewBandStepOf(float viewDist) {
  if (viewDist < 6380) return {1, 0.01f};
  if (viewDist < 6400) return {5, 0.05f};
  if (viewDist < 6500) return {10, 0.1f};
  if (viewDist < 7000) return {50, 0.5f};
  return {200, 5};
}

void ZoomOutStep(RadarCamera& camera) {
  camera.ViewDist = std::min(camera.ViewDist + ViewBandStepOf(camera.ViewDist).distanceKm,
                             camera.MaxViewDist);
  camera.TargetDist = camera.ViewDist;
  // If no rounded value comes back, PanScale is 0 and drags stop moving the view.
  camera.PanScale = float(RoundToInt(double(camera.ViewDist) + 0.5).value_or(0));
}

void ZoomInStep(RadarCamera& camera) {
  camera.ViewDist =
      std::max(camera.ViewDist - ViewBandStepOf(camera.ViewDist).distanceKm, kPageDownFloorKm);
  camera.TargetDist = camera.ViewDist;
  camera.PanScale = camera.ViewDist;
}

void LatitudeStep(RadarCamera& camera, int north) {
  const double lat =
      double(camera.ViewLat) + north * double(ViewBandStepOf(camera.ViewDist).degrees);
  camera.ViewLat = float(std::clamp(lat, -90.0, 90.0));
  camera.TargetLat = camera.ViewLat;
}

void LongitudeStep(RadarCamera& camera, int east) {
  camera.ViewLon = JumpedLongitude(double(camera.ViewLon) +
                                   east * double(ViewBandStepOf(camera.ViewDist).degrees));
  camera.TargetLon = camera.ViewLon;
}

void WheelZoom(RadarCamera& camera, int wheelDelta) {
  const float d = camera.ViewDist;
  const double factor = d < 6380   ? 0.005
                        : d < 6500 ? 0.05
                        : d < 7000 ? 0.2
                        : d < 8000 ? 1.5
                        : d < 9000 ? 3.0
                                   : 6.0;
  // std::clamp needs its upper bound no lower than its lower one, hence the max for a small
  // MaxViewDist. At 6400 a notch of 120 adds 120 x 0.05 = 6 km.
  const double dist = std::clamp(double(d) + wheelDelta * factor, double(kWheelFloorKm),
                                 std::max(double(camera.MaxViewDist), double(kWheelFloorKm)));
  camera.ViewDist = camera.TargetDist = camera.PanScale = float(dist);
}

GlobeView DragPanTargets(const RadarCamera& camera, int dx, int dy) {
  const float d = camera.ViewDist;
  const double k = d < 6377   ? 5000
                   : d < 6400 ? 2000
                   : d < 6500 ? 500
                   : d < 6600 ? 240
                   : d < 6700 ? 120
                   : d < 7000 ? 60
                   : d < 8000 ? 30
                              : 4;
  // Pixels per degree are k when the ratio is 1: at 6450, 100 pixels right move the view 0.2
  // degrees west. A doubled PanScale moves it four times as far.
  const double ratio = double(camera.PanScale) / double(camera.PanRefDist);
  const double s = ratio * ratio;
  GlobeView targets;
  targets.lon = JumpedLongitude(FiniteOrZero(double(camera.ViewLon) - s * dx / k));
  targets.lat = std::clamp(FiniteOrZero(double(camera.ViewLat) + s * dy / k), -90.0f, 90.0f);
  targets.dist = camera.ViewDist;
  return targets;
}

GlobeView CentredOn(const RadarCamera& camera, int x, int y, int width, int height) {
  constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
  // At 6562.5 km e is 1: a point 200 pixels right of the centre lies 0.4 degrees east at the
  // equator and 0.8 at latitude 60, where c is 0.5.
  const double e = (double(camera.ViewDist) - kSurfaceKm) / 190.0;
  const double c = std::cos(double(camera.ViewLat) * kDegToRad);
  GlobeView view{camera.ViewLat, camera.ViewLon, camera.ViewDist};
  // y grows downwards, so a point above the centre raises the latitude.
  const double lat = double(camera.ViewLat) - 2 * e * (y - height / 2) / 1000.0;
  view.lat = std::clamp(FiniteOrZero(lat), -90.0f, 90.0f);
  // Near a pole a pixel spans ever more longitude: the longitude stays.
  if (c >= 0.01) {
    const double lon = double(camera.ViewLon) + 2 * e * (x - width / 2) / 1000.0 / c;
    // Wraps properly here, unlike the key steps: 181 becomes -179.
    view.lon = FiniteOrZero(std::remainder(lon, 360.0));
  }
  return view;
}

int NextSeparationMode(int mode, bool up) {
  static constexpr std::array<int, 4> kModes{0, 3, 5, 10};
  return NextInRing(kModes, mode, up, 0);
}

int NextOutlineLayer(int layer, bool up) {
  static constexpr std::array<int, 7> kLayers{0, 60, 120, 190, 240, 300, 380};
  return NextInRing(kLayers, layer, up, 60);
}

}  // namespace radar_input

}  // namespace torvask
