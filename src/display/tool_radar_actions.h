#pragma once
// The tool windows' actions on the radar windows, carried out on the globe
// windows of the radar assembly.
#include "tools/core/radar_actions.h"

namespace torvask {

class RadarAssembly;

class AssemblyRadarActions : public RadarActions {
 public:
  explicit AssemblyRadarActions(RadarAssembly& radar) : radar_(radar) {}

  bool visible(int tag) const override;
  void uncheckCentreOnGps(int tag) override;
  void followFlight(int tag, int index) override;
  void saveView(int tag) override;
  void restoreView(int tag) override;
  void redraw(int tag) override;
  void centreOn(int tag, double lat, double lon) override;
  ColorTriple flightColour(int tag, int index) const override;

 private:
  RadarAssembly& radar_;
};

}  // namespace torvask
