/*
 * Holds all the input of one radar frame and draws it on a canvas that records instead of
 * painting. A test changes the public members of FrameScene, puts aircraft in the table with
 * aircraft(), calls draw() and then searches the record with text(), drew() and glyphs(). Each
 * draw() hands DrawScene the same camera, caches and canvas objects.
 */
#pragma once
// A radar window's frame on a recording canvas: an empty aircraft table,
// colours that differ in every entry, a pinned clock and the default
// controls, for the frame tests to change and draw.
#include <optional>
#include <string>
#include <vector>

#include "gl/recording_canvas.h"
#include "platform/text_helpers.h"
#include "radar/frame/draw_scene.h"
#include "radar/frame/frame_format.h"

namespace torvask {

namespace radar_frame::testing {

inline ColourTables DistinctColours() {
  ColourTables t{};
  for (int i = 0; i < kDisplayColorCount; ++i)
    t.displaycolors[std::size_t(i)] = {float(i) / 64.0f, 0.5f, 1.0f - float(i) / 64.0f};
  for (int c = 0; c <= kMapCategoryCount; ++c) {
    t.outlinecolors[std::size_t(c)] = {float(c) / 32.0f, 0.25f, 0.75f};
    t.waypointcolors[std::size_t(c)] = {float(c) / 32.0f, 0.75f, 0.25f};
  }
  return t;
}

inline CanvasColor Display(const ColourTables& t, int entry) {
  return ToCanvas(t.displaycolors[std::size_t(entry)]);
}

struct FrameScene {
  std::vector<Tflight> flights = std::vector<Tflight>(kMaxFlights);
  std::vector<Ttrail> trails = std::vector<Ttrail>(kMaxFlights);
  ColourTables colours = DistinctColours();
  FeedState feed;
  MapDisplayLists maps;
  FakeClock clock{UtcTimePoint(2026, 12, 17, 10, 20, 30), 3600};
  RadarControls controls;
  RadarWindowFields fields;
  FrameGlobals globals;
  RadarCamera camera;
  RadarCaches caches;
  RecordingCanvas canvas;

  FrameScene() {
    fields.width = 800;
    fields.height = 600;
    // View and target start equal, so the camera has no distance left to travel.
    camera.ViewLat = camera.TargetLat = 53.6f;
    camera.ViewLon = camera.TargetLon = 10.0f;
    camera.ViewDist = camera.TargetDist = 7000.0f;
    maps.grid = 100;
    for (int k = 1; k <= kMapCategories; ++k) {
      // The number names the list: 203 is the outline of category 3 and 303 its waypoints.
      // Categories count from 1.
      maps.outlines[std::size_t(k)] = std::uint32_t(200 + k);
      maps.waypoints[std::size_t(k)] = std::uint32_t(300 + k);
    }
  }

  FrameResult draw(FrameOverlayPasses* passes = nullptr) {
    const FrameTables tables{flights, trails, colours, feed, maps, clock};
    return DrawScene(canvas, {controls, fields, globals, tables}, camera, caches, passes);
  }

  // A live aircraft with a position, active, in the air at FL350.
  Tflight& aircraft(int i, float lat, float lon) {
    // The index is not checked and must be below kMaxFlights. Position is set both as numbers and
    // as text, so a test that moves the aircraft later should change both.
    Tflight& f = flights[std::size_t(i)];
    f.dropped = f.released = f.nopos = false;
    f.active = 1;
    f.lat = lat;
    f.lon = lon;
    f.lattext = FloatToStrDot(lat);
    f.lontext = FloatToStrDot(lon);
    f.label = "DLH" + std::to_string(i);
    f.altlabel = "F350";
    f.plotcode = "0";
    return f;
  }

  const CanvasRecord& drawn() const { return canvas.frame(); }
  const RecordedText* text(const std::string& t) const {
    // Finds the first text that matches in full; the pointer goes stale when the record changes.
    for (const RecordedText& r : drawn().texts)
      if (r.text == t) return &r;
    return nullptr;
  }
  bool drew(const std::string& t) const { return text(t) != nullptr; }
  int glyphs(int glyph) const {
    int n = 0;
    for (const RecordedGlyph& g : drawn().glyphs) n += g.glyph == glyph;
    return n;
  }
};

}  // namespace radar_frame::testing

}  // namespace torvask
