#include "tools/windows/details_wiring.h"

#include <QCheckBox>
#include <QPointer>

#include "tools/core/aircraft_db.h"
#include "tools/windows/details_window.h"
#include "tools/windows/window_lookup.h"
#include "traffic/settings/control_names.h"
#include "traffic/settings/settings_globals.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/config_window.h"
#include "traffic/shell/settings_controls.h"
#include "traffic/shell/tool_hooks.h"
#include "traffic/shell/tool_window_factory.h"
#include "traffic/shell/traffic_shell.h"

namespace torvask {

namespace {

// A switch of the control window, read when the database needs it. Without
// the control window or the box in a placeholder (the tool windows' own
// tests) it counts as `fallback`; a built control window must have the box.
bool ControlWindowSwitch(const char* box, bool fallback) {
  QWidget* control = FindTopLevelWindow(window_names::kControl);
  const auto* check = control ? ControlOfWindow<QCheckBox>(*control, box) : nullptr;
  return check ? check->isChecked() : fallback;
}

std::shared_ptr<AircraftDb> MakeDatabase(const ToolWindowDeps& deps) {
  AircraftDbOptions options;
  const SettingsGlobals* globals = deps.globals;
  options.regNoHyphen = [globals] { return !globals || globals->regnohyphen; };
  options.saveSql = [] { return ControlWindowSwitch(control_window_control::cbsavesql, true); };
  options.saveTextLog = [] {
    return ControlWindowSwitch(control_window_control::cbsavetextlog, true);
  };
  // The database log writes nothing, but a file set aside for the rest of
  // the run, locked or read-only is worth a line on standard error and in
  // the error log.
  FaultLog* faults = &deps.traffic->faults();
  options.notice = [faults](const std::string& message) { faults->report("aircraft database", message); };
  return std::make_shared<AircraftDb>(deps.ctx->flags.sqlactive, *deps.clock, std::move(options));
}

void AnswerShellCalls(ShellToolHooks& calls, const std::shared_ptr<AircraftDb>& db) {
  calls.openAircraftDatabaseCall = [db](const std::filesystem::path& file) {
    return db->OpenAircraftDatabase(file);
  };
  calls.closeAircraftDatabaseCall = [db] { db->CloseAircraftDatabase(); };
  calls.logSessionEventCall = [db](const std::string& title, const std::string& message) {
    db->LogSessionEvent(db->SqlTimestamp(), title, message);
  };
  calls.closeSessionRecordCall = [db] { db->CloseSessionRecord(db->SqlTimestamp(), 0); };
  calls.storeLocationRecordOfCall = [db](const std::string& config, const std::string& lat,
                                         const std::string& lon) {
    return db->StoreLocationRecord(config, lat, lon);
  };
  // The start-up's record takes the Configuration window's position.
  calls.storeLocationRecordCall = [] {
    if (auto* config = FindTopLevelWindow<TForm11>(window_names::kConfig))
      config->StoreLocationRecord();
  };
}

}  // namespace

void RegisterAircraftDetails(ToolWindowFactory& factory, const ToolWindowDeps& deps,
                             std::shared_ptr<FlightInfoRelay> flightInfo) {
  std::shared_ptr<AircraftDb> db = MakeDatabase(deps);
  TrafficHooks hooks = deps.traffic->core().hooks();
  hooks.database = db.get();
  deps.traffic->core().SetHooks(hooks);
  AnswerShellCalls(*deps.shellCalls, db);

  factory.add("TForm4", [deps, db, flightInfo](const QString&, const QString&) {
    DetailsWindowEnv env;
    env.ctx = deps.ctx;
    env.table = &deps.traffic->core().table;
    env.database = db.get();
    const SettingsGlobals* globals = deps.globals;
    if (globals) env.imageSearchTemplate = [globals] { return globals->imagesearch; };
    env.http = std::make_shared<CurlHttpClient>();
    env.openUrl = deps.openUrl;
    env.endpoints = ConfiguredDetailsEndpoints();
    auto window = std::make_unique<TForm4>(std::move(env));
    flightInfo->setTarget(window.get());
    QObject::connect(window.get(), &QObject::destroyed, [flightInfo] { flightInfo->setTarget(nullptr); });
    deps.shellCalls->hideDetailsPicturePanelCall = [w = QPointer<TForm4>(window.get())] {
      if (w) w->HidePicturePanel();
    };
    return std::unique_ptr<QWidget>(std::move(window));
  });
}

}  // namespace torvask
