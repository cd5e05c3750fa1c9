#pragma once
// DrawScene: one complete frame of a radar window on a canvas. The globe
// with its world layers, the first aircraft pass, the overlay of text boxes
// (weather, clock, direction finder, head-up display, status lines) and the
// calls of the later passes (labels, flight strip, closest-approach
// read-out), which draw through FrameOverlayPasses.
//
// The frame never throws: a failure inside ends the frame early, and the
// caller still gets whether to start the window's view timer again.
#include "gl/canvas.h"
#include "radar/frame/aircraft_pass.h"
#include "radar/frame/frame_inputs.h"
#include "radar/frame/globe.h"
#include "radar/frame/radar_caches.h"

namespace torvask {

namespace radar_frame {

// Everything one frame has, for the passes drawn after the first one.
struct FrameContext {
  Canvas& canvas;
  const RadarControls& controls;
  const RadarWindowFields& fields;
  const FrameGlobals& globals;
  const FrameTables& tables;
  const RadarCamera& camera;
  RadarCaches& caches;
  const ClosestApproachResult& approach;
};

// The second aircraft pass with the stack list, and the flight strip with
// the closest-approach read-out. The defaults draw nothing.
class FrameOverlayPasses {
 public:
  virtual ~FrameOverlayPasses() = default;
  // In window pixels, after the centre mark.
  virtual void secondPass(FrameContext&) {}
  // After the direction-finder box.
  virtual void flightStripAndReadout(FrameContext&) {}
};

struct FrameResult {
  bool drawn = false;       // false: settings were busy, nothing happened
  bool startTimer = false;  // start the view timer again (stopped while drawing)
  bool completed = false;   // every step ran
  ClosestApproachResult approach;
};

struct FrameRequest {
  const RadarControls& controls;
  const RadarWindowFields& fields;
  const FrameGlobals& globals;
  const FrameTables& tables;
};

// The window's camera follows FollowedFlight; nothing else of the window changes.
FrameResult DrawScene(Canvas& canvas, const FrameRequest& request, RadarCamera& camera,
                      RadarCaches& caches, FrameOverlayPasses* passes = nullptr) noexcept;

}  // namespace radar_frame

}  // namespace torvask
