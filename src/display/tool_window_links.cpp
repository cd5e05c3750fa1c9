/*
 * Gathers the names of the callbacks that nothing has connected in the tool windows, for a check
 * once the program is put together. Each window is found by name, cast to its class and asked for
 * its own list, and the results are joined in the order of the calls.
 */
#include "display/tool_window_links.h"

#include "radar/windows/label_editor.h"
#include "tools/windows/console_window.h"
#include "tools/windows/control_window.h"
#include "tools/windows/details_window.h"
#include "tools/windows/help_window.h"
#include "tools/windows/mosaic_manager.h"
#include "tools/windows/nopos_window.h"
#include "tools/windows/script_window.h"
#include "tools/windows/stack_window.h"
#include "tools/windows/weather_display_manager.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_windows.h"

namespace torvask {

namespace {

// The cast gives null both for a missing window and for one of another class, so either is
// reported as the whole window and its links are not asked for.
template <class Window>
void Collect(const TorvaskApp& app, const char* name, std::vector<std::string>& unset) {
  const auto* window = qobject_cast<const Window*>(app.find(name));
  if (!window) {
    unset.push_back(std::string("tool window ") + name);
    return;
  }
  for (const std::string& link : window->unsetLinks()) unset.push_back(std::string(name) + " " + link);
}

}  // namespace

std::vector<std::string> UnsetToolWindowLinks(const TorvaskApp& app) {
  using namespace window_names;
  std::vector<std::string> unset;
  Collect<Tfoconsole>(app, kConsole, unset);
  Collect<Tfodb>(app, kControl, unset);
  Collect<TForm4>(app, kDetails, unset);
  Collect<TForm7>(app, kHelp, unset);
  Collect<Tfosat>(app, kMosaic, unset);
  Collect<Tfoscript>(app, kScript, unset);
  Collect<Twxform>(app, kWxForm, unset);
  // Both stack windows share a class, so the name put before each link tells them apart.
  Collect<TForm6>(app, kStack1, unset);
  Collect<TForm6>(app, kStack2, unset);
  Collect<TForm10>(app, kNonpos, unset);
  Collect<Tlabeleditor>(app, kLabelEditor, unset);
  return unset;
}

}  // namespace torvask
