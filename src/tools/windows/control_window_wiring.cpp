// The control window wired into the program.
#include <QCoreApplication>

#include "tools/core/lookups.h"
#include "tools/windows/control_window.h"
#include "tools/windows/tool_windows.h"
#include "tools/windows/window_links.h"
#include "traffic/settings/settings_globals.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/main_window.h"
#include "traffic/shell/placeholder_windows.h"
#include "traffic/shell/tool_hooks.h"
#include "traffic/shell/tool_window_factory.h"
#include "traffic/shell/traffic_shell.h"
#include "ui/controls.h"

namespace torvask {

namespace {

// Fits the look-up to the one-argument form that the route fetch calls. The answer text is written
// straight into the result and the message is copied over; the other fields of stats are dropped.
FlightStatusAnswer AskFlightStatus(const std::string& flightId) {
  FlightStatusAnswer answer;
  TFlightStats stats;
  LookupFlightStatus(flightId, false, true, answer.text, stats);
  answer.message = stats.message;
  return answer;
}

// Called through env.closed when the control window closes. It releases the database button of the
// main window and of both radar windows, and does nothing without a main window.
void PutDatabaseButtonsUp(TForm1* form1) {
  if (!form1) return;
  form1->spbdb->setPushedDown(false);
  for (RadarWindow* radar : {form1->windows().radar1, form1->windows().radar2})
    SetButtonOfBuiltWindow(radar, "spbdb", false);
}

}  // namespace

// The builder keeps its own copy of deps, but the objects its pointers name must outlive the
// windows it makes. Without context, traffic or clock it returns null instead of a window.
void RegisterControlWindow(ToolWindowFactory& factory, const ToolWindowDeps& deps) {
  factory.add("Tfodb", [deps](const QString&, const QString&) -> std::unique_ptr<QWidget> {
    if (!deps.ctx || !deps.traffic || !deps.clock) return nullptr;
    const Clock& clock = *deps.clock;
    ControlWindowEnv env;
    env.programFolder = deps.ctx->appdir;
    env.flags = &deps.ctx->flags;
    env.table = &deps.traffic->core().table;
    env.routes = &deps.traffic->core().routes;
    env.http = &deps.traffic->http();
    env.dialogs = deps.dialogs;
    env.clock = &clock;
    // Worked out once, when the window is built. A later change of the local offset does not alter
    // it.
    env.startOffsetSec = clock.localOffsetSec(clock.nowUtc());
    const SettingsGlobals* globals = deps.globals;
    // Reads the setting at each call, so a changed date format counts from the next use.
    env.dateFormat = [globals] { return globals ? globals->dateFormat : std::string("dd.mm.yy"); };
    env.lookup = AskFlightStatus;
    env.processMessages = [] { QCoreApplication::processEvents(); };
    const auto mainWindow = deps.mainWindow;
    // Asks for the main window at each call instead of keeping a pointer, so the handlers below
    // test a fresh result for null.
    auto form1 = [mainWindow] { return mainWindow ? mainWindow() : nullptr; };
    env.forwardKey = [form1](QKeyEvent* event) {
      if (TForm1* main = form1()) main->FormKeyDown(event);
    };
    env.bstfileClick = [form1](QObject* sender) {
      if (TForm1* main = form1()) main->spbbstfileClick(sender);
    };
    env.closed = [form1] { PutDatabaseButtonsUp(form1()); };
    auto window = std::make_unique<Tfodb>(std::move(env));
    if (ShellToolHooks* calls = deps.shellCalls) {
      Tfodb* control = window.get();
      // The hook holds a plain pointer, since ownership goes to the caller on return. It must not
      // be called after the window is destroyed.
      calls->startRouteFetchTimerCall = [control] { control->StartRouteFetchTimer(); };
    }
    return window;
  });
}

}  // namespace torvask
