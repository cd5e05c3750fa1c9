/*
 * Draws the radar window's symbols, labels, rings and overlay shapes straight onto a canvas,
 * keeping no state of its own between calls. A flight or vessel block passes its visibility test,
 * then the header test, then gets a leader line, its text lines and last its glyph; the label
 * offsets follow from the position number, the font and the longest line. Circles, rings and
 * radials take their points from one shared rule that steps from a centre by distance and bearing.
 * Colour and raster position are canvas state that text drawing changes, so they are set again
 * before the next item.
 */
#include "radar/frame/primitives.h"

#include <algorithm>
#include <cmath>

#include "platform/text_helpers.h"
#include "radar/frame/globe.h"
#include "radar/frame/glyphs.h"
#include "radar/frame/map_files.h"

namespace torvask {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Pixels relative to the symbol's point, y upwards: dx and dy place the first text line, lx and ly
// the end of the leader line.
struct LabelOffsets {
  int dx, dy, lx, ly;
};

// Offsets of the first line and of the leader end for a label position;
// u is the unit of the font, b the block width, f the line step.
LabelOffsets OffsetsFor(int position, int u, int b, int f, const LabelLines& lines) {
  const int h = u / 2;
  switch (position) {
    case 0: return {u, 0, u - 2, -2};
    case 1: return {h, -h, h - 2, -h};
    case 2: return {-4, -u, -1, 9 - u};
    case 4: return {-b, 0, -15, -2};
    case 5: return {-b, h, -h, h - 3};
    case 6: {
      // Above the symbol, the last used of the first four lines just over it.
      int used = 1;
      for (int k = 3; k >= 1; --k)
        if (!TrimMapLine(lines[std::size_t(k)]).empty()) {
          used = k + 1;
          break;
        }
      // The first line is raised by the number of lines in use. With three lines at step 10 it
      // sits at 35, so the third lands at 35 - 20 = 15, the same height a single line would have.
      return {-4, used * f + 5, 4, 10};
    }
    case 7: return {h, h, h - 2, h};
    default: return {-b, -h, -h, -h};  // 3 and -1
  }
}

// The header boxes (clock, and the flight strip while a flight is hovered)
// keep labels out.
bool InHeaderArea(const OverlayState& state, float x, float y) {
  // y counts from the bottom, the box limits from the top. In a panel 600 high a point at y 550 is
  // 50 below the top, so it is inside the clock box when x lies between 104 and 296.
  const float ty = float(state.height) - y;
  if (ty < 60 && x > 104 && x < 296) return true;
  return state.pickedFlight2 != -1 && ty < 100 && x > 52 && x < 472;
}

}  // namespace

void DrawFontText(Canvas& canvas, std::string_view text, std::string_view size) {
  if (text.empty()) return;
  canvas.drawText(text, FontSizeOf(size));
}

void DrawLabelText(Canvas& canvas, std::string_view text, std::string_view size, float x, float y,
                   float z, const LabelColors& colors) {
  const std::string_view t = TrimMapLine(text);
  const float step = size == "12" ? 7.0f : 6.0f;
  // The colour is taken when the raster position is set, so it goes first.
  if (t.find_first_of("$%") == std::string_view::npos) {
    canvas.setColor(colors.normal);
    if (x >= 0) {
      canvas.rasterPos(x, y, z);
      DrawFontText(canvas, t, size);
      return;
    }
    // In OpenGL a raster position outside the view is invalid and drops what is drawn from it, so
    // one placement for the whole text would lose its visible end as well.
    for (std::size_t i = 0; i < t.size(); ++i) {
      canvas.rasterPos(x + float(i) * step, y, z);
      DrawFontText(canvas, t.substr(i, 1), size);
    }
    return;
  }
  // Character n goes to x + n * step. The font advances by the same step,
  // so a run of one colour is placed once; a run that starts left of the
  // window goes character by character, so its visible part shows.
  CanvasColor color = colors.normal;
  // n counts drawn characters and i counts bytes of the text, so escapes leave no gap. In "AB$C D"
  // at x 100 and step 6, C is byte 3 but character 2 and goes to 112; the blank switches back to
  // the normal colour, and the run " D" starts at 118.
  int n = 0;
  std::size_t runStart = 0, runLength = 0;
  int runFirst = 0;
  CanvasColor runColor = color;
  // Draws the pending run in the colour it began with, then empties it. An escape flushes before
  // it is skipped, so a run is one unbroken piece of the text and can be taken with a single
  // substr.
  const auto flush = [&] {
    if (runLength == 0) return;
    canvas.setColor(runColor);
    const std::string_view run = t.substr(runStart, runLength);
    const float runX = x + float(runFirst) * step;
    if (runX >= 0) {
      canvas.rasterPos(runX, y, z);
      DrawFontText(canvas, run, size);
    } else {
      for (std::size_t k = 0; k < run.size(); ++k) {
        canvas.rasterPos(runX + float(k) * step, y, z);
        DrawFontText(canvas, run.substr(k, 1), size);
      }
    }
    runLength = 0;
  };
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '$' || c == '%') {
      flush();
      color = c == '$' ? colors.dollar : colors.percent;
      continue;
    }
    if (c == ' ') color = colors.normal;
    // The blank that ends an escape colour starts the next run itself, because this test comes
    // after the colour change.
    if (runLength > 0 && !(color == runColor)) flush();
    if (runLength == 0) {
      runStart = i;
      runFirst = n;
      runColor = color;
    }
    ++runLength;
    ++n;
  }
  flush();
}

