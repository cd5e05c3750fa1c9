#pragma once
// The later passes of a radar window's frame: the second aircraft pass in
// window pixels (colour, label page and glyph of every aircraft in view,
// symbol, leader line and label, the stack list), the closest-approach
// points, and the flight strip with the closest-approach read-out.
#include <string>

#include "radar/frame/draw_scene.h"
#include "radar/frame/label_composer.h"
#include "traffic/core/stack_list_model.h"

namespace torvask {

namespace radar_frame {

// The colour of an aircraft in the second pass and its class, before the
// class branch (the filtered colour of class 2 comes later).
struct SecondPassLook {
  ColorTriple colour;
  int altitudeClass = kClassShown;
  bool listColour = false;  // the per-flight colour code applied
};
SecondPassLook SecondPassLookOf(const Tflight& f, int index, const ColorTriple& flightColor,
                                const RadarControls& controls, const RadarWindowFields& fields,
                                const ColourTables& colours);

// Selected while nothing is followed, hovered, or squawking an emergency.
bool HasExtendedLabel(const Tflight& f, int index, const RadarWindowFields& fields);
// The symbol of an aircraft of a class (kClassFiltered uses the diamond).
int AircraftGlyph(const Tflight& f, int altitudeClass, int labelPosSource);

// "12 stack flights #1".
std::string StackCaption(int lines, int tag);

class AircraftOverlayPasses : public FrameOverlayPasses {
 public:
  // The window's stack list; null: the window keeps none.
  explicit AircraftOverlayPasses(StackListModel* stackList = nullptr) : stackList_(stackList) {}

  void secondPass(FrameContext& frame) override;
  void flightStripAndReadout(FrameContext& frame) override;

 private:
  StackListModel* stackList_;
  // Work buffers kept between aircraft and frames.
  ComposedLabel label_;
  std::string stackLine_;
};

}  // namespace radar_frame

}  // namespace torvask
