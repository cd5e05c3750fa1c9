/*
 * Carries out the tool windows' requests on the radar window with the given tag. The window is
 * looked up on each call, so a request for one that does not exist does nothing.
 */
#include "display/tool_radar_actions.h"

#include <QAbstractButton>

#include "display/radar_assembly.h"
#include "traffic/settings/control_names.h"
#include "ui/controls.h"

namespace torvask {

bool AssemblyRadarActions::visible(int tag) const { return radar_.windowVisible(tag); }

void AssemblyRadarActions::uncheckCentreOnGps(int tag) {
  TGLForm* form = radar_.window(tag);
  if (form) RequireControl<QAbstractButton>(form, radar_control::cbctrgps).setChecked(false);
}

void AssemblyRadarActions::followFlight(int tag, int index) {
  // All three fields get the same index, and flightDropped() later resets each of them to -1.
  if (TGLForm* form = radar_.window(tag))
    form->PickedFlight = form->FollowedFlight = form->PickedFlight2 = index;
}

void AssemblyRadarActions::saveView(int tag) {
  if (TGLForm* form = radar_.window(tag)) form->SaveView();
}

void AssemblyRadarActions::restoreView(int tag) {
  if (TGLForm* form = radar_.window(tag)) form->RestoreView();
}

void AssemblyRadarActions::redraw(int tag) {
  if (TGLForm* form = radar_.window(tag)) form->DrawScene();
}

// View and Target are set alike so that no difference remains between them. Nothing is drawn here;
// that takes a call to redraw().
void AssemblyRadarActions::centreOn(int tag, double lat, double lon) {
  if (TGLForm* form = radar_.window(tag)) {
    form->ViewLat = form->TargetLat = float(lat);
    form->ViewLon = form->TargetLon = float(lon);
  }
}

ColorTriple AssemblyRadarActions::flightColour(int tag, int index) const {
  const radar_frame::RadarCaches& caches = radar_.cachesOf(tag);
  // The check keeps the index inside the cache; without an entry the colour is 1, 1, 1.
  return caches.has(index) ? caches.FlightColor[std::size_t(index)] : ColorTriple{1, 1, 1};
}

}  // namespace torvask