void DrawSymbolAndLabel(Canvas& canvas, const OverlayState& state, const LabelLines& lines,
                        int glyph, int position, bool hideSymbol, float x, float y, float z,
                        const LabelColors& colors) {
  if (!state.hudOff && InHeaderArea(state, x, y)) return;
  canvas.setColor(colors.normal);
  canvas.rasterPos(x, y, z);
  std::size_t w = 0;
  for (std::string_view line : lines) w = std::max(w, TrimMapLine(line).size());
  const bool large = state.largeLabelFont;
  const std::string_view size = large ? "12" : "10";
  const int f = large ? 12 : 10;
  const int u = large ? 36 : 30;
  const int b = large ? 8 * int(w) + 7 : 7 * int(w) + 6;
  // Without a first line there is no leader, and the remaining lines take the default offsets to
  // the left of the symbol.
  if (lines[0].empty()) position = -1;
  const LabelOffsets o = OffsetsFor(position, u, b, f, lines);
  if (position >= 0) canvas.line({x, y, z}, {x + float(o.lx), y + float(o.ly), z});
  // An empty line is skipped but keeps its row, since the height depends on k alone.
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (!lines[k].empty())
      DrawLabelText(canvas, lines[k], size, x + float(o.dx), y + float(o.dy - int(k) * f), z, colors);
  if (hideSymbol) return;
  // The label may have left an escape colour set and has moved the raster position, so both are
  // restored for the glyph.
  canvas.setColor(colors.normal);
  canvas.rasterPos(x, y, z);
  canvas.drawGlyphCentred(glyph);
}

void DrawFlightBlock(Canvas& canvas, const OverlayState& state, const LabelLines& lines, int glyph,
                     int position, bool hideSymbol, float x, float y, float z,
                     const LabelColors& colors) {
  if (state.labelsOff || state.hideAll) return;
  DrawSymbolAndLabel(canvas, state, lines, glyph, position, hideSymbol, x, y, z, colors);
}

void DrawAisBlock(Canvas& canvas, const OverlayState& state, const LabelLines& lines, int glyph,
                  int position, bool hideSymbol, float x, float y, float z,
                  const LabelColors& colors) {
  if (state.aisHidden) return;
  DrawSymbolAndLabel(canvas, state, lines, glyph, position, hideSymbol, x, y, z, colors);
}

void DrawTrailDot(Canvas& canvas, int glyph, const CanvasColor& color, float lat, float lon) {
  canvas.setColor(color);
  canvas.rasterPos(GeoToGlobe(lat, lon, kAircraftHeightKm));
  canvas.drawGlyphCentred(glyph);
}

// Sets no colour, so the dot takes the one the caller has set.
void DrawDot(Canvas& canvas, float x, float y, float z) {
  canvas.rasterPos(x, y, z);
  canvas.drawGlyphCentred(kGlyphPixel);
}

Vec3f CirclePoint(float lat0, float lon0, float distanceNm, float thetaDeg) {
  const float theta = thetaDeg * kDegToRad;
  // One degree of latitude is 60 nm. Meridians draw together away from the equator, so the
  // longitude step is divided by the cosine of the centre's latitude: 60 nm due east at latitude
  // 60 is 1 / 0.5 = 2 degrees.
  const float lat = lat0 + (distanceNm / 60.0f) * std::cos(theta);
  const float lon = lon0 + (distanceNm / 60.0f) * std::sin(theta) / std::cos(lat0 * kDegToRad);
  return GeoToGlobe(lat, lon, kLineHeightKm);
}

