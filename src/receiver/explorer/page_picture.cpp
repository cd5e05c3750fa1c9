/*
 * Composes the page view in layers, each painting over the one before. ComposePageView first
 * resets the picture, which is necessary because the later steps touch only the pixels they
 * colour. DrawChannel takes one row of cell values at a time, plain or summed, and DrawRow colours
 * the cells above the squelch through the channel's colour function. Crosses or grid follow,
 * depending on zoom, and the reply pattern goes on top.
 */
#include "receiver/explorer/page_picture.h"

#include <algorithm>

namespace pellwin {

namespace {

// One screen row of cell values per channel: 500 columns.
using RowValues = std::array<std::int32_t, kRowSamples>;

// Sums of 8 rows after the squelch; 32 bits, since a loaded 16-bit page may
// hold values far above what one byte pair gives.
void ZoomedRow(const std::uint16_t* page, int viewRow, int squelch, RowValues& out) {
  out.fill(0);
  for (int k = 0; k < kZoomRowsPerCell; ++k) {
    const std::uint16_t* row = page + static_cast<std::size_t>(viewRow * kZoomRowsPerCell + k) * kRowSamples;
    // The squelch applies to each sample before summing, so weak noise can't add up: at squelch
    // 12, eight samples of 10 give 0, not 80.
    for (std::size_t c = 0; c < kRowSamples; ++c) out[c] += row[c] > squelch ? row[c] : 0;
  }
}

void PlainRow(const std::uint16_t* page, int pageRow, RowValues& out) {
  const std::uint16_t* row = page + static_cast<std::size_t>(pageRow) * kRowSamples;
  std::copy(row, row + kRowSamples, out.begin());
}

template <Rgb (*Colour)(int, int)>
void DrawRow(const RowValues& values, int viewRow, int squelch, int contrast, Picture& out) {
  Rgb* top = out.pixels.data() + static_cast<std::size_t>(2 * viewRow * out.width);
  Rgb* bottom = top + out.width;
  for (std::size_t c = 0; c < kRowSamples; ++c) {
    const int v = values[c];
    // With zoom on this is the actual squelch test. With zoom off a nonzero sum already exceeds
    // the squelch, so it just skips empty cells. Skipped cells keep what lies beneath, which lets
    // channel A show through channel B.
    if (v <= squelch) continue;
    const Rgb rgb = Colour(v, contrast);
    top[2 * c] = top[2 * c + 1] = bottom[2 * c] = bottom[2 * c + 1] = rgb;
  }
}

template <Rgb (*Colour)(int, int)>
void DrawChannel(const std::optional<PageSamples>& samples, const PageViewInput& in, Picture& out) {
  // A page without data reads zeros, which are never above the squelch.
  if (!samples || samples->data == nullptr || samples->count < kExplorerPageSamples) return;
  RowValues values;
  for (int r = 0; r < kViewRows; ++r) {
    if (in.zoom) {
      // The clamp keeps the last row read at 28 * 64 + 255 = 2047, the page's last row.
      PlainRow(samples->data, std::clamp(in.position, 0, kLastPosition) * kPositionRows + r, values);
    } else {
      ZoomedRow(samples->data, r, in.squelch, values);
    }
    DrawRow<Colour>(values, r, in.squelch, in.contrast, out);
  }
}

void DrawGrid(Picture& out) {
  const int w = out.width;
  for (int k = 1; k <= 7; ++k) {
    // 64 pixels are 32 cells of 8 rows, or 256 rows of 0.25 ms: one line every 64 ms, counted from
    // the bottom edge.
    const int y = out.height - 64 * k;
    out.HorizontalLine(0, 20, y, kGridColour);
    out.HorizontalLine(w - 20, w, y, kGridColour);
    for (int centre : {w / 2, w / 4, 3 * w / 4}) out.HorizontalLine(centre - 10, centre + 10, y, kGridColour);
  }
}

void DrawCross(const Marker& m, int position, Rgb colour, Picture& out) {
  ViewPixel p;
  // Crosses appear when their sample lies in the visible 256 rows; arms that reach past the edge
  // are clipped by the line functions.
  if (!m.set || !SampleToPixel(position, m.sample, p)) return;
  out.VerticalLine(p.x + 1, p.y - 5, p.y + 6, colour);
  out.HorizontalLine(p.x - 5, p.x + 6, p.y, colour);
}

void DrawPulse(int x, Picture& out) { out.FillRect(x, out.height - 8, 2, 4, kPatternColour); }

void DrawPattern(const std::array<int, 4>& digits, Picture& out) {
  // The two framing pulses. Slots lie 2.9 samples or 5.8 pixels apart at the zoom-on scale, so
  // slot k sits at 10 + 5.8k: slot 14 gives 91, and A1 in slot 2 gives 22.
  DrawPulse(10, out);
  DrawPulse(91, out);
  // Pulses 1, 2 and 4 of the groups A, B, C, D.
  static constexpr int kBitX[4][3] = {{22, 33, 45}, {56, 68, 80}, {16, 27, 39}, {62, 74, 85}};
  for (std::size_t g = 0; g < 4; ++g) {
    for (int bit = 0; bit < 3; ++bit) {
      // Digit 5 is binary 101 and draws the pulses 1 and 4 of its group.
      if (digits[g] & (1 << bit)) DrawPulse(kBitX[g][bit], out);
    }
  }
}

}  // namespace

Rgb ChannelAColour(int value, int contrast) { return MakeRgb(0, std::min(value * contrast, 255), 0); }

Rgb ChannelBColour(int value, int contrast) {
  // Two thirds of the capped brightness, dividing first: 255 gives 170, and 100 gives 33 * 2 = 66.
  const int w = std::min(value * contrast, 255) / 3 * 2;
  return MakeRgb(w, w, 0);
}

Rgb WhiteMarkerColour(Channel c) { return c == Channel::B ? MakeRgb(155, 255, 155) : MakeRgb(255, 255, 255); }
Rgb RedMarkerColour(Channel c) { return c == Channel::B ? MakeRgb(255, 128, 0) : MakeRgb(255, 0, 0); }

std::optional<std::array<int, 4>> ModeAPatternCode(const std::string& caption) {
  if (caption.size() != 4) return std::nullopt;
  std::array<int, 4> digits{};
  for (std::size_t k = 0; k < 4; ++k) {
    if (caption[k] < '0' || caption[k] > '7') return std::nullopt;
    digits[k] = caption[k] - '0';
  }
  return digits;
}

void ComposePageView(const PageViewInput& in, Picture& out) {
  out.Reset(kPageViewWidth, kPageViewHeight, kPageBackground);
  DrawChannel<ChannelAColour>(in.a, in, out);
  DrawChannel<ChannelBColour>(in.b, in, out);
  if (in.zoom) {
    DrawCross(in.white, in.position, WhiteMarkerColour(in.white.channel), out);
    DrawCross(in.red, in.position, RedMarkerColour(in.red.channel), out);
  } else {
    DrawGrid(out);
  }
  if (in.pattern) DrawPattern(*in.pattern, out);
}

}  // namespace pellwin
