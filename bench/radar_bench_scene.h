#pragma once
// The scene both radar frame benchmarks draw: 2000 positioned aircraft with
// full trails over northern Europe, two of them picked, a weather report;
// with labels, the second pass too: the default label layout, every fifth
// aircraft with enhanced-surveillance values from stale blocks, the picked
// pair on a closing course, the stack list on without boxes, the strip and
// the read-out.
#include <cmath>
#include <string>
#include <vector>

#include "platform/text_helpers.h"
#include "radar/frame/draw_scene.h"
#include "radar/frame/label_pass.h"
#include "traffic/core/stack_list_model.h"

namespace torvask::radar_frame {

struct BenchScene {
  std::vector<Tflight> flights = std::vector<Tflight>(kMaxFlights);
  std::vector<Ttrail> trails = std::vector<Ttrail>(kMaxFlights);
  ColourTables colours = DefaultColourTables();
  FeedState feed;
  MapDisplayLists maps;
  FakeClock clock{UtcTimePoint(2026, 12, 17, 10, 20, 30), 3600};
  RadarControls controls;
  RadarWindowFields fields;
  FrameGlobals globals;
  RadarCamera camera;
  RadarCaches caches;
  LabelLayout layout;
  StackListModel stackList;
  AircraftOverlayPasses labels{&stackList};
  bool withLabels = false;

  explicit BenchScene(int separationMode) {
    fields.width = 1280;
    fields.height = 1024;
    fields.SeparationMode = separationMode;
    camera.ViewLat = 53.6f;
    camera.ViewLon = 10.0f;
    camera.ViewDist = 7000.0f;
    for (int i = 0; i < kMaxFlights; ++i) {
      Tflight& f = flights[std::size_t(i)];
      f.dropped = f.released = f.nopos = false;
      f.active = i % 10 ? 1 : 0;
      f.lat = 50.0f + float(i % 50) * 0.15f;
      f.lon = 4.0f + float(i / 50) * 0.3f;
      f.lattext = FloatToStrDot(f.lat);
      f.lontext = FloatToStrDot(f.lon);
      f.label = "DLH" + std::to_string(i);
      f.registration = "D-A" + std::to_string(1000 + i);
      const int level = 20 + (i * 7) % 400;
      f.altlabel = (i % 40 == 0)
                       ? "G000"
                       : "F" + std::string(level < 100 ? "0" : "") + std::to_string(level);
      f.altfl = level;
      f.track = std::to_string(i % 360);
      f.trackdeg = i % 360;
      f.gspeed = std::to_string(200 + i % 300);
      f.gspeedkt = 200 + i % 300;
      f.coslat = std::cos(f.lat * 3.14159265 / 180);
      f.vrate = i % 3 == 0 ? "+12" : i % 3 == 1 ? "-5" : "";
      f.vratenum = i % 3 == 0 ? 12 : i % 3 == 1 ? -5 : 0;
      f.plotcode = "0";
      Ttrail& t = trails[std::size_t(i)];
      t.wrapped = true;
      for (int p = 0; p < kTrailLength; ++p)
        t.points[std::size_t(p)] = {f.lat - 0.01f * float(p), f.lon - 0.01f * float(p),
                                    float(level)};
    }
    fields.PickedFlight = 10;
    fields.PickedFlight2 = 11;
    fields.MetarText = "EDDH 1710Z 27010KT 9999 FEW020 12/08 Q1013 NOSIG";
  }

  // The second pass with everything it draws.
  void addLabels() {
    withLabels = true;
    globals.labelLayout = &layout;
    controls.spbstacklist = true;
    for (int i = 0; i < kMaxFlights; i += 5) {
      Tflight& f = flights[std::size_t(i)];
      f.selalt = "350";
      f.heading = "123";
      f.ias = "250";
      f.mach = "780";
      f.roll = "5>";
      f.turnrate = "1<";
      f.baro = "1013";
      f.vmode = 'V';
      f.bds40valid = f.bds50valid = f.bds60valid = false;
    }
    // The picked pair head-on, 9 nm apart.
    Tflight& a = flights[10];
    Tflight& b = flights[11];
    a.track = "000";
    a.trackdeg = 0;
    b.track = "180";
    b.trackdeg = 180;
    b.lat = a.lat + 0.15f;
    b.lon = a.lon;
    b.lattext = FloatToStrDot(b.lat);
    b.lontext = FloatToStrDot(b.lon);
    b.callsign = "DLH11";
    for (std::size_t i = 0; i < flights.size(); ++i) {
      caches.BearingText[i] = std::to_string(100 + i % 260);
      caches.RangeText[i] = "123.4";
    }
  }

  FrameResult draw(Canvas& canvas) {
    const FrameTables tables{flights, trails, colours, feed, maps, clock};
    return DrawScene(canvas, {controls, fields, globals, tables}, camera, caches,
                     withLabels ? &labels : nullptr);
  }
};

}  // namespace torvask::radar_frame
