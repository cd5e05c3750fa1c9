#pragma once
// Globe coordinates of the radar windows: the earth is a sphere of 6371 km
// around the origin, y towards the north pole, z towards latitude 0 /
// longitude 0, x towards latitude 0 / longitude 90 E. All drawing of the
// globe goes through GeoToGlobe, in single precision.
#include "gl/canvas.h"

namespace torvask {

inline constexpr float kEarthRadiusKm = 6371.0f;

// Heights above the sphere (km) the drawing uses.
inline constexpr float kGridHeightKm = -0.1f;
inline constexpr float kMapHeightKm = 0.0f;
inline constexpr float kAircraftHeightKm = 0.01f;
inline constexpr float kLineHeightKm = 0.1f;

// Latitude and longitude in degrees (north and east positive), height in km.
Vec3f GeoToGlobe(float latitude, float longitude, float height);
// One vertex at that point.
void GeoVertex(Canvas& canvas, float latitude, float longitude, float height);

// A view of the globe: centre in degrees, camera distance from the earth's
// centre in km.
struct GlobeView {
  float lat = 0, lon = 0, dist = 0;
};

// The camera fields of one radar window. The view timer moves the view
// towards the target; the limits bound zoom and pan.
struct RadarCamera {
  float ViewLat = 0, ViewLon = 0, ViewDist = 0;
  float TargetLat = 0, TargetLon = 0, TargetDist = 0;
  float MaxViewDist = 42372.5f;
  float PanRefDist = 6373.0f;
  float PanScale = 7000.0f;
  bool ViewSaved = false;  // per window; the saved view itself is shared
};

// Keeps the current view in the shared saved view.
void SaveView(RadarCamera& camera, GlobeView& savedView);
// Goes back to the saved view, once: false (and nothing changed) when no
// view is saved. The caller then drops its picked and followed flight.
bool RestoreView(RadarCamera& camera, const GlobeView& savedView);

}  // namespace torvask
