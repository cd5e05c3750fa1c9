// The atlas of the canvas's bitmaps: every character and glyph lies in its
// own cell with exactly the bitmap's ink, the cells keep apart, and the ink
// texel that plain lines sample has ink.
#include "gl/glyph_atlas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool BitmapInk(const std::vector<std::uint8_t>& rows, int stride, int column, int row) {
  return rows[std::size_t(row * stride + column / 8)] & (0x80 >> (column % 8));
}

bool AtlasInk(const GlyphAtlas& atlas, int x, int y) {
  return atlas.alpha[std::size_t(y * atlas.width + x)] == 255;
}

// A font whose character n is a (n % 13 + 1) x (n % 7 + 3) bitmap with a
// pattern of its own; codes below 32 are blank.
BitmapFont PatternFont(FontSize size, int seed) {
  BitmapFont font;
  font.size = size;
  font.step = FontStep(size);
  for (int code = 32; code < 256; ++code) {
    CharBitmap& b = font.chars[std::size_t(code)];
    b.width = code % 13 + 1;
    b.height = code % 7 + 3;
    b.xorig = float(code % 3);
    b.yorig = float(code % 4) - 1;
    const int stride = (b.width + 7) / 8;
    b.rows.assign(std::size_t(stride * b.height), 0);
    for (int r = 0; r < b.height; ++r)
      for (int c = 0; c < b.width; ++c)
        if ((code * 31 + r * 7 + c * 3 + seed) % 5 < 2)
          b.rows[std::size_t(r * stride + c / 8)] |= std::uint8_t(0x80 >> (c % 8));
  }
  return font;
}

GlyphTable PatternGlyphs() {
  GlyphTable glyphs{};
  for (std::size_t g = 0; g < glyphs.size(); ++g)
    for (std::size_t r = 0; r < 8; ++r) glyphs[g][r] = std::uint8_t(g * 17 + r * 29);
  return glyphs;
}

// Every texel of the cell as the bitmap has it, and the gap around the cell
// without ink.
void ExpectCellHolds(const GlyphAtlas& atlas, const AtlasCell& cell, const std::vector<std::uint8_t>& rows,
                     int stride, const std::string& what) {
  for (int r = -1; r <= cell.height; ++r)
    for (int c = -1; c <= cell.width; ++c) {
      const int x = cell.x + c, y = cell.y + r;
      if (x < 0 || y < 0 || x >= atlas.width || y >= atlas.height) continue;
      const bool inside = r >= 0 && c >= 0 && r < cell.height && c < cell.width;
      if (!inside) {
        // The ink texel may touch nothing either.
        if (x == atlas.inkX && y == atlas.inkY) ADD_FAILURE() << what << " touches the ink texel";
        continue;
      }
      ASSERT_EQ(AtlasInk(atlas, x, y), BitmapInk(rows, stride, c, r)) << what << " column " << c << " row " << r;
    }
}

TEST(GlyphAtlasTest, EveryBitmapLiesInItsCellAsDrawn) {
  const BitmapFont f10 = PatternFont(FontSize::Size10, 1), f12 = PatternFont(FontSize::Size12, 2),
                   f18 = PatternFont(FontSize::Size18, 3);
  const GlyphTable glyphs = PatternGlyphs();
  const GlyphAtlas atlas = BuildGlyphAtlas({&f10, &f12, &f18}, glyphs);

  ASSERT_GT(atlas.width, 0);
  EXPECT_EQ(atlas.width & (atlas.width - 1), 0);
  EXPECT_EQ(atlas.height & (atlas.height - 1), 0);
  EXPECT_TRUE(AtlasInk(atlas, atlas.inkX, atlas.inkY));

  const BitmapFont* fonts[] = {&f10, &f12, &f18};
  for (FontSize size : {FontSize::Size10, FontSize::Size12, FontSize::Size18}) {
    const BitmapFont& font = *fonts[int(size)];
    EXPECT_EQ(atlas.step(size), font.step);
    for (int code = 0; code < 256; ++code) {
      const CharBitmap& b = font.chars[std::size_t(code)];
      const AtlasCell& cell = atlas.character(size, static_cast<unsigned char>(code));
      const std::string what = "font " + std::to_string(int(size)) + " code " + std::to_string(code);
      ASSERT_EQ(cell.width, b.width) << what;
      ASSERT_EQ(cell.height, b.height) << what;
      EXPECT_EQ(cell.xorig, b.xorig) << what;
      EXPECT_EQ(cell.yorig, b.yorig) << what;
      if (b.width > 0) ExpectCellHolds(atlas, cell, b.rows, (b.width + 7) / 8, what);
    }
  }
  for (int g = 0; g < kGlyphCount; ++g) {
    const AtlasCell& cell = atlas.glyphs[std::size_t(g)];
    ASSERT_EQ(cell.width, 8);
    ASSERT_EQ(cell.height, 8);
    const std::vector<std::uint8_t> rows(glyphs[std::size_t(g)].begin(), glyphs[std::size_t(g)].end());
    ExpectCellHolds(atlas, cell, rows, 1, "glyph " + std::to_string(g));
  }
}

TEST(GlyphAtlasTest, BlankCharactersTakeNoCell) {
  const BitmapFont f = PatternFont(FontSize::Size10, 0);
  const GlyphAtlas atlas = BuildGlyphAtlas({&f, &f, &f}, PatternGlyphs());
  for (int code = 0; code < 32; ++code) {
    const AtlasCell& cell = atlas.character(FontSize::Size12, static_cast<unsigned char>(code));
    EXPECT_EQ(cell.width * cell.height, 0) << code;
  }
}

}  // namespace
