#include "tools/windows/flight_list_windows.h"

#include "tools/windows/nopos_window.h"
#include "tools/windows/tool_windows.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/tool_window_factory.h"
#include "traffic/shell/traffic_shell.h"

namespace torvask {

void RegisterFlightListWindows(ToolWindowFactory& factory, const ToolWindowDeps& deps) {
  factory.add("TForm10", [deps](const QString& objectName, const QString& caption) {
    NoPositionWindowDeps window;
    window.flags = deps.ctx ? &deps.ctx->flags : nullptr;
    window.traffic = deps.traffic ? &deps.traffic->core() : nullptr;
    window.colours = deps.colours;
    window.radar = deps.radar;
    return std::make_unique<TForm10>(objectName, caption, window);
  });
}

}  // namespace torvask
