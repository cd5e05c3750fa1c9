/*
 * Hooks DrawScene to a radar window by storing a handler in the form that gathers the frame's
 * input from the form and the FrameSource on each paint.
 */
#include "radar/frame_hookup.h"

#include "radar/gl_form.h"

namespace radar_frame {

// Takes the source's fields by value and overwrites those the form holds, so the form wins
// wherever both supply one.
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
  fields.MetarText = form.MetarText;
  fields.TafText = form.TafText;
  fields.ShortTafText = form.ShortTafText;
  fields.AisVectorDivisor = form.AisVectorDivisor;
  return fields;
}

void InstallDrawScene(TGLForm& form, FrameSource& source) {
  // Both objects are captured by reference, so the form must also stay at its address while the
  // handler is in use.
  form.drawFrame = [&form, &source](Canvas& canvas, int width, int height) {
    // Nothing may leave a paint handler.
    try {
      const RadarControls controls = source.controls(form);
      const RadarWindowFields fields = WithFormFields(form, width, height, source.fields(form));
      const FrameGlobals globals = source.globals();
      const FrameTables tables{source.flights(), source.trails(), source.colours(),
                               source.feed(),    form.mapLists(), source.clock()};
      DrawScene(canvas, {controls, fields, globals, tables}, form, source.caches(form),
                source.passes(form));
    } catch (...) {
    }
  };
}

}  // namespace radar_frame
