#include "tools/windows/tool_windows.h"

#include "tools/windows/weather_display_manager.h"
#include "traffic/shell/tool_window_factory.h"

namespace torvask {

void RegisterToolWindows(ToolWindowFactory& factory, const ToolWindowDeps& deps) {
  // Each tool window adds its maker here as it is built; the rest stay
  // placeholders.
  RegisterWeatherDisplayManager(factory, deps);
}

}  // namespace torvask
