#pragma once
// How keys, the wheel, drags and double clicks move a radar window's view.
// Distances are the camera's distance from the earth's centre in km; the
// earth's surface lies at 6372.5 km.
#include "radar/frame/globe.h"

namespace torvask {

namespace radar_input {

inline constexpr float kPageDownFloorKm = 6373.0f;
inline constexpr float kWheelFloorKm = 6372.5f;

// Page Up / Page Down and arrow steps of the band the distance lies in.
struct ViewBandStep {
  float distanceKm;
  float degrees;
};
ViewBandStep ViewBandStepOf(float viewDist);

// Keys write the view and its targets alike, so the view timer finds
// nothing left to apply.
void ZoomOutStep(RadarCamera& camera);  // Page Up
void ZoomInStep(RadarCamera& camera);   // Page Down
// north: +1 or -1 (south); east: +1 or -1 (west).
void LatitudeStep(RadarCamera& camera, int north);
void LongitudeStep(RadarCamera& camera, int east);

// Wheel zoom by a wheel delta as given (120 a notch, positive moves the
// camera away); the view, its target and PanScale take the new distance.
void WheelZoom(RadarCamera& camera, int wheelDelta);

// The targets of a drag by (dx, dy) screen pixels since the last pointer
// update, taken from the current view (not from earlier targets).
GlobeView DragPanTargets(const RadarCamera& camera, int dx, int dy);

// The view centred on picture point (x, y) of a picture width x height.
// Near a pole the longitude stays as it is.
GlobeView CentredOn(const RadarCamera& camera, int x, int y, int width, int height);

// Separation circles 0, 3, 5, 10 nm, round in a ring; a value off the ring
// goes to 0 (up) or 10 (down).
int NextSeparationMode(int mode, bool up);
// Outline layer 0, 60, 120, 190, 240, 300, 380, round in a ring; a value
// off the ring goes to 60 (up) or 380 (down).
int NextOutlineLayer(int layer, bool up);

}  // namespace radar_input

}  // namespace torvask
