/*
 * Stores pixels row by row in one vector that Reset must size before anything is drawn. The line
 * functions put their ends in order, drop a line that lies wholly outside, and clamp the rest, so
 * callers may pass coordinates beyond the edges.
 */
#include "receiver/explorer/picture.h"

#include <algorithm>
#include <utility>

namespace pellwin {

void Picture::Reset(int w, int h, Rgb colour) {
  width = w;
  height = h;
  pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), colour);
}

void Picture::HorizontalLine(int x0, int x1, int y, Rgb colour) {
  if (x0 > x1) std::swap(x0, x1);
  if (y < 0 || y >= height) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width - 1);
  for (int x = x0; x <= x1; ++x) pixels[static_cast<std::size_t>(y * width + x)] = colour;
}

void Picture::VerticalLine(int x, int y0, int y1, Rgb colour) {
  if (y0 > y1) std::swap(y0, y1);
  if (x < 0 || x >= width) return;
  y0 = std::max(y0, 0);
  y1 = std::min(y1, height - 1);
  for (int y = y0; y <= y1; ++y) pixels[static_cast<std::size_t>(y * width + x)] = colour;
}

void Picture::FillRect(int x, int y, int w, int h, Rgb colour) {
  // Runs include both ends, hence the - 1: x 10 with width 2 covers columns 10 and 11.
  for (int row = y; row < y + h; ++row) HorizontalLine(x, x + w - 1, row, colour);
}

}  // namespace pellwin
