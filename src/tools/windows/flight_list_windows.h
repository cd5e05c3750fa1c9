#pragma once
// The makers of the flight list windows: the no-position list.
namespace torvask {

struct ToolWindowDeps;
class ToolWindowFactory;

void RegisterFlightListWindows(ToolWindowFactory& factory, const ToolWindowDeps& deps);

}  // namespace torvask
