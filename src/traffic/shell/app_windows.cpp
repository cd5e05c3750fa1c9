/*
 * Builds the shell's windows in a fixed order and owns them in one list. Create() makes the main
 * window first, then the splash, the radar windows and the tool windows, and collects in a
 * ShellWindows the pointers that the main window needs. add() takes over each window and records
 * it, while the callbacks given to later windows hold plain pointers to earlier ones. The order of
 * creation therefore matters, and destruction runs the other way.
 */
#include "traffic/shell/app_windows.h"

#include "traffic/settings/control_names.h"
#include "traffic/shell/peers_window.h"
#include "traffic/shell/config_window.h"
#include "traffic/shell/mini_window.h"
#include "traffic/shell/placeholder_windows.h"
#include "traffic/shell/systray.h"

namespace torvask {

using namespace window_names;

TorvaskApp::TorvaskApp(ShellEnv& env) : env_(env) {}

TorvaskApp::~TorvaskApp() {
  // Later windows may refer to earlier ones: destroy in reverse order.
  while (!owned_.empty()) owned_.pop_back();
}

// The name and title are copied here, so the window must have its object name by now, and a title
// set later does not reach the record. The tag stays 0 until recordTags(). The returned pointer
// does not own the window.
template <class W>
W* TorvaskApp::add(std::unique_ptr<W> window, const QString& className) {
  W* w = window.get();
  created_.push_back({className, w->objectName(), w->windowTitle(), 0});
  owned_.push_back(std::move(window));
  return w;
}

QWidget* TorvaskApp::toolWindow(const QString& className, const QString& objectName,
                                const QString& caption) {
  return add(env_.toolWindows.make(className, objectName, caption), className);
}

// Without a factory in the environment a placeholder takes the window's place, recorded under the
// same class name.
RadarWindow* TorvaskApp::radarWindow(const QString& objectName, const QString& caption) {
  std::unique_ptr<RadarWindow> window =
      env_.makeRadarWindow ? env_.makeRadarWindow(objectName, caption)
                           : std::make_unique<PlaceholderRadarWindow>(objectName, caption);
  return add(std::move(window), "TGLForm");
}

// Searches in order of creation, so the first window wins if two share a name; null when none has
// it.
QWidget* TorvaskApp::find(const QString& objectName) const {
  for (const auto& w : owned_)
    if (w->objectName() == objectName) return w.get();
  return nullptr;
}

// Runs after Create() has set the radar tags, which happens only once add() has made the records.
// For other windows the cast gives null and their tag stays 0.
void TorvaskApp::recordTags() {
  for (CreatedWindow& c : created_)
    if (auto* radar = dynamic_cast<RadarWindow*>(find(c.objectName))) c.tag = radar->Tag;
}

// Needs form1_ and both radar pointers in w, because the callbacks below keep them. They capture
// local copies of the pointers, not the ShellWindows, which is local to Create().
TForm11* TorvaskApp::createConfigWindow(const ShellWindows& w) {
  ConfigWindowEnv config;
  config.appdir = env_.ctx->appdir;
  config.clock = env_.clock;
  config.dialogs = env_.dialogs;
  TForm1* form1 = form1_;
  config.hooks.forwardKey = [form1](QKeyEvent* event) { form1->FormKeyDown(event); };
  config.hooks.dataInterfaceDown = [form1] { return form1->budct->pushedDown(); };
  // The parts are looked up through this pointer at each call, so a part wired in later is still
  // found.
  ShellHooks* hooks = &env_.hooks;
  config.hooks.getWeatherText = [hooks](const std::string& kind, const std::string& station) {
    return hooks->Tools().weatherText(kind, station);
  };
  // Held by reference, so the callback reads the flag as it is when called, not as it was at
  // creation.
  const AppFlags& flags = env_.ctx->flags;
  config.hooks.sqlActive = [&flags] { return flags.sqlactive; };
  config.hooks.storeLocationRecord = [hooks](const std::string& name, const std::string& lat,
                                             const std::string& lon) {
    return hooks->Tools().storeLocationRecordOf(name, lat, lon);
  };
  // The window is gone: the tool-bar button that shows it comes up with it.
  config.hooks.releaseConfigButtons = [form1] { form1->spbdctconfig->setPushedDown(false); };
  config.hooks.notifySbsPosition = [hooks](int n) { hooks->Tools().notifySbsPosition(n); };
  config.hooks.applySbsPosition = [hooks](const ReceiverPositionTexts& texts) {
    return hooks->Tools().applySbsPosition(texts);
  };
  RadarWindow* radar1 = w.radar1;
  RadarWindow* radar2 = w.radar2;
  config.hooks.radarView = [radar1, radar2](int tag) {
    // A tag other than 1 selects the second radar window.
    return (tag == 1 ? radar1 : radar2)->shownView();
  };
  configWindow_ = add(std::make_unique<TForm11>(std::move(config)), "TForm11");
  configWindow_->FormCreate();
  return configWindow_;
}

QWidget* TorvaskApp::createMiniView(const ShellWindows& w) {
  MiniViewEnv mini;
  mini.flags = &env_.ctx->flags;
  mini.http = env_.relayHttp;
  mini.udpPort = env_.relayPort;
  RadarWindow* radar1 = w.radar1;
  RadarWindow* radar2 = w.radar2;
  // Radar window 1 wins when both are visible; with neither visible there is no view to show.
  mini.radarView = [radar1, radar2]() -> std::optional<RadarView> {
    if (radar1->isVisible()) return radar1->shownView();
    if (radar2->isVisible()) return radar2->shownView();
    return std::nullopt;
  };
  return add(std::make_unique<Tfomini>(std::move(mini)), "Tfomini");
}

// Returns false when the main window's FormCreate() fails. Only the main window exists then, so
// the caller must not count on the others.
bool TorvaskApp::Create() {
  AppContext& ctx = *env_.ctx;
  // The display name would be appended to every window title; the name is not.
  QApplication::setApplicationName(shell_text::kApplicationTitle);
  // Filled before the first window is made, so that code run during creation finds the texts in
  // the context.
  FillVersionTexts(ctx);
  ShellWindows w;

  form1_ = add(std::make_unique<TForm1>(env_), "TForm1");
  // The message loop ends when the main window has closed.
  QObject::connect(form1_, &TForm1::closed, qApp, &QCoreApplication::quit);
  if (!form1_->FormCreate()) return false;
  w.systray = add(std::make_unique<TSystrayStuff>(), "TSystrayStuff");
  QObject::connect(w.systray, &TSystrayStuff::restoreRequested, form1_, &TForm1::RestoreFromTray);
  toolWindow("Tfoterm", kTerminal, "Terminal");
  // The main window is not shown by the application; it shows itself.
  w.splash = toolWindow("TForm2", kSplash, QString());
  w.splash->show();
  // Lets the splash paint before the long row of constructions; the later calls between windows
  // keep it alive. Pending events are handled here too, so a handler may run while later windows
  // do not exist yet.
  QCoreApplication::processEvents();
  w.radar1 = radarWindow(kRadar1, "Skarnel Tavrix Edition [1]");
  w.radar1->Tag = 1;
  w.radar2 = radarWindow(kRadar2, "Skarnel Tavrix Edition [2]");
  w.radar2->Tag = 2;
  QCoreApplication::processEvents();
  toolWindow("Tbssocket", kSocket, QString());
  // Must follow both radar windows, whose pointers its view callback keeps.
  w.mini = createMiniView(w);
  toolWindow("Tfometar", kMetar, "WX");
  toolWindow("Twxlist", kWxList, "WX reports");
  w.console = toolWindow("Tfoconsole", kConsole, "ATC console");
  toolWindow("Ttcpclient", kTcpClient, QString());
  w.squawk = toolWindow("Tfossr", kSquawk, QString());
  toolWindow("TForm7", kHelp, "Skarnel Help");
  w.alerts = toolWindow("TForm8", kAlerts, "Alert manager");
  toolWindow("TForm9", kChat, QString())->hide();
  toolWindow("TForm12", kSearchEditor, "Search string editor");
  toolWindow("TForm4", kDetails, "Skarnel Aircraft Details");
  w.peers = add(std::make_unique<TForm3>(), "TForm3");
  // Two windows of one class, told apart only by their object names.
  toolWindow("TForm6", kStack1, "Stack list");
  toolWindow("TForm6", kStack2, "Stack list");
  QCoreApplication::processEvents();
  w.database = toolWindow("Tfodb", kControl, "BST and TCP and Radar control");
  QCoreApplication::processEvents();
  w.nonpos = toolWindow("TForm10", kNonpos, "No position data flights");
  w.mosaic = toolWindow("Tfosat", kMosaic, "Mosaic image manager");
  toolWindow("Tfocal", kCalibration, "Calibration window");
  w.labeleditor = toolWindow("Tlabeleditor", kLabelEditor, QString());
  w.wxform = toolWindow("Twxform", kWxForm, "Skarnel Weather Display Manager");
  toolWindow("Tfopcrmon", kPcrMonitor, "PCR-1000");
  toolWindow("Tfopassword", kPassword, "Enter password");
  toolWindow("Tfosearch", kSearch, "Search");
  w.script = toolWindow("Tfoscript", kScript, "Skarnel Veldmar Script");
  toolWindow("TfoWinds", kWinds, "Weather charts");
  w.config = createConfigWindow(w);
  // Comes after the last pointer is stored in w and before show(), so the main window has its full
  // set when it appears.
  form1_->setWindows(w);
  form1_->show();
  recordTags();

  // Runs while the TForm5 window does not exist yet, but with the others made and their tags
  // recorded.
  if (env_.windowsCreated) env_.windowsCreated();
  TForm1* form1 = form1_;
  // Made last, so it is destroyed first, while the main window that its callback points to still
  // exists.
  auto* form5 = add(std::make_unique<TForm5>([form1] { form1->buReceiveClick(); }), "TForm5");
  form5->FormCreate();
  return true;
}

}  // namespace torvask
