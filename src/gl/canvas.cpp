/*
 * Font choice and character step, plus two shapes composed from the virtual drawing calls of
 * whichever canvas is in use.
 */
#include "gl/canvas.h"

FontSize FontSizeOf(std::string_view size) {
  if (size == "12") return FontSize::Size12;
  if (size == "18") return FontSize::Size18;
  return FontSize::Size10;
}

int FontStep(FontSize size) {
  switch (size) {
    case FontSize::Size12: return 7;
    case FontSize::Size18: return 12;
    case FontSize::Size10: break;
  }
  return 6;
}

void Canvas::drawGlyphCentred(int glyph) {
  // Half of the 8 pixels back, then forward again: from (20, 20) the glyph's corner lies at (16,
  // 16).
  moveRaster(-4, -4);
  drawGlyphBitmap(glyph, 4, 4);
}

void Canvas::line(const Vec3f& a, const Vec3f& b) {
  begin(Primitive::Lines);
  vertex(a);
  vertex(b);
  end();
}
