#pragma once
// The line window (1006 x 101 pixels): the amplitude curve of the rows of the
// page view's markers over 1000 pixel columns (two per sample), the aqua and
// magenta line markers, the 100-pixel ticks, the quarter lines and the
// squelch level. Full height is (13 - Y span)^2 sample units; stronger
// samples are clipped at the top.
#include <string>
#include <vector>

#include "receiver/explorer/page_layout.h"
#include "receiver/explorer/picture.h"
#include "receiver/explorer/view_markers.h"

namespace pellwin {

inline constexpr Rgb kLineTickColour = MakeRgb(128, 128, 128);
inline constexpr Rgb kAquaColour = MakeRgb(0, 255, 255);
inline constexpr Rgb kMagentaColour = MakeRgb(255, 0, 255);

struct LineCurve {
  PageSamples samples;
  int row = 0;
  Rgb colour = 0;
};

struct LineViewInput {
  std::vector<LineCurve> curves;
  int aquaX = -1;  // pixel columns, -1 = none
  int magentaX = -1;
  int ySpan = 8;  // 5..8
  int squelch = 12;
};

// Sample units of the full height: (13 - Y span)^2.
int LineFullScale(int ySpan);
// The curve of a page-view marker on its channel's page, in its colour.
LineCurve MarkerCurve(const Marker& m, bool white, PageSamples samples);
void ComposeLineView(const LineViewInput& in, Picture& out);
// The distance of the two line markers: pixels / 4000 + " ms"; empty unless
// both are set.
std::string LineMarkerDistanceText(int aquaX, int magentaX);

}  // namespace pellwin
