/*
 * Converts geographic positions to points on the globe, and saves and restores a window's view.
 * The saved view is passed in separately from the camera, whose flag tells whether it may go back
 * to it.
 */
#include "radar/frame/globe.h"

#include <cmath>

namespace torvask {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

Vec3f GeoToGlobe(float latitude, float longitude, float height) {
  const float phi = latitude * kDegToRad;
  const float lambda = longitude * kDegToRad;
  const float r = kEarthRadiusKm + height;
  const float cosPhi = std::cos(phi);
  // Latitude 0, longitude 90 and height 0 give x = 6371 with y and z practically 0.
  return {std::sin(lambda) * cosPhi * r, std::sin(phi) * r, std::cos(lambda) * cosPhi * r};
}

void GeoVertex(Canvas& canvas, float latitude, float longitude, float height) {
  canvas.vertex(GeoToGlobe(latitude, longitude, height));
}

void SaveView(RadarCamera& camera, GlobeView& savedView) {
  camera.ViewSaved = true;
  savedView = {camera.ViewLat, camera.ViewLon, camera.ViewDist};
}

bool RestoreView(RadarCamera& camera, const GlobeView& savedView) {
  if (!camera.ViewSaved) return false;
  camera.ViewSaved = false;
  // The target is set too, or the view timer would move the view away again.
  camera.ViewLat = camera.TargetLat = savedView.lat;
  camera.ViewLon = camera.TargetLon = savedView.lon;
  camera.ViewDist = camera.TargetDist = savedView.dist;
  return true;
}

}  // namespace torvask
