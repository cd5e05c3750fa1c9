/*
 * Ties a radar form's draw hook to DrawScene. Once installed, the hook asks the source for control
 * states, window fields and globals at each frame, lays the form's own values over those fields,
 * and passes them on with the tables and the window's caches. StandingFrameSource is the source
 * that holds this state for both windows, picked by the form's tag.
 */
#include "radar/windows/frame_hookup.h"

#include <string>

#include "radar/windows/gl_form.h"

namespace torvask {

namespace radar_frame {

// Works on its own copy of the fields, so the source's stored values stay as they are. A value
// stored there for a member assigned here never reaches the frame; the others, such as
// OutlineLayer, pass through.
RadarWindowFields WithFormFields(const TGLForm& form, int width, int height,
                                 RadarWindowFields fields) {
  fields.tag = form.Tag;
  fields.width = width;
  fields.height = height;
  fields.PickedFlight = form.PickedFlight;
  fields.PickedFlight2 = form.PickedFlight2;
  fields.FollowedFlight = form.FollowedFlight;
  fields.SeparationMode = form.SeparationMode;
  fields.CentreMarkOff = form.CentreMarkOff;
  fields.LabelsOff = form.LabelsOff;
  fields.HudOff = form.HudOff;
  fields.MouseShiftCtrl = form.MouseShiftCtrl;
  fields.MetarText = form.MetarText;
  fields.TafText = form.TafText;
  fields.ShortTafText = form.ShortTafText;
  fields.AisVectorDivisor = form.AisVectorDivisor;
  fields.DefaultLabelPos = form.DefaultLabelPos;
  fields.stackBoxes = form.stackBoxes();
  return fields;
}

StandingFrameSource::StandingFrameSource(const std::vector<Tflight>& flights,
                                         const std::vector<Ttrail>& trails,
                                         const ColourTables& colours, const FeedState& feed,
                                         const Clock& clock)
    : flights_(flights), trails_(trails), colours_(colours), feed_(feed), clock_(clock) {
  // Window 2 starts with its own outline layer ([atc] level2).
  windows_[1].fields.tag = 2;
  windows_[1].fields.OutlineLayer = 240;
}

// Keeps the pointers, not the values, so the flags must outlive this source. A null pointer leaves
// the matching value in globals_ in force.
void StandingFrameSource::setFlags(const bool* settingsbusy, const bool* quitting) {
  settingsbusy_ = settingsbusy;
  quitting_ = quitting;
}

int StandingFrameSource::TagOf(const TGLForm& form) { return form.Tag; }

RadarControls StandingFrameSource::controls(const TGLForm& form) {
  return window(TagOf(form)).controls;
}

RadarWindowFields StandingFrameSource::fields(const TGLForm& form) {
  return window(TagOf(form)).fields;
}

// The live flags go into a copy, so what frameGlobals() hands out is not overwritten.
FrameGlobals StandingFrameSource::globals() {
  FrameGlobals g = globals_;
  if (settingsbusy_) g.settingsbusy = *settingsbusy_;
  if (quitting_) g.quitting = *quitting_;
  return g;
}

// Returned by reference, unlike controls and fields, so what a frame stores here is still there
// for the next one.
RadarCaches& StandingFrameSource::caches(const TGLForm& form) { return window(TagOf(form)).caches; }

FrameOverlayPasses* StandingFrameSource::passes(const TGLForm& form) {
  return window(TagOf(form)).passes;
}

void InstallDrawScene(TGLForm& form, FrameSource& source, FaultLog& faults) {
  // The closure sits in the form it refers to. Installing again replaces the earlier source and
  // log.
  form.drawFrame = [&form, &source, &faults](Canvas& canvas, int width, int height) {
    // Nothing may leave a paint handler, and nothing may fail unseen.
    try {
      const RadarControls controls = source.controls(form);
      const RadarWindowFields fields = WithFormFields(form, width, height, source.fields(form));
      const FrameGlobals globals = source.globals();
      const FrameTables tables{source.flights(), source.trails(), source.colours(),
                               source.feed(),    form.mapLists(), source.clock()};
      DrawScene(canvas, {controls, fields, globals, tables}, form, source.caches(form),
                source.passes(form));
    } catch (...) {
      faults.reportCaught("radar window " + std::to_string(form.Tag) + " frame");
    }
  };
}

}  // namespace radar_frame

}  // namespace torvask
