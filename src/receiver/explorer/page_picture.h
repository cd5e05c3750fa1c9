#pragma once
// The page view (1000 x 512 pixels): each cell of 2 x 2 pixels is one sample
// (zoom on: 64 ms from the position) or the sum of 8 rows' samples after the
// squelch (zoom off: the whole 512 ms). Channel A draws a cell above the
// squelch in green, channel B over it in yellow; zoom off adds the 64 ms
// grid, zoom on the marker crosses; last the Mode A reply pattern.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "receiver/explorer/page_layout.h"
#include "receiver/explorer/picture.h"
#include "receiver/explorer/view_markers.h"

namespace pellwin {

inline constexpr Rgb kPageBackground = MakeRgb(0, 0, 60);
inline constexpr Rgb kGridColour = MakeRgb(96, 96, 128);
inline constexpr Rgb kPatternColour = MakeRgb(255, 0, 0);

struct PageViewInput {
  // A channel is drawn when its samples are given (it has data and its
  // button is down); a page without data reads zeros and draws nothing.
  std::optional<PageSamples> a;
  std::optional<PageSamples> b;
  bool zoom = false;
  int position = 0;  // zoom on: 0..28
  int contrast = 4;  // 1..30
  int squelch = 12;  // 0..255
  Marker white;
  Marker red;
  // The Mode A code whose reply pattern is drawn (four octal digits).
  std::optional<std::array<int, 4>> pattern;
};

// Composes the view into the picture (sized 1000 x 512).
void ComposePageView(const PageViewInput& in, Picture& out);

// Cell colours for a value above the squelch.
Rgb ChannelAColour(int value, int contrast);
Rgb ChannelBColour(int value, int contrast);
// The marker colours, by the channel they were set on.
Rgb WhiteMarkerColour(Channel c);
Rgb RedMarkerColour(Channel c);

// The digits of a caption of exactly four octal digits.
std::optional<std::array<int, 4>> ModeAPatternCode(const std::string& caption);

}  // namespace pellwin
