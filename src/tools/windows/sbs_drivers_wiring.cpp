#include "tools/windows/sbs_drivers_wiring.h"

#include "tools/core/sbs_drivers.h"
#include "tools/windows/window_lookup.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/config_window.h"
#include "traffic/shell/tool_hooks.h"

namespace torvask {

namespace {

// Appends " (n/a)" to the data sources of the Configuration window that
// cannot be had; the window refuses a user's click on such an item.
void MarkDataSources(const SbsDrivers& drivers) {
  auto* config = FindTopLevelWindow<TForm11>(window_names::kConfig);
  if (!config) return;
  RadioGroup* sources = config->rgdatasource1;
  std::vector<std::string> captions;
  for (int i = 0; i < sources->count(); ++i) captions.push_back(sources->itemText(i));
  captions = drivers.MarkUnavailable(std::move(captions));
  for (int i = 0; i < sources->count(); ++i) sources->setItemText(i, captions[static_cast<std::size_t>(i)]);
}

}  // namespace

void WireSbsDrivers(const ToolWindowDeps& deps) {
  if (!deps.shellCalls || !deps.ctx) return;
  AppContext* ctx = deps.ctx;
  deps.shellCalls->loadSbsDriversCall = [ctx] {
    // The records are filled once; only the marks they leave are used.
    SbsDrivers drivers;
    drivers.Load(ctx->appdir);
    MarkDataSources(drivers);
  };
  deps.shellCalls->notifySbsPositionCall = &SbsDrivers::NotifySbsPosition;
  deps.shellCalls->applySbsPositionCall = &SbsDrivers::ApplySbsPosition;
}

}  // namespace torvask
