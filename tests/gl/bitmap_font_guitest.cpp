// The bitmap fonts the radar windows draw their texts with, rasterised
// from the monospaced face: every visible character has ink, and thin
// strokes survive (an antialiased rasteriser lost the stems of "m").
#include "gl/bitmap_font.h"

#include <gtest/gtest.h>

namespace {

bool Ink(const CharBitmap& b, int column, int row) {
  const int stride = (b.width + 7) / 8;
  return b.rows[std::size_t(row * stride + column / 8)] & (0x80 >> (column % 8));
}

// Runs of ink along one row of the bitmap.
int InkRuns(const CharBitmap& b, int row) {
  int runs = 0;
  bool previous = false;
  for (int column = 0; column < b.width; ++column) {
    const bool ink = Ink(b, column, row);
    if (ink && !previous) ++runs;
    previous = ink;
  }
  return runs;
}

class BitmapFontTest : public ::testing::TestWithParam<FontSize> {};

TEST_P(BitmapFontTest, EveryVisibleAsciiCharacterHasInk) {
  const BitmapFont font = RasteriseFont(GetParam());
  for (int code = 33; code < 127; ++code) {
    const CharBitmap& b = font.chars[std::size_t(code)];
    EXPECT_GT(b.width * b.height, 0) << "'" << char(code) << "'";
  }
}

TEST_P(BitmapFontTest, StemsOfMAreAllThere) {
  const BitmapFont font = RasteriseFont(GetParam());
  const CharBitmap& m = font.chars['m'];
  ASSERT_GT(m.height, 1);
  // The bottom row crosses the three stems.
  EXPECT_EQ(InkRuns(m, 0), 3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BitmapFontTest,
                         ::testing::Values(FontSize::Size10, FontSize::Size12, FontSize::Size18));

}  // namespace
