#pragma once
// Connects DrawScene to a radar window: the window's panel calls it with
// its GL canvas whenever it draws (TGLForm::DrawScene and paints). What the
// frame reads besides the window's own fields comes from a FrameSource that
// the program supplies (tables, colours, feed state, control states).
#include <vector>

#include "radar/draw_scene.h"

class TGLForm;

namespace radar_frame {

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // The states of the window's controls.
  virtual RadarControls controls(const TGLForm& form) = 0;
  // Window fields the form does not hold itself (outline layer, labels and
  // HUD switches, Ctrl at the last mouse move, ring centre texts, weather
  // box mode, vessel switch); the form's own fields are copied over them.
  virtual RadarWindowFields fields(const TGLForm& form) = 0;
  virtual FrameGlobals globals() = 0;
  virtual const std::vector<Tflight>& flights() = 0;
  virtual const std::vector<Ttrail>& trails() = 0;
  virtual const ColourTables& colours() = 0;
  virtual const FeedState& feed() = 0;
  virtual Clock& clock() = 0;
  // The window's caches; they live as long as the window.
  virtual RadarCaches& caches(const TGLForm& form) = 0;
  // The later passes (labels, flight strip), when there are any.
  virtual FrameOverlayPasses* passes(const TGLForm&) { return nullptr; }
};

// `fields` with the values the form holds: tag, size, picked, hovered and
// followed flight, separation mode, centre mark, weather texts, vessel
// vector divisor.
RadarWindowFields WithFormFields(const TGLForm& form, int width, int height,
                                 RadarWindowFields fields);

// The form's frames are drawn by DrawScene from then on. The source must
// outlive the form.
void InstallDrawScene(TGLForm& form, FrameSource& source);

}  // namespace radar_frame
