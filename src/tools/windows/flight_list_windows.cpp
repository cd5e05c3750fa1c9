/*
 * Gives the factory two makers, one for the no-position list and one shared by both stack lists.
 * Each maker keeps its own copy of the dependencies, which outlives the registering call. A null
 * context or traffic shell is passed on as null links instead of being dereferenced.
 */
#include "tools/windows/flight_list_windows.h"

#include "tools/windows/nopos_window.h"
#include "tools/windows/stack_window.h"
#include "tools/windows/tool_windows.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/tool_window_factory.h"
#include "traffic/shell/traffic_shell.h"

namespace torvask {

void RegisterFlightListWindows(ToolWindowFactory& factory, const ToolWindowDeps& deps,
                               std::shared_ptr<FlightInfoActions> flightInfo) {
  factory.add("TForm10", [deps](const QString& objectName, const QString& caption) {
    NoPositionWindowDeps window;
    window.flags = deps.ctx ? &deps.ctx->flags : nullptr;
    window.traffic = deps.traffic ? &deps.traffic->core() : nullptr;
    window.colours = deps.colours;
    window.radar = deps.radar;
    return std::make_unique<TForm10>(objectName, caption, window);
  });
  // Form6 shows radar window 1's stack list, Form61 radar window 2's.
  factory.add("TForm6", [deps, flightInfo](const QString& objectName, const QString& caption) {
    // Any object name other than kStack2 gets tag 1. The same tag goes to stackList and to the
    // window, so the two agree.
    const int tag = objectName == QLatin1String(window_names::kStack2) ? 2 : 1;
    StackWindowDeps window;
    window.flags = deps.ctx ? &deps.ctx->flags : nullptr;
    window.traffic = deps.traffic ? &deps.traffic->core() : nullptr;
    window.colours = deps.colours;
    window.radar = deps.radar;
    window.flightInfo = flightInfo;
    // This is the address of the core's list, not a copy.
    window.lines = deps.traffic ? &deps.traffic->core().stackList(tag) : nullptr;
    return std::make_unique<TForm6>(objectName, caption, tag, window);
  });
}

}  // namespace torvask
