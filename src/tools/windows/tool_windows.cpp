#include "tools/windows/tool_windows.h"

#include <memory>

#include "tools/core/flight_info_actions.h"
#include "tools/windows/alert_manager.h"
#include "tools/windows/console_window.h"
#include "tools/windows/control_window.h"
#include "tools/windows/details_wiring.h"
#include "tools/windows/flight_list_windows.h"
#include "tools/windows/mosaic_manager.h"
#include "tools/windows/password_window.h"
#include "tools/windows/sbs_drivers_wiring.h"
#include "tools/windows/script_window.h"
#include "tools/windows/small_windows.h"
#include "tools/windows/weather_display_manager.h"
#include "traffic/shell/tool_window_factory.h"

namespace torvask {

void RegisterToolWindows(ToolWindowFactory& factory, const ToolWindowDeps& deps) {
  // Each tool window adds its maker here as it is built; the rest stay
  // placeholders. The lists reach the Aircraft Details window's actions
  // through this relay, which its maker points at the window.
  RegisterWeatherDisplayManager(factory, deps);
  auto flightInfo = std::make_shared<FlightInfoRelay>();
  RegisterAircraftDetails(factory, deps, flightInfo);
  RegisterAlertManager(factory, deps);
  RegisterScriptEditor(factory, deps);
  WireSbsDrivers(deps);
  RegisterSmallWindows(factory, deps);
  RegisterFlightListWindows(factory, deps, flightInfo);
  RegisterControlWindow(factory, deps);
  RegisterMosaicWindows(factory, deps);
  RegisterConsole(factory, deps, flightInfo);
  RegisterPasswordWindow(factory, deps);
}

}  // namespace torvask
