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
  SharedContextScope scope;
  if (!scope.ok()) return false;
  GlDrawLists& d = shared.draw;
  d.font10 = CompileFontLists(RasteriseFont(FontSize::Size10));
  d.font12 = CompileFontLists(RasteriseFont(FontSize::Size12));
  d.font18 = CompileFontLists(RasteriseFont(FontSize::Size18));
  d.glyphRows = &SymbolGlyphs();
  GlCanvas canvas(d);
  d.glyphs = CompileGlyphLists(canvas);
  shared.built = true;
  return true;
}

}  // namespace torvask
