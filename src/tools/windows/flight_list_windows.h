#pragma once
#include <memory>

// The makers of the flight list windows: the no-position list and the two
// stack lists.
namespace torvask {

class FlightInfoActions;
struct ToolWindowDeps;
class ToolWindowFactory;

// The stack lists run the Aircraft Details window's actions through `flightInfo`.
void RegisterFlightListWindows(ToolWindowFactory& factory, const ToolWindowDeps& deps,
                               std::shared_ptr<FlightInfoActions> flightInfo);

}  // namespace torvask
