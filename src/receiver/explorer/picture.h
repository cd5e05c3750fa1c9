#pragma once
// A picture composed by plain code: 32-bit pixels 0xFFRRGGBB, row 0 at the
// top. The window shows it as it stands (a QImage over the same memory), so
// tests read the very pixels the user sees.
#include <cstdint>
#include <vector>

namespace pellwin {

using Rgb = std::uint32_t;
inline constexpr Rgb MakeRgb(int r, int g, int b) {
  return 0xFF000000u | static_cast<Rgb>(r) << 16 | static_cast<Rgb>(g) << 8 | static_cast<Rgb>(b);
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  // Sizes the picture (keeping its memory when the size stays) and fills it.
  void Reset(int w, int h, Rgb colour);
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  // Pixels outside the picture are left alone.
  void Set(int x, int y, Rgb colour) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y * width + x)] = colour;
  }
  // Inclusive runs.
  void HorizontalLine(int x0, int x1, int y, Rgb colour);
  void VerticalLine(int x, int y0, int y1, Rgb colour);
  void FillRect(int x, int y, int w, int h, Rgb colour);
};

}  // namespace pellwin
