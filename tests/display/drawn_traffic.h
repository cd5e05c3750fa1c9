#pragma once
// The served traffic as the radar frame tests look at it: a window over the
// scenario with nothing else drawn, and the wait until a tick has drawn it.
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <string>

#include "display/torvask_program.h"
#include "fixtures/fake_decoder_server.h"
#include "radar/windows/gl_form.h"
#include "ui/check_list_box.h"

namespace torvask {

inline bool Positioned(const Tflight& f) { return !f.dropped && !f.nopos && !f.hex.empty(); }

// Rings, grid, outlines and waypoints off: the picture holds only the traffic.
inline void HideRingsGridAndMaps(TGLForm& form) {
  if (auto* colors = form.findChild<CheckListBox*>("cbcolors"))
    for (int line : {2, 3}) colors->setChecked(line, false);
  for (const char* list : {"cboutlines", "cbwaypoints"})
    if (auto* l = form.findChild<CheckListBox*>(list)) l->setChecked(0, false);
}

// 700 km above the scenario's centre, side panels and tool bar closed, so the
// picture fills the window.
// The view 700 km above the centre of the server's scenario.
inline void ViewTheTraffic(TGLForm& form, const FakeDecoderServer& server) {
  const auto& options = server.scenario().options();
  for (const char* name : {"ViewLat", "TargetLat"}) form.setProperty(name, options.centreLat);
  for (const char* name : {"ViewLon", "TargetLon"}) form.setProperty(name, options.centreLon);
  for (const char* name : {"ViewDist", "TargetDist"}) form.setProperty(name, 6372.5 + 700);
}

inline void LookAtTheTraffic(TGLForm& form, const FakeDecoderServer& server, int width, int height) {
  ViewTheTraffic(form, server);
  for (QWidget* part : {form.Panel2, form.Panel3, form.Panel4, form.pncp}) part->hide();
  form.resize(width, height);
  form.show();
  HideRingsGridAndMaps(form);
}

// Until the table holds at least half the served aircraft and a tick has
// drawn every positioned one in both windows (20 s at most).
inline bool WaitForDrawnTraffic(TorvaskProgram& program, const FakeDecoderServer& server) {
  const std::string body = server.body();
  const auto served = static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n'));
  const FlightTable& table = program.traffic().core().table;
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 20000) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    std::size_t drawn = 0, positioned = 0;
    for (std::size_t i = 0; i < table.flights.size(); ++i) {
      if (!Positioned(table.flights[i])) continue;
      ++positioned;
      if (program.radar().cachesOf(1).passed[i] && program.radar().cachesOf(2).passed[i]) ++drawn;
    }
    if (positioned > 0 && positioned >= served / 2 && drawn == positioned) return true;
  }
  return false;
}

}  // namespace torvask
