#pragma once
// What the tool windows do to a radar window (tag 1 or 2) without knowing
// it: the display implements this over the globe windows. Every call does
// nothing by default, so the tool windows run (and are tested) without them.
#include "traffic/core/colour_tables.h"

namespace torvask {

class RadarActions {
 public:
  virtual ~RadarActions() = default;
  virtual bool visible(int /*tag*/) const { return false; }
  // Unchecks the window's "Ctr GPS" box `cbctrgps`.
  virtual void uncheckCentreOnGps(int /*tag*/) {}
  // PickedFlight, FollowedFlight and PickedFlight2 := index: the view follows it.
  virtual void followFlight(int /*tag*/, int /*index*/) {}
  virtual void saveView(int /*tag*/) {}
  virtual void restoreView(int /*tag*/) {}
  virtual void redraw(int /*tag*/) {}
  // The view centre and the target centre move to the position; the
  // distance stays.
  virtual void centreOn(int /*tag*/, double /*lat*/, double /*lon*/) {}
  // The entry's list colour in the window (its FlightColor).
  virtual ColorTriple flightColour(int /*tag*/, int /*index*/) const { return {1, 1, 1}; }
};

// A shared instance that does nothing.
RadarActions& NullRadarActions();

}  // namespace torvask
