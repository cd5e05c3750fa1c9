#pragma once
// How well one colour reads on another: the relative luminance of sRGB
// colours and the contrast ratio of two of them (1 for equal colours, 21 for
// black on white), as the accessibility guidelines (WCAG 2) define them.
// Text wants at least 3:1 to be read at a glance.
#include <algorithm>
#include <cmath>

namespace torvask {

struct Rgb8 {
  int red = 0, green = 0, blue = 0;  // 0..255
};

inline double RelativeLuminance(const Rgb8& c) {
  const auto linear = [](int component) {
    const double v = component / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

inline double ContrastRatio(const Rgb8& a, const Rgb8& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline constexpr double kReadableContrast = 3.0;

}  // namespace torvask
