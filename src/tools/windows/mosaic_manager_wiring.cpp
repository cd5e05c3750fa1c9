// The mosaic manager and the calibration window made for the shell.
#include <QApplication>
#include <QDate>
#include <cstdlib>

#include "tools/windows/calibration_window.h"
#include "tools/windows/mosaic_manager.h"
#include "tools/windows/tool_windows.h"
#include "tools/windows/window_lookup.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/placeholder_windows.h"
#include "traffic/shell/tool_window_factory.h"

namespace torvask {

namespace {

// Tag 2 means radar window 2, and every other value falls to radar window 1. The result is empty
// when that window is not found, has no picture panel or shows no view, so a caller must cope with
// having no area.
std::optional<ShownRadarArea> RadarAreaOf(int tag) {
  const auto* radar =
      FindTopLevelWindow<RadarWindow>(tag == 2 ? window_names::kRadar2 : window_names::kRadar1);
  if (!radar || !radar->picturePanel) return std::nullopt;
  const std::optional<RadarView> view = radar->shownView();
  if (!view) return std::nullopt;
  return ShownRadarArea{*view, radar->picturePanel->width(), radar->picturePanel->height()};
}

}  // namespace

void RegisterMosaicWindows(ToolWindowFactory& factory, const ToolWindowDeps& deps) {
  factory.add("Tfocal", [](const QString& objectName, const QString& caption) {
    return std::make_unique<Tfocal>(objectName, caption);
  });
  AppContext* ctx = deps.ctx;
  Dialogs* dialogs = deps.dialogs;
  OpenUrl open = deps.openUrl;
  // The maker copies these pointers and the opener, so it does not depend on `deps` outliving this
  // call.
  factory.add("Tfosat", [ctx, dialogs, open](const QString& objectName, const QString& caption) {
    MosaicManagerEnv env;
    env.dialogs = dialogs;
    if (ctx) env.appdir = ctx->appdir;
    env.radarArea = RadarAreaOf;
    // Looked up on each call, not held as a pointer, so a calibration window made or destroyed
    // later is handled.
    env.calibrationWindow = [] { return FindTopLevelWindow<Tfocal>(window_names::kCalibration); };
    // The environment variable is read at each call, unlike the month below, which is fixed when
    // the window is made.
    env.serverBase = [] { return MosaicServerBase(std::getenv("MOSAIC_SERVER")); };
    if (open) env.openUrl = [open](const QUrl& url) { open(url); };
    env.beep = [] { QApplication::beep(); };
    env.month = QDate::currentDate().month();
    env.closed = [] { PutMainButtonUp("sbsats"); };
    return std::make_unique<Tfosat>(objectName, caption, std::move(env));
  });
}

}  // namespace torvask
