#pragma once
// The display lists both radar windows draw with: the three bitmap fonts,
// the symbol glyphs, the global grid and the map category lists. They are
// compiled in Qt's global share context, so they exist whether or not a
// window has been shown, and every window context sees them.
#include <string>

#include "gl/gl_canvas.h"
#include "radar/frame/map_lists.h"

namespace torvask {

struct RadarSharedLists {
  GlDrawLists draw;      // fonts, glyphs and their atlas
  GlyphAtlas atlas;
  MapDisplayLists maps;  // grid and map categories
  WaypointNameTable waypointnames;
  bool built = false;    // fonts and glyphs compiled
};

// The one set of the program.
RadarSharedLists& SharedRadarLists();

// Rasterises the fonts and compiles fonts and glyphs once; false when no
// OpenGL context could be had (the windows then draw without texts).
bool EnsureFontAndGlyphLists();

}  // namespace torvask
