#pragma once
// Connects DrawScene to a radar window: the window's panel calls it with
// its GL canvas whenever it draws (TGLForm::DrawScene and paints). What the
// frame reads besides the window's own fields comes from a FrameSource that
// the program supplies (tables, colours, feed state, control states).
#include <vector>

#include "platform/fault_log.h"
#include "radar/frame/draw_scene.h"

namespace torvask {

class TGLForm;

namespace radar_frame {

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // The states of the window's controls.
  virtual RadarControls controls(const TGLForm& form) = 0;
  // Window fields the form does not hold itself (outline layer, ring centre
  // texts, weather box mode, vessel switch); the form's own fields are
  // copied over them.
  virtual RadarWindowFields fields(const TGLForm& form) = 0;
  virtual FrameGlobals globals() = 0;
  virtual const std::vector<Tflight>& flights() = 0;
  virtual const std::vector<Ttrail>& trails() = 0;
  virtual const ColourTables& colours() = 0;
  virtual const FeedState& feed() = 0;
  virtual const Clock& clock() = 0;
  // The window's caches; they live as long as the window.
  virtual RadarCaches& caches(const TGLForm& form) = 0;
  // The later passes (labels, flight strip), when there are any.
  virtual FrameOverlayPasses* passes(const TGLForm&) { return nullptr; }
};

// A source that keeps the control states and fields of both windows (tag 1
// and 2) with their caches, and reads the tables it was given; the program
// keeps the states current from the windows' controls.
class StandingFrameSource : public FrameSource {
 public:
  StandingFrameSource(const std::vector<Tflight>& flights, const std::vector<Ttrail>& trails,
                      const ColourTables& colours, const FeedState& feed, const Clock& clock);

  // State of window `tag` (1 or 2; any other tag means window 1).
  RadarControls& windowControls(int tag) { return window(tag).controls; }
  RadarWindowFields& windowFields(int tag) { return window(tag).fields; }
  RadarCaches& windowCaches(int tag) { return window(tag).caches; }
  const RadarCaches& windowCaches(int tag) const { return window(tag).caches; }
  void setPasses(int tag, FrameOverlayPasses* passes) { window(tag).passes = passes; }
  // The globals; settingsbusy and quitting are read from `flags` when set.
  FrameGlobals& frameGlobals() { return globals_; }
  void setFlags(const bool* settingsbusy, const bool* quitting);

  RadarControls controls(const TGLForm& form) override;
  RadarWindowFields fields(const TGLForm& form) override;
  FrameGlobals globals() override;
  const std::vector<Tflight>& flights() override { return flights_; }
  const std::vector<Ttrail>& trails() override { return trails_; }
  const ColourTables& colours() override { return colours_; }
  const FeedState& feed() override { return feed_; }
  const Clock& clock() override { return clock_; }
  RadarCaches& caches(const TGLForm& form) override;
  FrameOverlayPasses* passes(const TGLForm& form) override;

 private:
  struct Window {
    RadarControls controls;
    RadarWindowFields fields;
    RadarCaches caches;
    FrameOverlayPasses* passes = nullptr;
  };
  Window& window(int tag) { return tag == 2 ? windows_[1] : windows_[0]; }
  const Window& window(int tag) const { return tag == 2 ? windows_[1] : windows_[0]; }
  static int TagOf(const TGLForm& form);

  const std::vector<Tflight>& flights_;
  const std::vector<Ttrail>& trails_;
  const ColourTables& colours_;
  const FeedState& feed_;
  const Clock& clock_;
  FrameGlobals globals_;
  const bool* settingsbusy_ = nullptr;
  const bool* quitting_ = nullptr;
  Window windows_[2];
};

// `fields` with the values the form holds: tag, size, picked, hovered and
// followed flight, separation mode, centre mark, labels and HUD switches,
// Ctrl at the last pointer move, weather texts, vessel vector divisor,
// default label position and stack boxes.
RadarWindowFields WithFormFields(const TGLForm& form, int width, int height,
                                 RadarWindowFields fields);

// The form's frames are drawn by DrawScene from then on. A frame that fails
// is written to `faults` as "radar window <tag> frame" and the window keeps
// its last picture. The source and the log must outlive the form.
void InstallDrawScene(TGLForm& form, FrameSource& source, FaultLog& faults);

}  // namespace radar_frame

}  // namespace torvask
