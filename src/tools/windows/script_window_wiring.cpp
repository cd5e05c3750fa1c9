/*
 * Registers how the script editor is built: the factory gets a builder that fills a
 * ScriptWindowEnv and moves it into a new Tfoscript.
 */
#include "tools/windows/script_window.h"

#include "tools/windows/tool_windows.h"
#include "tools/windows/window_lookup.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/tool_window_factory.h"

namespace torvask {

void RegisterScriptEditor(ToolWindowFactory& factory, const ToolWindowDeps& deps) {
  factory.add("Tfoscript", [deps](const QString& objectName, const QString& caption) {
    ScriptWindowEnv env;
    env.dialogs = deps.dialogs;
    AppContext* ctx = deps.ctx;
    // The folder is worked out at each call, so the context must outlive the window; without one
    // the path is empty.
    env.scriptsFolder = [ctx] { return ctx ? ctx->appdir / "skarnel-scripts" : std::filesystem::path(); };
    env.closed = [] { PutMainButtonUp("sbscript"); };
    return std::make_unique<Tfoscript>(objectName, caption, std::move(env));
  });
}

}  // namespace torvask
