/*
 * Runs one frame of a radar window: first a perspective globe with map layers and aircraft, then a
 * flat overlay in window pixels on top. DrawScene guards the frame and reports its outcome, while
 * Frame holds the fixed order of the steps. Camera, caches and result pass by reference through
 * these steps, so a camera move made in the globe set-up reaches the status lines, and the closest
 * approach found by the first aircraft pass reaches the overlay passes.
 */
#include "radar/frame/draw_scene.h"

#include <algorithm>

#include "radar/frame/frame_format.h"
#include "radar/frame/frame_world.h"
#include "radar/frame/glyphs.h"
#include "radar/frame/hud.h"
#include "radar/frame/primitives.h"
#include "radar/frame/range_rings.h"
#include "radar/frame/status_lines.h"
#include "radar/frame/weather_box.h"

namespace torvask {

namespace radar_frame {

namespace {

constexpr double kFieldOfViewDeg = 60.0;
constexpr double kNearPlaneKm = 1.0;
// The far plane lies this far before the camera's distance, cutting off the
// far side of the globe.
constexpr double kFarPlaneCutKm = 2000.0;

// The camera moves onto the followed aircraft before the view is rotated, so the same frame
// already shows the new position. An index that is negative or past the table leaves the camera
// where it was.
void SetUpGlobe(Canvas& canvas, const FrameRequest& r, RadarCamera& camera) {
  // At least 1, since the aspect ratio below divides by the height.
  const int w = r.fields.width, h = std::max(1, r.fields.height);
  canvas.setViewport(0, 0, w, h);
  // With ViewDist 10000 the far plane is at 8000; with 1500 the difference is -500 and the lower
  // limit of 2 applies, which keeps the far plane beyond the near one.
  const double zFar = std::max(kNearPlaneKm + 1.0, double(camera.ViewDist) - kFarPlaneCutKm);
  canvas.loadPerspective(kFieldOfViewDeg, double(w) / double(h), kNearPlaneKm, zFar);
  canvas.clear(ToCanvas(r.tables.colours.displaycolors[kColorRadarBackground]));
  canvas.loadIdentity();
  canvas.translate(0, 0, -camera.ViewDist);
  const int followed = r.fields.FollowedFlight;
  if (followed >= 0 && followed < int(r.tables.flights.size())) {
    const Tflight& f = r.tables.flights[std::size_t(followed)];
    camera.ViewLat = camera.TargetLat = f.lat;
    camera.ViewLon = camera.TargetLon = f.lon;
  }
  canvas.rotate(camera.ViewLat, 1, 0, 0);
  canvas.rotate(-camera.ViewLon, 0, 1, 0);
}

// Switches to a projection with one unit per pixel. Whatever is drawn after this call must use
// window coordinates, no longer globe ones.
void SetUpOverlay(Canvas& canvas, const RadarWindowFields& f) {
  const int h = std::max(1, f.height);
  canvas.setViewport(0, 0, f.width, h);
  canvas.loadOrtho(0, f.width, 0, h, 0, 128);
  canvas.loadIdentity();
}

void DrawCentreMark(Canvas& canvas, const FrameRequest& r) {
  if (r.fields.CentreMarkOff) return;
  OverlayState state;
  state.height = r.fields.height;
  state.hudOff = r.fields.HudOff;
  state.pickedFlight2 = r.fields.PickedFlight2;
  state.screensolid = r.globals.screensolid;
  const CanvasColor white{1, 1, 1};
  DrawSymbolAndLabel(canvas, state, {}, kGlyphCentreMark, -1, false, float(r.fields.width) / 2,
                     float(r.fields.height) / 2, 0, {white, white, white});
}

void DrawWeatherAndClock(Canvas& canvas, const FrameRequest& r) {
  const auto& dc = r.tables.colours.displaycolors;
  const RadarWindowFields& f = r.fields;
  if (r.controls.colorLines[kLineMetar]) {
    const WeatherBoxInput wx{f.WxMode, f.MetarText, f.TafText, f.ShortTafText, f.width};
    for (const PlacedText& t : WeatherBoxTexts(wx))
      DrawPlacedText(canvas, ToCanvas(dc[kColorMetar]), t);
  }
  const Clock& clock = r.tables.clock;
  DrawClockBox(canvas, f.height, r.globals.screensolid, ToCanvas(dc[kColorRadarBackground]),
               ToCanvas(dc[kColorFlightStrip]),
               ClockText(UtcDateTime(clock), LocalDateTime(clock)));
}

// The selected aircraft wins over the hovered one, which counts only while MouseShiftCtrl is set.
// With PickedFlight -1 and PickedFlight2 9 the box is for aircraft 9 if the flag is set, and is
// left out if not.
void DrawDirectionFinder(Canvas& canvas, const FrameRequest& r, const RadarCaches& caches) {
  const RadarWindowFields& f = r.fields;
  if (!r.controls.colorLines[kLineDirectionFinder]) return;
  if (!((f.PickedFlight2 > -1 && f.MouseShiftCtrl) || f.PickedFlight > -1)) return;
  const int j = f.PickedFlight > -1 ? f.PickedFlight : f.PickedFlight2;
  if (!caches.has(j)) return;
  const auto& dc = r.tables.colours.displaycolors;
  DrawDirectionFinderBox(
      canvas, f.width, f.height, r.globals.screensolid, ToCanvas(dc[kColorRadarBackground]),
      ToCanvas(dc[kColorUserFirst + 5]),
      DirectionFinderText(caches.BearingText[std::size_t(j)], caches.RangeText[std::size_t(j)]));
}

void DrawHeadUpAndStatus(Canvas& canvas, const FrameRequest& r, const RadarCamera& camera) {
  const auto& dc = r.tables.colours.displaycolors;
  HudInput hud;
  hud.height = r.fields.height;
  hud.solid = r.globals.screensolid;
  hud.background = ToCanvas(dc[kColorRadarBackground]);
  hud.boxes = ToCanvas(dc[kColorRangeRings]);
  hud.separationMode = r.fields.SeparationMode;
  hud.upperText = AltitudeFilterItem(r.controls.upperIndex);
  hud.lowerText = AltitudeFilterItem(r.controls.lowerIndex);
  hud.showWinds = r.globals.showWinds;
  hud.showTemp = r.globals.showTemp;
  hud.unlocked = r.globals.unlocked;
  DrawHud(canvas, hud);
  if (!r.controls.colorLines[kLineStatusLines]) return;
  DrawStatusLines(canvas,
                  StatusLineTexts(r.fields.tag, camera.ViewLat, camera.ViewLon, camera.ViewDist,
                                  r.tables.feed, r.globals.serverEnabled),
                  r.fields.width, r.fields.height, ToCanvas(dc[kColorFlightList]));
}

// Entries hidden by the user-colour filter were hidden for the second pass only.
void RestoreRasterValid(RadarCaches& caches) {
  // The three arrays share one index, so RasterValid and RasterValidSaved must be at least as long
  // as passed.
  for (std::size_t i = 0; i < caches.passed.size(); ++i)
    if (caches.passed[i]) caches.RasterValid[i] = caches.RasterValidSaved[i];
}

void Frame(Canvas& canvas, const FrameRequest& r, RadarCamera& camera, RadarCaches& caches,
           FrameOverlayPasses& passes, FrameResult& result) {
  SetUpGlobe(canvas, r, camera);
  // The weather grids and lightning strokes of the weather display manager
  // would be drawn here; nothing loads them.
  DrawRangeRings(canvas, r.controls, r.fields, r.tables.colours);
  DrawGridAndMaps(canvas, r.controls, r.fields.OutlineLayer, r.tables.colours, r.tables.maps);
  result.approach =
      RunAircraftFirstPass(canvas, {r.controls, r.fields, r.globals, r.tables}, caches);
  // Mosaic images would follow here; nothing loads them.
  DrawGlobeTexture(canvas, r.controls, camera.ViewDist, r.globals);

  SetUpOverlay(canvas, r.fields);
  DrawCentreMark(canvas, r);
  // Holds references, so result.approach must be filled before the passes read it.
  FrameContext context{canvas,   r.controls, r.fields, r.globals,
                       r.tables, camera,     caches,   result.approach};
  passes.secondPass(context);
  // Comes before the strip and read-out pass, which gets the same caches and would otherwise see
  // the hidden entries as invalid.
  RestoreRasterValid(caches);
  if (!r.fields.HudOff) DrawWeatherAndClock(canvas, r);
  DrawDirectionFinder(canvas, r, caches);
  passes.flightStripAndReadout(context);
  if (!r.fields.HudOff) DrawHeadUpAndStatus(canvas, r, camera);
}

}  // namespace

FrameResult DrawScene(Canvas& canvas, const FrameRequest& request, RadarCamera& camera,
                      RadarCaches& caches, FrameOverlayPasses* passes) noexcept {
  FrameResult result;
  if (request.globals.settingsbusy) return result;
  result.drawn = true;
  // Its empty methods let Frame call the passes without a null test when the caller gives none.
  FrameOverlayPasses none;
  try {
    Frame(canvas, request, camera, caches, passes ? *passes : none, result);
    // Reached when Frame returns normally, so drawn without completed marks a frame that broke off
    // part way.
    result.completed = true;
  } catch (...) {
    // A frame that fails leaves the picture as far as it got; the timer
    // still runs, so the next frame tries again.
  }
  result.startTimer = !request.globals.quitting;
  return result;
}

}  // namespace radar_frame

}  // namespace torvask
