#pragma once
// The weather box in the bottom left corner of a radar window: the METAR,
// the TAF or the short TAF of the window's station, or both, each shown from
// its 12th character on (the station and time in front are left out).
#include <string>
#include <vector>

#include "radar/frame/frame_format.h"

namespace torvask {

namespace radar_frame {

struct WeatherBoxInput {
  int mode = 0;  // 0 METAR, 1 TAF, 2 short TAF, 3 METAR + TAF, 4 METAR + short TAF
  std::string metar, taf, shortTaf;
  int panelWidth = 0;
};

// The texts with their positions, in drawing order; empty texts are left out.
std::vector<PlacedText> WeatherBoxTexts(const WeatherBoxInput& input);

}  // namespace radar_frame

}  // namespace torvask