void drawcircle(Canvas& canvas, float lat, float lon, float radiusNm) {
  canvas.begin(Primitive::LineStrip);
  // Step 72 is 360 degrees, the start point again, which closes the strip.
  for (int i = 0; i <= 72; ++i) canvas.vertex(CirclePoint(lat, lon, radiusNm, float(i * 5)));
  canvas.end();
}

void drawdashedcircle(Canvas& canvas, float stepDeg, float lat, float lon, float radiusNm) {
  // A step of 0 would keep the loop below at angle 0 for ever. The negated test refuses NaN too.
  if (!(stepDeg > 0)) return;
  canvas.begin(Primitive::Lines);
  // With a step of 1 the dashes cover 0 to 1, 2 to 3 and so on; the one at 360 falls on the first.
  for (int i = 0; float(i) * 2 * stepDeg <= 360.0f; ++i) {
    const float theta = float(i) * 2 * stepDeg;
    canvas.vertex(CirclePoint(lat, lon, radiusNm, theta));
    canvas.vertex(CirclePoint(lat, lon, radiusNm, theta + stepDeg));
  }
  canvas.end();
}

void drawradarrings(Canvas& canvas, float lat, float lon, const CanvasColor& ringsColor,
                    std::string_view spacingText, bool clearInner) {
  canvas.setColor(ringsColor);
  for (float r : {0.001f, 0.01f, 0.02f, 0.03f}) drawcircle(canvas, lat, lon, r);
  const int spacing = StrToIntOr1(spacingText);
  // A spacing that is no positive number would never reach the outer limit.
  if (spacing <= 0) return;
  const float inner = clearInner ? float(spacing) : 0.0f;
  int rmax = 0;
  for (int r = spacing; r <= 250; r += spacing) {
    drawdashedcircle(canvas, 1, lat, lon, float(r));
    rmax = r;
  }
  // The radials end at the outermost ring drawn, not at 250. A spacing of 40 gives rmax 240 and w
  // 2.4, so the dashes run 0 to 2.4, 4.8 to 7.2 and so on; with the inner ring clear they start at
  // 40 and w is 2.
  const float w = (float(rmax) - inner) / 100.0f;
  canvas.begin(Primitive::Lines);
  for (int theta = 0; theta <= 360; theta += 30)
    for (int i = 0; i <= 100; i += 2) {
      canvas.vertex(CirclePoint(lat, lon, inner + float(i) * w, float(theta)));
      canvas.vertex(CirclePoint(lat, lon, inner + float(i + 1) * w, float(theta)));
    }
  canvas.end();
}

void drawbox(Canvas& canvas, int height, float x1, float x2, float t1, float t2) {
  // The canvas counts y from the bottom, so h - t turns a distance from the top into a height: t
  // 20 in a panel 600 high is y 580.
  const float h = float(height);
  canvas.begin(Primitive::LineStrip);
  canvas.vertex(x1, h - t1, 0);
  canvas.vertex(x1, h - t2, 0);
  canvas.vertex(x2, h - t2, 0);
  canvas.vertex(x2, h - t1, 0);
  // A line strip does not close itself, so the first corner is repeated.
  canvas.vertex(x1, h - t1, 0);
  canvas.end();
}

void drawfilledbox(Canvas& canvas, int height, bool solid, float x1, float x2, float t1, float t2) {
  if (!solid) return;
  const float h = float(height);
  canvas.begin(Primitive::Quads);
  // The corners follow the outline in the same order as in drawbox; z is -1 here and 0 there,
  // which keeps the fill on its own plane.
  canvas.vertex(x1, h - t1, -1);
  canvas.vertex(x1, h - t2, -1);
  canvas.vertex(x2, h - t2, -1);
  canvas.vertex(x2, h - t1, -1);
  canvas.end();
}

void drawlinehoriz(Canvas& canvas, int height, float x1, float x2, float t) {
  const float h = float(height);
  canvas.line({x1, h - t, 0}, {x2, h - t, 0});
}

void drawlinevert(Canvas& canvas, int height, float x, float t1, float t2) {
  const float h = float(height);
  canvas.line({x, h - t1, 0}, {x, h - t2, 0});
}

}  // namespace torvask
