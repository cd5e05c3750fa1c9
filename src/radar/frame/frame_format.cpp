/*
 * Draws placed texts and formats numbers and times for the frame, without the C locale.
 */
#include "radar/frame/frame_format.h"

#include <charconv>
#include <cmath>

namespace torvask {

namespace radar_frame {

void DrawPlacedText(Canvas& canvas, const CanvasColor& color, const PlacedText& text) {
  // An empty text leaves the canvas colour and raster position untouched.
  if (text.text.empty()) return;
  canvas.setColor(color);
  canvas.rasterPos(text.x, text.y, 0);
  canvas.drawText(text.text, text.size);
}

std::string FixedText(double value, int decimals) {
  // Infinity and NaN print as zero.
  if (!std::isfinite(value)) value = 0;
  // The largest double has 309 digits before the point, so sign, point and up to 89 decimals still
  // fit; beyond that the result is "0".
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

std::string PadNumber(std::string text, int width) {
  if (int(text.size()) < width) text.insert(0, std::size_t(width) - text.size(), ' ');
  return text;
}

// The sign does not count as a digit: -5 with three digits gives "-005".
std::string ZeroPadded(long long value, int digits) {
  const bool negative = value < 0;
  std::string text = std::to_string(negative ? -value : value);
  if (int(text.size()) < digits) text.insert(0, std::size_t(digits) - text.size(), '0');
  return negative ? "-" + text : text;
}

std::string TimeOfDayText(TDateTime t) {
  const DateTimeParts p = DecodeDateTime(t);
  return ZeroPadded(p.hour, 2) + ":" + ZeroPadded(p.minute, 2) + ":" + ZeroPadded(p.second, 2);
}

}  // namespace radar_frame

}  // namespace torvask
