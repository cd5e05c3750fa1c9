#include "tools/windows/alert_manager.h"

#include "tools/windows/tool_windows.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/tool_hooks.h"
#include "traffic/shell/tool_window_factory.h"
#include "traffic/shell/traffic_shell.h"

namespace torvask {

void RegisterAlertManager(ToolWindowFactory& factory, const ToolWindowDeps& deps) {
  factory.add("TForm8", [deps](const QString& objectName, const QString& caption) {
    auto window = std::make_unique<TForm8>(objectName, caption);
    TForm8* alerts = window.get();
    if (deps.traffic) {
      TrafficCore* core = &deps.traffic->core();
      AlertList* list = alerts;
      TrafficHooks hooks = core->hooks();
      hooks.alerts = list;
      core->SetHooks(hooks);
      // The merge must not reach the list once the window is gone.
      QObject::connect(alerts, &QObject::destroyed, [core, list] {
        TrafficHooks hooks = core->hooks();
        if (hooks.alerts == list) hooks.alerts = &NullAlertList();
        core->SetHooks(hooks);
      });
    }
    if (deps.shellCalls && deps.ctx) {
      // The label editor's reload loads the templates; until that editor is
      // built, the start-up's call to it does.
      AppContext* ctx = deps.ctx;
      deps.shellCalls->labelEditorReloadCall = [alerts, ctx] {
        alerts->ReloadKmlTemplates(ctx->appdir / "skarnel-scripts");
      };
    }
    return window;
  });
}

}  // namespace torvask
