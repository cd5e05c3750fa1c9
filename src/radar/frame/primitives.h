#pragma once
// The drawing primitives of the radar windows: texts with colour escapes,
// aircraft symbols with label blocks, trail dots, circles and radar rings on
// the globe, and the boxes and lines of the window overlay. Plain functions
// on a canvas; the window state they depend on is passed in.
#include <array>
#include <string_view>

#include "gl/canvas.h"

namespace torvask {

// Colours of a label: the text colour, and those the "$" and "%" escapes switch to.
struct LabelColors {
  CanvasColor normal, dollar, percent;
};

// The window state the overlay primitives read.
struct OverlayState {
  int height = 0;           // client height of the drawing panel
  bool hudOff = false;      // head-up display hidden: header areas are free for labels
  int pickedFlight2 = -1;   // the hovered flight; its flight strip covers the top
  bool largeLabelFont = false;  // label-font combo on its second item
  bool labelsOff = false;
  bool hideAll = false;     // "Hide all" button down
  bool aisHidden = false;
  bool screensolid = false;  // boxes get a filled background
};

// The lines of a label block, top to bottom.
using LabelLines = std::array<std::string_view, 5>;

// Text in the font of that size ("10", "12", "18"; others mean 10) at the
// raster position; nothing for an empty text.
void DrawFontText(Canvas& canvas, std::string_view text, std::string_view size);

// Label text at a window point, trimmed. "$" and "%" switch the colour up to
// the next blank and take no room. At a negative x each character is placed
// on its own, so the part inside the window still shows.
void DrawLabelText(Canvas& canvas, std::string_view text, std::string_view size, float x, float y,
                   float z, const LabelColors& colors);

// Glyph and label block of an aircraft at a window point (y from the bottom).
// position 0..7 places the block around the symbol; -1 (and an empty first
// line) puts it to the left without a leader line.
void DrawSymbolAndLabel(Canvas& canvas, const OverlayState& state, const LabelLines& lines,
                        int glyph, int position, bool hideSymbol, float x, float y, float z,
                        const LabelColors& colors);
// The same, only while labels are on and "Hide all" is up.
void DrawFlightBlock(Canvas& canvas, const OverlayState& state, const LabelLines& lines, int glyph,
                     int position, bool hideSymbol, float x, float y, float z,
                     const LabelColors& colors);
// The same, only while vessels are shown.
void DrawAisBlock(Canvas& canvas, const OverlayState& state, const LabelLines& lines, int glyph,
                  int position, bool hideSymbol, float x, float y, float z,
                  const LabelColors& colors);

// Glyph centred on a point of the globe, just above the surface.
void DrawTrailDot(Canvas& canvas, int glyph, const CanvasColor& color, float lat, float lon);
// The single-pixel glyph centred on a point.
void DrawDot(Canvas& canvas, float x, float y, float z);

// A point d nm from (lat0, lon0) on bearing theta, by the flat offset rule.
Vec3f CirclePoint(float lat0, float lon0, float distanceNm, float thetaDeg);
// Circle of 73 points (every 5 degrees), radius in nm.
void drawcircle(Canvas& canvas, float lat, float lon, float radiusNm);
// Dashes of stepDeg degrees with gaps of the same size.
void drawdashedcircle(Canvas& canvas, float stepDeg, float lat, float lon, float radiusNm);
// Centre mark, dashed rings every `spacing` nm up to 250 nm and twelve
// dashed radials, in the rings colour. spacingText is the ring-spacing
// combo's text; clearInner starts the radials at the first ring.
void drawradarrings(Canvas& canvas, float lat, float lon, const CanvasColor& ringsColor,
                    std::string_view spacingText, bool clearInner);

// Overlay boxes and lines; t is measured from the top of the panel.
void drawbox(Canvas& canvas, int height, float x1, float x2, float t1, float t2);
// Only while `solid`; drawn behind the outlines and texts.
void drawfilledbox(Canvas& canvas, int height, bool solid, float x1, float x2, float t1, float t2);
void drawlinehoriz(Canvas& canvas, int height, float x1, float x2, float t);
void drawlinevert(Canvas& canvas, int height, float x, float t1, float t2);

}  // namespace torvask
