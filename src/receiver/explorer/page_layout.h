#pragma once
// The geometry of the signal explorer: a page is one decoder buffer of
// 1,024,000 magnitude samples (512 ms at 2,000,000 samples a second), seen as
// 2048 rows of 500 samples (a row is 0.25 ms). The page view shows 256 rows
// of 2 x 2 pixel cells: with zoom on 256 rows of the page from a position
// (0..28, 64 rows = 16 ms apart), with zoom off the whole page, each cell the
// sum of 8 rows.
//
// Times are sample indices within the page (0..1,023,999); a millisecond
// value exists only in texts (index / 2000), so no arithmetic loses the
// half-microsecond steps.
#include <cstdint>
#include <string>

#include "receiver/demod/frame_time.h"

namespace pellwin {

inline constexpr int kExplorerPages = 20;
inline constexpr int kExplorerPageSamples = kPageSamples;
inline constexpr int kRowSamples = 500;
inline constexpr int kPageRows = kExplorerPageSamples / kRowSamples;  // 2048
inline constexpr int kViewRows = 256;
inline constexpr int kZoomRowsPerCell = kPageRows / kViewRows;  // 8
inline constexpr int kPositionRows = 64;
inline constexpr int kLastPosition = (kPageRows - kViewRows) / kPositionRows;  // 28
inline constexpr int kSamplesPerMs = 2000;
inline constexpr int kPageMs = kExplorerPageSamples / kSamplesPerMs;  // 512

inline constexpr int kPageViewWidth = 2 * kRowSamples;  // 1000
inline constexpr int kPageViewHeight = 2 * kViewRows;   // 512
inline constexpr int kLineViewWidth = 1006;
inline constexpr int kLineViewHeight = 101;

enum class Channel { A = 0, B = 1 };
inline constexpr int ChannelIndex(Channel c) { return static_cast<int>(c); }
inline constexpr char ChannelLetter(Channel c) { return c == Channel::A ? 'A' : 'B'; }

// The samples of one page of one channel; a page without data (null) and any
// index outside the page read 0. The page is one stream: an index past a
// row's end is the start of the next row.
struct PageSamples {
  const std::uint16_t* data = nullptr;
  int count = kExplorerPageSamples;

  std::uint16_t at(long index) const {
    return data != nullptr && index >= 0 && index < count ? data[index] : 0;
  }
};

// The sample index under pixel (x, y) of the zoom-on view at a position.
// Row r of the view fills the pixel rows 2r and 2r + 1 from the top.
inline int PixelToSample(int position, int x, int y) {
  return (position * kPositionRows + y / 2) * kRowSamples + x / 2;
}

// The top-left pixel of a sample's cell in the zoom-on view at a position;
// false when the sample lies outside the 64 ms shown.
struct ViewPixel {
  int x = 0;
  int y = 0;
};
inline bool SampleToPixel(int position, int sample, ViewPixel& pixel) {
  const int row = sample / kRowSamples - position * kPositionRows;
  if (sample < 0 || row < 0 || row >= kViewRows) return false;
  pixel = {2 * (sample % kRowSamples), 2 * row};
  return true;
}

// Milliseconds of a sample count with three decimals ("%0.3f"), halves up.
std::string MsText(long samples);

}  // namespace pellwin
