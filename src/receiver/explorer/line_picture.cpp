/*
 * Paints the window in layers, later ones covering earlier ones: ticks, curves, the two markers,
 * then the squelch line. Curves and squelch share LevelY and one scale, so the line can be
 * compared directly with the samples.
 */
#include "receiver/explorer/line_picture.h"

#include <algorithm>
#include <cstdlib>

#include "receiver/decoder/receiver_text.h"

namespace pellwin {

namespace {

constexpr Rgb kBlack = MakeRgb(0, 0, 0);

// Row 0 is the top, so the level is subtracted. At scale 25 and height 101, value 12 gives h 48
// and row 52; value 25 gives h 101, clipped to 100, and row 0.
int LevelY(long value, int scale, int height) {
  const long h = value * height / scale;
  return height - 1 - static_cast<int>(std::min<long>(h, height - 1));
}

void DrawTicks(Picture& out) {
  for (int x = 0; x < out.width; x += 100) {
    out.VerticalLine(x, 0, 9, kLineTickColour);
    out.VerticalLine(x, out.height - 10, out.height - 1, kLineTickColour);
  }
  for (int quarter = 1; quarter <= 3; ++quarter) {
    const int y = out.height * quarter / 4;
    for (int x = 0; x < out.width; x += 2) out.Set(x, y, kLineTickColour);
  }
}

void DrawCurve(const LineCurve& curve, int scale, Picture& out) {
  const long first = static_cast<long>(curve.row) * kRowSamples;
  int previous = -1;
  for (int x = 0; x < kPageViewWidth; ++x) {
    const int y = LevelY(curve.samples.at(first + x / 2), scale, out.height);
    // Joining the previous column's level to this one keeps steep edges unbroken; the first column
    // has no predecessor and starts at its own level.
    out.VerticalLine(x, previous < 0 ? y : previous, y, curve.colour);
    previous = y;
  }
}

void DrawLineMarker(int x, Rgb colour, Picture& out) {
  if (x < 0) return;
  out.VerticalLine(x, 0, out.height - 1, colour);
  // The rows narrow from seven pixels to one, forming a triangle that points down.
  for (int row = 0; row < 4; ++row) out.HorizontalLine(x - 3 + row, x + 3 - row, row, colour);
}

}  // namespace

// A larger span lowers the full scale and so raises the curve: 5 gives 64, 8 gives 25.
int LineFullScale(int ySpan) { return (13 - ySpan) * (13 - ySpan); }

LineCurve MarkerCurve(const Marker& m, bool white, PageSamples samples) {
  const bool b = m.channel == Channel::B;
  Rgb colour = white ? (b ? MakeRgb(0, 183, 0) : MakeRgb(255, 255, 255))
                     : (b ? MakeRgb(255, 128, 0) : MakeRgb(255, 0, 0));
  return {samples, m.row(), colour};
}

void ComposeLineView(const LineViewInput& in, Picture& out) {
  out.Reset(kLineViewWidth, kLineViewHeight, kBlack);
  const int scale = LineFullScale(in.ySpan);
  DrawTicks(out);
  for (const LineCurve& curve : in.curves) DrawCurve(curve, scale, out);
  DrawLineMarker(in.aquaX, kAquaColour, out);
  DrawLineMarker(in.magentaX, kMagentaColour, out);
  out.HorizontalLine(0, out.width - 1, LevelY(in.squelch, scale, out.height), kAquaColour);
}

std::string LineMarkerDistanceText(int aquaX, int magentaX) {
  if (aquaX < 0 || magentaX < 0) return {};
  // Markers 250 columns apart give 250 / 4000 = 0.0625, whichever of them is on the left.
  return ShortestFixed(std::abs(aquaX - magentaX) / 4000.0) + " ms";
}

}  // namespace pellwin
