/*
 * Assembles the program as one object. The constructor makes the parts one after another, handing
 * each a struct of borrowed pointers; parts that need something made later get a lambda that looks
 * it up when called. Once the windows exist, the windowsCreated hook joins the links that need
 * them and refuses to go on if one is missing. From then on the frames pull their switches
 * straight from the controls through ReadOtherWindows().
 */
#include "display/torvask_program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/radar_controls.h"
#include "display/stack_list_buttons.h"
#include "display/tool_window_links.h"
#include "radar/windows/label_editor.h"
#include "tools/windows/alert_manager.h"
#include "tools/windows/nopos_window.h"
#include "tools/windows/search_editor.h"
#include "tools/windows/tool_windows.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/config_window.h"
#include "ui/controls.h"
#include "ui/qt_text.h"
#include "ui/window_place.h"

namespace torvask {

namespace {

// The search string editor, modal, with the line's colour and text; on OK
// they take the editor's.
bool EditUserColourLine(ColorValue& colour, std::string& text) {
  // A window with this name but another class casts to null, so it counts as no editor.
  TForm12* editor = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(window_names::kSearchEditor))
      editor = qobject_cast<TForm12*>(w);
  if (!editor) return false;
  editor->setColor(colour);
  editor->Edit1->setText(ToQString(text));
  // exec() runs its own event loop, so timers go on firing while the editor is open, and both
  // references must stay valid until it returns. Cancelling leaves them untouched.
  if (editor->exec() != QDialog::Accepted) return false;
  colour = editor->color();
  text = FromQString(editor->Edit1->text());
  return true;
}

using namespace window_names;

// The PCR-1000 monitor's UDP receiver is never switched on, so the shut-down
// finds nothing to switch off.
void PcrMonitorNeverListens() {}

bool MarkLabel() { return ButtonChecked(kControl, control_window_control::cbmarklabel); }

// The radar sites of the control window: whether to draw them, each site's
// switch and the lines of its list.
void ReadRadarSites(const QWidget& control, radar_frame::FrameGlobals& g) {
  using namespace control_window_control;
  g.ssrDraw = RequireControl<const QCheckBox>(&control, cbssrdraw).isChecked();
  // One index picks a site's switch, list and lines, so the name tables need an entry for each
  // element of ssrSite.
  for (std::size_t site = 0; site < g.ssrSite.size(); ++site) {
    g.ssrSite[site] = RequireControl<const QCheckBox>(&control, cbpr[site]).isChecked();
    // Emptied first because the rows are appended: a list of 3 rows read twice into the same
    // globals would otherwise give 6 lines.
    g.ssrLines[site].clear();
    const auto& list = RequireControl<const QListWidget>(&control, lbssr[site]);
    for (int row = 0; row < list.count(); ++row)
      g.ssrLines[site].push_back(FromQString(list.item(row)->text()));
  }
}

}  // namespace

