/*
 * Registers a builder for each small window and ties the windows to the rest of the program
 * through captured pointers and callbacks. The builders run later, when the factory calls them, so
 * whatever they capture must still be alive then. The help window reaches the main window through
 * a getter, and the squawk pop-up adds its recolouring to the shell's start-up calls.
 */
#include "tools/windows/small_windows.h"

#include "tools/windows/help_window.h"
#include "tools/windows/pcr_monitor_window.h"
#include "tools/windows/search_editor.h"
#include "tools/windows/search_window.h"
#include "tools/windows/splash_window.h"
#include "tools/windows/squawk_popup.h"
#include "tools/windows/tool_windows.h"
#include "tools/windows/window_links.h"
#include "traffic/core/colour_tables.h"
#include "traffic/shell/main_window.h"
#include "traffic/shell/placeholder_windows.h"
#include "traffic/shell/tool_hooks.h"
#include "ui/controls.h"
#include "ui/speed_button.h"

namespace torvask {

namespace {

// The radar windows' help buttons follow the help window.
void SetHelpButtons(TForm1* form1, bool down) {
  // The getter may give no main window, and then there are no buttons to set.
  if (!form1) return;
  for (RadarWindow* radar : {form1->windows().radar1, form1->windows().radar2})
    SetButtonOfBuiltWindow(radar, "spbhelp", down);
}

// Adds a call to the shell's start-up step of the list colours, keeping
// those other windows set.
void AlsoApplyListColours(ShellToolHooks* calls, std::function<void()> apply) {
  if (!calls) return;
  // The capture copies the earlier call before the assignment replaces it, so the new call runs
  // the old one first and doesn't call itself. Two windows added in turn are coloured in that
  // order.
  calls->applyListColoursCall = [earlier = calls->applyListColoursCall, apply] {
    if (earlier) earlier();
    apply();
  };
}

ColorValue EntryColour(const ColourTables* colours, int entry) {
  // Without a colour table the entry is 0, which is black.
  return colours ? static_cast<ColorValue>(ColorOfRGB(colours->displaycolors[std::size_t(entry)]))
                 : 0;
}

}  // namespace

void RegisterSmallWindows(ToolWindowFactory& factory, const ToolWindowDeps& deps) {
  AppContext* ctx = deps.ctx;
  factory.add("TForm2", [ctx](const QString&, const QString&) -> std::unique_ptr<QWidget> {
    // The splash holds a reference to the flags, so it can't be built without a context.
    if (!ctx) return nullptr;
    return std::make_unique<TForm2>(ctx->flags, QString::fromStdString(ctx->versiontext));
  });
  const auto mainWindow = deps.mainWindow;
  factory.add("TForm7", [ctx, mainWindow](const QString&, const QString&) {
    HelpWindowEnv env;
    if (ctx) env.buildtext = ctx->buildtext;
    // The main window is looked up at each key press, so it need not exist when the help window is
    // built.
    env.forwardKey = [mainWindow](QKeyEvent* event) {
      if (TForm1* form1 = mainWindow ? mainWindow() : nullptr) form1->FormKeyDown(event);
    };
    env.shown = [mainWindow](bool shown) { SetHelpButtons(mainWindow ? mainWindow() : nullptr, shown); };
    return std::make_unique<TForm7>(std::move(env));
  });
  Dialogs* dialogs = deps.dialogs;
  factory.add("TForm12", [dialogs](const QString&, const QString&) -> std::unique_ptr<QWidget> {
    if (!dialogs) return nullptr;
    return std::make_unique<TForm12>(*dialogs);
  });
  ShellToolHooks* calls = deps.shellCalls;
  const ColourTables* colours = deps.colours;
  factory.add("Tfossr", [calls, colours](const QString&, const QString&) {
    auto window = std::make_unique<Tfossr>();
    // The start-up call keeps this plain pointer after ownership goes to the caller, so the pop-up
    // must live as long as that call can run.
    Tfossr* popup = window.get();
    // The table is read when the call runs, so colours loaded after the window was built are
    // picked up.
    AlsoApplyListColours(calls, [popup, colours] {
      popup->setColours(EntryColour(colours, kColorNoPosListBackground),
                        EntryColour(colours, kColorNoPosListFont));
    });
    return window;
  });
  factory.add("Tfopcrmon", [ctx](const QString&, const QString&) -> std::unique_ptr<QWidget> {
    if (!ctx) return nullptr;
    return std::make_unique<Tfopcrmon>(ctx->appdir);
  });
  factory.add("Tfosearch", [](const QString&, const QString&) { return std::make_unique<Tfosearch>(); });
}

}  // namespace torvask
