#pragma once
// What other windows read of a radar window's view.

namespace torvask {

// Centre of the view in degrees (south and west negative) and the camera's
// distance from the globe's centre in km.
struct RadarView {
  float lat = 0;
  float lon = 0;
  float dist = 0;
};

}  // namespace torvask