// Members are initialised in the order the class declares them, so deps_ is filled before faults_
// and traffic_ read it. The parameter is moved from at once; everything after uses deps_. The
// clock is dereferenced here and must not be null.
TorvaskProgram::TorvaskProgram(TorvaskProgramDeps deps)
    : deps_(std::move(deps)),
      faults_(deps_.programFolder / "skarnel-logs" / "skarnel-error.log", std::cerr, *deps_.clock),
      traffic_(*deps_.clock, deps_.programFolder, std::move(deps_.http), faults_) {
  PlaceShownWindows(&windowPlacement_);
  SettingsShellDeps settings;
  settings.ctx = &ctx_;
  settings.dialogs = deps_.dialogs;
  settings.registry = deps_.registry;
  settings.clock = deps_.clock;
  settings.colourTables = &colourTables_;
  // An empty path is not passed on, which leaves the default of SettingsShellDeps in place.
  if (!deps_.keyFile.empty()) settings.keyFile = deps_.keyFile;
  settings_ = std::make_unique<SettingsShell>(settings);

  env_.ctx = &ctx_;
  env_.dialogs = deps_.dialogs;
  env_.registry = deps_.registry;
  env_.clock = deps_.clock;
  env_.instanceFolder = deps_.instanceFolder;
  env_.faults = &faults_;
  // The client was moved into traffic_, so deps_.http is empty by now and the relay borrows it
  // from there.
  env_.relayHttp = &traffic_.http();
  env_.relayPort = deps_.relayPort;
  env_.hooks.traffic = &traffic_;
  env_.hooks.settings = settings_.get();
  env_.hooks.timeCheck = deps_.timeCheck;

  ProgramWeatherDeps weather;
  weather.globals = &settings_->globals();
  weather.flags = &ctx_.flags;
  // app_ and radar_ are made further down, so both lambdas read the pointers at call time and give
  // null until then.
  weather.app = [this] { return app_.get(); };
  weather.radarWindow = [this](int tag) { return radar_ ? radar_->window(tag) : nullptr; };
  weather.library = deps_.weatherLibrary.value_or(ProgramWeatherLibrary(deps_.programFolder));
  weather_ = std::make_unique<ProgramWeather>(std::move(weather));

  RadarAssemblyDeps radar;
  radar.ctx = &ctx_;
  radar.traffic = &traffic_;
  radar.colours = &colourTables_;
  radar.globals = &settings_->globals();
  radar.clock = deps_.clock;
  radar.dialogs = deps_.dialogs;
  radar.faults = &faults_;
  radar.programFolder = deps_.programFolder;
  radar.splashStatus = [this](const std::string& text) {
    if (app_ && app_->form1()) app_->form1()->setSplashStatus(text);
  };
  radar.otherWindows = [this](radar_frame::FrameGlobals& g) { ReadOtherWindows(g); };
  // Weather and radar need each other: weather_ exists already and finds radar_ through its
  // lambda, while radar_ calls back through these two.
  radar.armWeatherRefresh = [this] { weather_->armTimer(); };
  radar.runWeatherRefresh = [this] { weather_->run(); };
  radar.mainWindow = [this] { return app_ ? app_->form1() : nullptr; };
  radar.applyListColours = [this] { toolHooks_.applyListColours(); };
  radar.editUserLine = EditUserColourLine;
  radar_ = std::make_unique<RadarAssembly>(std::move(radar));
  // Set only now because the callback uses radar_, which did not exist when settings_ was made.
  settings_->setAfterLoad([this] {
    radar_->takeRingCentres();
    // [main] deletedtimeout has no control: the table keeps the loaded value
    // and nothing else writes it.
    traffic_.core().table.timeouts.deletedtimeout = settings_->globals().deletedtimeout;
  });
  env_.makeRadarWindow = [this](const QString& name, const QString& caption) {
    return radar_->makeWindow(name, caption);
  };
  env_.hooks.radar = radar_.get();
  env_.hooks.tools = &toolHooks_;
  radarActions_ = std::make_unique<AssemblyRadarActions>(*radar_);
  ToolWindowDeps tools;
  tools.ctx = &ctx_;
  tools.clock = deps_.clock;
  tools.dialogs = deps_.dialogs;
  tools.openUrl = deps_.openUrl;
  tools.traffic = &traffic_;
  tools.shellCalls = &toolHooks_;
  tools.colours = &colourTables_;
  tools.globals = &settings_->globals();
  tools.mainWindow = [this] { return app_ ? app_->form1() : nullptr; };
  tools.radar = radarActions_.get();
  tools.consoleLists = &consoleLists_;
  RegisterToolWindows(env_.toolWindows, tools);
  weather_->wire(toolHooks_);
  // A function that does nothing still counts as a link made, which RequireLinks() demands of the
  // tool hooks.
  toolHooks_.switchOffPcrMonitorCall = PcrMonitorNeverListens;
  RegisterRadarToolWindows();
  traffic_.setRadarWindows(*radar_);
  flightLists_ = std::make_unique<DisplayFlightLists>(*radar_, colourTables_,
                                                      traffic_.core().noposLog, consoleLists_);
  // Taken as a copy, changed in one field and set back, so the other hooks keep their values.
  TrafficHooks hooks = traffic_.core().hooks();
  hooks.lists = flightLists_.get();
  traffic_.core().SetHooks(hooks);
  // The order matters: RequireLinks() checks, among others, the list window that LinkWindows()
  // sets.
  env_.windowsCreated = [this] {
    LinkWindows();
    RequireLinks();
  };
  // Made last, when env_ holds its hooks, window factories and registered tool windows.
  app_ = std::make_unique<TorvaskApp>(env_);
}

bool TorvaskProgram::Create() { return app_->Create(); }

void TorvaskProgram::LinkWindows() {
  // A window of another class casts to null here; RequireLinks() then reports the list window as
  // missing.
  flightLists_->setListWindow(qobject_cast<TForm10*>(app_->find(window_names::kNonpos)));
  WireStackListButtons(*radar_, *app_);
  TForm11& config = *app_->configWindow();
  // The wind and temperature labels follow the label editor's switches.
  ReadFeedSettingsFrom(traffic_, config, [](ParseOptions& parse) {
    parse.showWinds = ButtonChecked(kLabelEditor, label_editor_control::cbshowwinds);
    parse.showTemp = ButtonChecked(kLabelEditor, label_editor_control::cbshowtemp);
  });
  // The saver keeps a reference to the configuration window, so it may run only while app_ lives.
  settings_->setSbsConfigSaver(
      [&config](const std::filesystem::path& file) { config.SaveSbsConfig(file); });
}

