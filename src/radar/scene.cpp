/*
 * Draws one frame of a radar window onto a Canvas in two stages. The globe stage clears the
 * picture, sets a perspective view turned to the window's latitude and longitude, and draws rings,
 * grid, maps, aircraft and texture. The overlay stage then switches to flat pixel coordinates for
 * the symbols, boxes and texts. It has to come second, as the clear would wipe it out. Hooks let
 * the caller add aircraft and the flight strip at fixed points between the steps.
 */
#include "radar/scene.h"

#include "platform/text_helpers.h"
#include "radar/glyphs.h"
#include "radar/primitives.h"

namespace {

const CanvasColor kWhite{1, 1, 1};

// Lives for one frame and holds references only, so the canvas, the input and its colours must
// outlast it.
class SceneDrawer {
 public:
  SceneDrawer(Canvas& c, const SceneInput& in) : c_(c), in_(in), colors_(*in.colors) {}

  void globe(const SceneHooks& hooks) {
    c_.setViewport(0, 0, in_.width, in_.height);
    // A height of 0 would divide by zero, so 1 stands in. The far plane lies 2000 km in front of
    // the earth's centre, which clips the far half of the globe.
    c_.loadPerspective(60, double(in_.width) / double(in_.height > 0 ? in_.height : 1), 1.0,
                       double(in_.viewDist) - 2000);
    c_.clear(display(kColorBackground));
    c_.loadIdentity();
    // As in OpenGL, the last call acts on the points first: turn by longitude, tilt by latitude,
    // then push away by the view distance.
    c_.translate(0, 0, -in_.viewDist);
    c_.rotate(in_.viewLat, 1, 0, 0);
    c_.rotate(-in_.viewLon, 0, 1, 0);
    if (line(kLineRadarRings))
      drawradarrings(c_, float(StrToFloatDot(in_.ringLat)), float(StrToFloatDot(in_.ringLon)),
                     display(kColorRadarRings), in_.ringSpacing, in_.clearInnerRing);
    if (line(kLineGlobalGrid) && in_.lists.grid) {
      c_.setColor(display(kColorGlobalGrid));
      c_.callList(in_.lists.grid);
    }
    maps();
    if (hooks.firstAircraftPass) hooks.firstAircraftPass(c_);
    // Replaces the colour left by the maps or the aircraft hook before the texture is drawn.
    c_.setColor(kWhite);
    if (in_.worldTexture && in_.textureList &&
        (!in_.autoHeight || in_.viewDist > in_.autoHeightDist))
      c_.callList(in_.textureList);
  }

  void overlay(const SceneHooks& hooks) {
    const int w = in_.width, h = in_.height;
    c_.setViewport(0, 0, w, h);
    // One unit is one pixel, with the origin at the bottom left and y upwards.
    c_.loadOrtho(0, w, 0, h, 0, 128);
    c_.loadIdentity();
    OverlayState state;
    state.height = h;
    state.hudOff = in_.hudOff;
    if (!in_.centreMarkOff)
      DrawSymbolAndLabel(c_, state, {}, kGlyphCentreMark, -1, false, float(w / 2), float(h / 2), 0,
                         {kWhite, kWhite, kWhite});
    if (hooks.secondAircraftPass) hooks.secondAircraftPass(c_);
    if (!in_.hudOff) {
      weatherBox();
      clockBox();
    }
    // Outside both HUD tests, so this box and the flight strip remain when the HUD is off.
    directionFinderBox();
    if (hooks.flightStrip) hooks.flightStrip(c_);
    if (!in_.hudOff) {
      headUpDisplay();
      if (line(kLineStatusLines)) statusLines();
    }
  }

 private:
  bool line(int n) const { return in_.colorLines[std::size_t(n)]; }
  const CanvasColor& display(int entry) const { return colors_.display[std::size_t(entry)]; }

  void maps() {
    // Index 0 switches the whole group; categories start at 1. An outline shows if its own line is
    // on or the chosen layer selects it, and a list number of 0 is skipped.
    if (in_.outlineLines[0])
      for (int k = 1; k <= kMapCategories; ++k)
        if ((in_.outlineLines[std::size_t(k)] || OutlineLayerSelects(in_.outlineLayer, k)) &&
            in_.lists.outlines[std::size_t(k)]) {
          c_.setColor(colors_.outline[std::size_t(k)]);
          c_.callList(in_.lists.outlines[std::size_t(k)]);
        }
    if (in_.waypointLines[0])
      for (int k = 1; k <= kMapCategories; ++k)
        if (in_.waypointLines[std::size_t(k)] && in_.lists.waypoints[std::size_t(k)]) {
          c_.setColor(colors_.waypoint[std::size_t(k)]);
          c_.callList(in_.lists.waypoints[std::size_t(k)]);
        }
  }

