/*
 * Packs the bitmaps of three fonts and the symbol glyphs into one alpha image in two passes. The
 * first gives each bitmap a cell on a shelf; only then is the height known and the image
 * allocated, and the second pass sets the inked texels in those cells.
 */
#include "gl/glyph_atlas.h"

#include <algorithm>

namespace {

constexpr int kAtlasWidth = 512;
// Empty texels between cells, so no neighbour shows at a cell's edge.
constexpr int kGap = 1;

// Shelves filled from left to right, bottom up.
class ShelfPacker {
 public:
  // Opens a new shelf above the tallest cell so far when the width no longer fits: with x_ at 501,
  // a cell 12 wide would end at 513 and goes to x 0. A fresh shelf is not checked again, so no
  // width may exceed kAtlasWidth.
  AtlasCell place(int width, int height) {
    if (x_ + width > kAtlasWidth) {
      y_ += shelfHeight_ + kGap;
      x_ = 0;
      shelfHeight_ = 0;
    }
    AtlasCell cell{x_, y_, width, height, 0, 0};
    x_ += width + kGap;
    shelfHeight_ = std::max(shelfHeight_, height);
    return cell;
  }
  int usedHeight() const { return y_ + shelfHeight_; }

 private:
  int x_ = 0, y_ = 0, shelfHeight_ = 0;
};

// 100 gives 128, 128 stays 128, and anything below 2 gives 1.
int PowerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// Sets the texels of a bitmap whose rows are bottom row first, bit 7 the
// leftmost pixel, `stride` bytes a row.
void Blit(GlyphAtlas& atlas, const AtlasCell& cell, const std::uint8_t* rows, int stride) {
  // Pixel 10 of a row is mask 0x20 of its byte 1. Clear bits write nothing, so the image must
  // start zeroed.
  for (int r = 0; r < cell.height; ++r)
    for (int c = 0; c < cell.width; ++c)
      if (rows[r * stride + c / 8] & (0x80 >> (c % 8)))
        atlas.alpha[std::size_t((cell.y + r) * atlas.width + cell.x + c)] = 255;
}

}  // namespace

GlyphAtlas BuildGlyphAtlas(const std::array<const BitmapFont*, 3>& fonts, const GlyphTable& glyphs) {
  GlyphAtlas atlas;
  ShelfPacker packer;
  const AtlasCell ink = packer.place(1, 1);
  for (std::size_t f = 0; f < fonts.size(); ++f) {
    atlas.steps[f] = fonts[f]->step;
    for (std::size_t code = 0; code < 256; ++code) {
      const CharBitmap& b = fonts[f]->chars[code];
      // A character without pixels takes no room but still keeps its origin.
      AtlasCell cell = b.width > 0 && b.height > 0 ? packer.place(b.width, b.height) : AtlasCell{};
      cell.xorig = b.xorig;
      cell.yorig = b.yorig;
      atlas.chars[f][code] = cell;
    }
  }
  for (AtlasCell& cell : atlas.glyphs) cell = packer.place(8, 8);

  atlas.width = kAtlasWidth;
  atlas.height = PowerOfTwoAtLeast(packer.usedHeight());
  atlas.alpha.assign(std::size_t(atlas.width * atlas.height), 0);
  atlas.inkX = ink.x;
  atlas.inkY = ink.y;
  atlas.alpha[std::size_t(ink.y * atlas.width + ink.x)] = 255;
  for (std::size_t f = 0; f < fonts.size(); ++f)
    for (std::size_t code = 0; code < 256; ++code) {
      const CharBitmap& b = fonts[f]->chars[code];
      if (!b.rows.empty()) Blit(atlas, atlas.chars[f][code], b.rows.data(), (b.width + 7) / 8);
    }
  for (std::size_t g = 0; g < atlas.glyphs.size(); ++g)
    Blit(atlas, atlas.glyphs[g], glyphs[g].data(), 1);
  return atlas;
}
