#pragma once
// Small pieces every part of the frame uses: a text placed in the window,
// colour conversion for the canvas, and locale-free number formats.
#include <string>
#include <string_view>

#include "gl/canvas.h"
#include "platform/clock.h"
#include "traffic/core/colour_tables.h"

namespace torvask {

namespace radar_frame {

// A text and where it starts: window pixels, y from the bottom.
struct PlacedText {
  std::string text;
  float x = 0, y = 0;
  FontSize size = FontSize::Size12;
  bool operator==(const PlacedText&) const = default;
};

inline CanvasColor ToCanvas(const ColorTriple& c) { return {c.red, c.green, c.blue}; }

// The colour first (the raster position takes it), then the text.
void DrawPlacedText(Canvas& canvas, const CanvasColor& color, const PlacedText& text);

// Fixed-point with "." whatever the locale ("%0.2f" is FixedText(v, 2)).
std::string FixedText(double value, int decimals);
// Right-aligned in `width` characters ("%6.1f", "%3d").
std::string PadNumber(std::string text, int width);
// At least `digits` digits, zeros in front, sign before them ("%3.3d").
std::string ZeroPadded(long long value, int digits);
// "hh:nn:ss" of a date-time.
std::string TimeOfDayText(TDateTime t);

}  // namespace radar_frame

}  // namespace torvask
