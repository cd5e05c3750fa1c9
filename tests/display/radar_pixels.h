#pragma once
// What a picture of a radar window shows of the served traffic, for tests
// that look at the program's window on a screen.
#include <QImage>
#include <QRect>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "traffic/core/colour_tables.h"

namespace radar_pixels {

// Rows at the top where the head-up display, clock and status lines stand.
inline constexpr int kHeaderRows = 60;

inline QRgb PixelOf(const torvask::ColorTriple& colour) {
  const std::int32_t c = torvask::ColorOfRGB(colour);
  return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Pixels of symbols, lines and label text in the colours of airborne
// traffic (active, climbing, descending) in each quarter around the
// picture's centre: top left, top right, bottom left, bottom right. Strokes
// touch the radar background; the inside of a panel in the same colour
// (white) does not.
inline std::array<int, 4> AircraftPixelsPerQuadrant(const QImage& picture) {
  using namespace torvask;
  const auto& dc = DefaultColourTables().displaycolors;
  const QRgb background = PixelOf(dc[kColorRadarBackground]);
  const std::array<QRgb, 3> aircraft{PixelOf(dc[kColorActive]), PixelOf(dc[kColorUserFirst + 2]),
                                     PixelOf(dc[kColorUserFirst + 3])};
  const auto onBackground = [&](int x, int y) {
    return (x > 0 && picture.pixel(x - 1, y) == background) ||
           (x + 1 < picture.width() && picture.pixel(x + 1, y) == background) ||
           picture.pixel(x, y - 1) == background ||
           (y + 1 < picture.height() && picture.pixel(x, y + 1) == background);
  };
  std::array<int, 4> counts{};
  const int cx = picture.width() / 2, cy = picture.height() / 2;
  for (int y = kHeaderRows; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      if (std::find(aircraft.begin(), aircraft.end(), pixel) == aircraft.end() || !onBackground(x, y))
        continue;
      ++counts[std::size_t((y >= cy ? 2 : 0) + (x >= cx ? 1 : 0))];
    }
  return counts;
}

// Pixels of the colour inside the area of the picture.
inline qsizetype PixelsOf(const QImage& picture, QRgb colour, QRect area) {
  area &= picture.rect();
  qsizetype count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += picture.pixel(x, y) == colour;
  return count;
}

}  // namespace radar_pixels
