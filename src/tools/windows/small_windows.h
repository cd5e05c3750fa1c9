#pragma once
// Registers the small windows with the tool-window factory: the splash, the
// help window, the search string editor, the squawk pop-up, the PCR-1000
// monitor and the search window.
namespace torvask {

struct ToolWindowDeps;
class ToolWindowFactory;

void RegisterSmallWindows(ToolWindowFactory& factory, const ToolWindowDeps& deps);

}  // namespace torvask
