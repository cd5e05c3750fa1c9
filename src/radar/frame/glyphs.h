#pragma once
// The sixteen 8x8 symbol glyphs of the radar windows (aircraft symbols,
// trail dots, waypoints, the centre mark, vessels).
#include "gl/canvas.h"

namespace torvask {

enum SymbolGlyph : int {
  kGlyphPennant = 0,      // aircraft with plot code "-1"
  kGlyphSquare = 1,       // aircraft, normal symbol
  kGlyphDiamond = 2,      // filtered aircraft; flights shown as diamonds
  kGlyphBarSquare = 3,
  kGlyphTrailDot = 4,
  kGlyphChecker = 5,      // label placed by the user; closest-approach points
  kGlyphSmallRing = 6,    // waypoints
  kGlyphZigZag = 7,       // aircraft with plot code "1"
  kGlyphCross = 8,        // other plot codes; second feed mark
  kGlyphPixel = 9,        // points of the ATC-style trails
  kGlyphCentreMark = 10,
  kGlyphShip = 11,
  kGlyphTower = 12,
  kGlyphAnchor = 13,
  kGlyphHourglass = 14,
  kGlyphHook = 15,
};

// Rows of every glyph, bottom row first, bit 7 the leftmost pixel.
const GlyphTable& SymbolGlyphs();

}  // namespace torvask