  void text(const PlacedText& t) {
    c_.rasterPos(t.x, t.y, 0);
    DrawFontText(c_, t.text, t.size);
  }
  void text(std::string_view s, float x, float y, std::string_view size) {
    c_.rasterPos(x, y, 0);
    DrawFontText(c_, s, size);
  }
  // Turns a distance from the top into a y from the bottom: at height 600, top(20) is 580.
  float top(float t) const { return float(in_.height) - t; }

  // Fill (when the screen is solid) and frame of an overlay box.
  void box(float x1, float x2, float t1, float t2, bool fill, int frameEntry) {
    if (fill) {
      c_.setColor(display(kColorBackground));
      drawfilledbox(c_, in_.height, in_.screensolid, x1, x2, t1, t2);
    }
    // The frame colour stays set after the box, and the callers' texts are drawn in it.
    c_.setColor(display(frameEntry));
    drawbox(c_, in_.height, x1, x2, t1, t2);
  }

  void weatherBox() {
    if (!line(kLineMetar)) return;
    c_.setColor(display(kColorMetar));
    for (const PlacedText& t : WeatherBoxTexts(in_.weather, in_.width)) text(t);
  }

  void clockBox() {
    box(104, 296, 4, 30, true, kColorFlightStrip);
    text(ClockText(in_.utc, in_.local), 108, top(20), "12");
  }

  void directionFinderBox() {
    if (!line(kLineDirectionFinder) || !in_.directionFinderFlight) return;
    const std::string s = DirectionFinderText(in_.bearingText, in_.rangeText);
    if (s.empty()) return;
    const float w = float(in_.width), h = float(in_.height), n = float(s.size());
    // At 12 pixels a character, ten characters in a width of 800 start at 680 and the box at 672.
    box(w - 12 * n - 8, w, h - 30, h, true, kColorDirectionFinder);
    text(s, w - 12 * n, 10, "18");
  }

  // The press and wheel ranges in pointer_rules.cpp follow these boxes, so a box moved here needs
  // its range moved there. The line at 17 parts the upper filter from the lower one.
  void headUpDisplay() {
    box(2, 50, 4, 30, true, kColorRangeRings);
    text(SeparationModeText(in_.separationMode), 4, top(22), "18");
    box(52, 102, 4, 30, true, kColorRangeRings);
    drawlinehoriz(c_, in_.height, 52, 102, 17);
    text(in_.upperText, 66, top(13), "12");
    text(in_.lowerText, 66, top(28), "12");
    if (in_.showWinds) {
      box(2, 25, 52, 70, false, kColorRangeRings);
      text("WND", 6, top(64), "10");
    }
    if (in_.showTemp) {
      box(27, 50, 52, 70, false, kColorRangeRings);
      text("TMP", 31, top(64), "10");
    }
    if (in_.unlocked) {
      box(2, 25, 32, 50, false, kColorRangeRings);
      box(27, 50, 32, 50, false, kColorRangeRings);
      text("Max", 6, top(44), "10");
      text("Nrm", 31, top(44), "10");
    } else {
      box(2, 50, 32, 50, false, kColorRangeRings);
      text("LOCKED", 6, top(44), "10");
    }
  }

  void statusLines() {
    c_.setColor(display(kColorFlightList));
    const auto lines = StatusLines(in_.tag, in_.viewLat, in_.viewLon, in_.viewDist, in_.cycleMs,
                                   in_.serversEnabled, in_.serverretry);
    // Right-aligned at 6 pixels a character plus a margin of 4: 20 characters in a width of 800
    // start at 676. The cast to int keeps the sum signed when the picture is narrower than the
    // text.
    for (std::size_t k = 0; k < lines.size(); ++k)
      text(lines[k], float(in_.width - 6 * int(lines[k].size()) - 4), top(13 + 10 * float(k)), "10");
  }

  Canvas& c_;
  const SceneInput& in_;
  const RadarColors& colors_;
};

}  // namespace

bool OutlineLayerSelects(int outlineLayer, int category) {
  static constexpr std::array<int, 6> kLayers{380, 300, 240, 190, 120, 60};
  // The range test must come first, as it guards the index. Layer 190 selects category 28, and
  // layer 0 selects none.
  return category >= 25 && category <= 30 && kLayers[std::size_t(category - 25)] == outlineLayer;
}

void DrawSceneFrame(Canvas& canvas, const SceneInput& in, const SceneHooks& hooks) {
  // Checked before the drawer is built, because its constructor dereferences the colours.
  if (!in.colors) return;
  SceneDrawer d(canvas, in);
  d.globe(hooks);
  d.overlay(hooks);
}