void TorvaskProgram::RequireLinks() const {
  // Names are gathered from all the parts before anything is thrown, so one message shows them
  // together. The configuration window is dereferenced on the way and must exist.
  std::vector<std::string> missing = env_.hooks.unsetParts();
  for (const std::vector<std::string>& more :
       {toolHooks_.unsetCalls(), traffic_.missingLinks(), settings_->unsetLinks(),
        radar_->unsetLinks(), app_->configWindow()->unsetLinks(), UnsetToolWindowLinks(*app_),
        consoleLists_.unset()})
    missing.insert(missing.end(), more.begin(), more.end());
  if (!flightLists_->hasListWindow()) missing.emplace_back("DisplayFlightLists::setListWindow");
  for (const std::string& control : UnreadableControls()) missing.push_back(control);
  if (missing.empty()) return;
  std::string names;
  // The separator is left out while the text is empty: "A" and "B" become "A, B".
  for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
  throw std::logic_error("torvask is not wired up, missing: " + names);
}

std::vector<std::string> TorvaskProgram::UnreadableControls() const {
  // A trial run whose results are thrown away: a missing control shows at start-up instead of in a
  // frame. The first exception ends it, so at most one name comes back even if several controls
  // are missing.
  try {
    radar_frame::FrameGlobals globals;
    ReadOtherWindows(globals);
    for (int tag : {1, 2})
      if (const TGLForm* form = radar_->window(tag)) ReadRadarControls(*form);
    FlightListInputs lists;
    flightLists_->ReadInputs(lists);
  } catch (const std::logic_error& e) {
    return {e.what()};
  }
  return {};
}

void TorvaskProgram::ReadOtherWindows(radar_frame::FrameGlobals& g) const {
  using radar_frame::FrameGlobals;
  // Without a configuration window these fields keep what g already held.
  if (const TForm11* config = app_ ? app_->configWindow() : nullptr) {
    g.serverEnabled = {config->cbsrv->isChecked(), config->cbsrv1->isChecked(),
                       config->cbsrv2->isChecked()};
    g.planeplotter = config->cbplaneplotter->isChecked();
  }
  g.showWinds = ButtonChecked(kLabelEditor, label_editor_control::cbshowwinds);
  g.showTemp = ButtonChecked(kLabelEditor, label_editor_control::cbshowtemp);
  // A pointer, not a copy: the frame sees the layout as the editor has left it, and g must not
  // outlive this object.
  g.labelLayout = &labelLayout_;
  g.markLabel = MarkLabel();
  ReadRadarSites(RequireTopLevelWindow(kControl), g);
  for (int tag : {1, 2}) {
    using namespace list_control;
    // Both stack windows use the same control names, so the window name tells them apart; tag 1
    // fills element 0 and tag 2 element 1.
    const char* window = tag == 1 ? kStack1 : kStack2;
    FrameGlobals::StackWindow& s = g.stackWindows[std::size_t(tag - 1)];
    s.sortid = ButtonChecked(window, spbsortid);
    s.sortalt = ButtonChecked(window, spbsortalt);
    s.sortreg = ButtonChecked(window, spbsortreg);
    s.uconly = ButtonChecked(window, cbuconly);
  }
}

void TorvaskProgram::RegisterRadarToolWindows() {
  LabelEditorEnv editor;
  editor.programFolder = deps_.programFolder;
  // The same object that ReadOtherWindows() hands to the frames, so edits need no copying back.
  editor.layout = &labelLayout_;
  editor.dialogs = deps_.dialogs;
  editor.markLabel = MarkLabel;
  editor.forwardKey = [this](QKeyEvent* event) {
    if (app_ && app_->form1()) app_->form1()->FormKeyDown(event);
  };
  // The templates go to the alert manager, which keeps them.
  editor.loadKmlTemplates = [this](const std::filesystem::path& aircraft,
                                   const std::filesystem::path&) {
    // Only the folder is passed on: "kml/plane.kml" gives "kml". The second path is ignored, and
    // without an alert manager nothing is loaded.
    if (auto* alerts = app_ ? qobject_cast<TForm8*>(app_->find(kAlerts)) : nullptr)
      alerts->ReloadKmlTemplates(aircraft.parent_path());
  };
  // The main window and each radar window have their own button for the editor, so closing it must
  // release them all; a radar window that does not exist is skipped.
  editor.closed = [this] {
    if (app_ && app_->form1()) app_->form1()->spbLabelEditor->setPushedDown(false);
    for (int tag : {1, 2})
      if (TGLForm* form = radar_->window(tag))
        RequireControl<QAbstractButton>(form, radar_control::spbLabelEditor).setChecked(false);
  };
  RegisterLabelEditor(env_.toolWindows, toolHooks_, std::move(editor));
}

}  // namespace torvask
