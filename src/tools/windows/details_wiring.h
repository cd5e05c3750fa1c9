#pragma once
// The aircraft database and the Aircraft Details window wired into the
// program: the database answers the merge of new aircraft and the shell's
// start-up and shut-down calls; the window is made by the factory and
// answers the lists' flight-info actions through `flightInfo`.
#include <memory>

#include "tools/core/flight_info_actions.h"
#include "tools/windows/tool_windows.h"

namespace torvask {

void RegisterAircraftDetails(ToolWindowFactory& factory, const ToolWindowDeps& deps,
                             std::shared_ptr<FlightInfoRelay> flightInfo);

}  // namespace torvask
