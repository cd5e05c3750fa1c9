/*
 * Builds the font and glyph lists in one program-wide object on the first call that gets an OpenGL
 * context, and lets later calls return at once.
 */
#include "radar/frame/shared_lists.h"

#include "gl/bitmap_font.h"
#include "gl/shared_context.h"
#include "radar/frame/glyphs.h"

namespace torvask {

RadarSharedLists& SharedRadarLists() {
  static RadarSharedLists lists;
  return lists;
}

bool EnsureFontAndGlyphLists() {
  RadarSharedLists& shared = SharedRadarLists();
  if (shared.built) return true;
  // The OpenGL calls below need this context current. Without one, built stays false, so the next
  // call tries again.
  SharedContextScope scope;
  if (!scope.ok()) return false;
  GlDrawLists& d = shared.draw;
  const BitmapFont font10 = RasteriseFont(FontSize::Size10);
  const BitmapFont font12 = RasteriseFont(FontSize::Size12);
  const BitmapFont font18 = RasteriseFont(FontSize::Size18);
  d.font10 = CompileFontLists(font10);
  d.font12 = CompileFontLists(font12);
  d.font18 = CompileFontLists(font18);
  d.glyphRows = &SymbolGlyphs();
  shared.atlas = BuildGlyphAtlas({&font10, &font12, &font18}, SymbolGlyphs());
  d.atlasTexture = UploadGlyphAtlas(shared.atlas);
  // Points into the same static object, so the address stays valid. A texture of 0 leaves the
  // atlas null.
  d.atlas = d.atlasTexture != 0 ? &shared.atlas : nullptr;
  GlCanvas canvas(d);
  d.glyphs = CompileGlyphLists(canvas);
  shared.built = true;
  return true;
}

}  // namespace torvask
