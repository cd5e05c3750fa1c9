#pragma once
// Every bitmap a GL canvas draws in a frame, the three fonts and the symbol
// glyphs, packed into one alpha image. Drawn as quads of that one texture,
// a frame's texts and glyphs keep the driver's pixel state unchanged from
// one text to the next, where a glBitmap each would make it anew.
#include <array>
#include <cstdint>
#include <vector>

#include "gl/bitmap_font.h"
#include "gl/canvas.h"

// Where one bitmap lies in the atlas, in texels from its lower-left corner,
// and its origin as glBitmap takes it.
struct AtlasCell {
  int x = 0, y = 0, width = 0, height = 0;
  float xorig = 0, yorig = 0;
};

struct GlyphAtlas {
  int width = 0, height = 0;         // powers of two
  std::vector<std::uint8_t> alpha;   // bottom row first, 255 where a bitmap has ink
  std::array<std::array<AtlasCell, 256>, 3> chars;  // per FontSize, per character code
  std::array<int, 3> steps{};        // per FontSize
  std::array<AtlasCell, kGlyphCount> glyphs;  // 8 x 8 each, origin 0
  int inkX = 0, inkY = 0;            // a texel with ink that plain geometry samples

  const AtlasCell& character(FontSize size, unsigned char code) const {
    return chars[std::size_t(size)][code];
  }
  int step(FontSize size) const { return steps[std::size_t(size)]; }
};

// Packs the fonts (indexed by FontSize) and the glyphs; the ink texel comes
// first.
GlyphAtlas BuildGlyphAtlas(const std::array<const BitmapFont*, 3>& fonts, const GlyphTable& glyphs);
