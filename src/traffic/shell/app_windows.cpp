#include "traffic/shell/app_windows.h"

#include "traffic/shell/peers_window.h"
#include "traffic/shell/config_window.h"
#include "traffic/shell/placeholder_windows.h"
#include "traffic/shell/systray.h"

namespace torvask {

TorvaskApp::TorvaskApp(ShellEnv& env) : env_(env) {}

TorvaskApp::~TorvaskApp() {
  // Later windows may refer to earlier ones: destroy in reverse order.
  while (!owned_.empty()) owned_.pop_back();
}

template <class W>
W* TorvaskApp::add(std::unique_ptr<W> window, const QString& className) {
  W* w = window.get();
  created_.push_back({className, w->objectName(), w->windowTitle(), 0});
  owned_.push_back(std::move(window));
  return w;
}

QWidget* TorvaskApp::placeholder(const QString& className, const QString& objectName,
                                 const QString& caption) {
  return add(std::make_unique<PlaceholderWindow>(className, objectName, caption), className);
}

RadarWindow* TorvaskApp::radarWindow(const QString& objectName, const QString& caption) {
  std::unique_ptr<RadarWindow> window =
      env_.makeRadarWindow ? env_.makeRadarWindow(objectName, caption)
                           : std::make_unique<PlaceholderRadarWindow>(objectName, caption);
  return add(std::move(window), "TGLForm");
}

QWidget* TorvaskApp::find(const QString& objectName) const {
  for (const auto& w : owned_)
    if (w->objectName() == objectName) return w.get();
  return nullptr;
}

void TorvaskApp::recordTags() {
  for (CreatedWindow& c : created_)
    if (auto* radar = dynamic_cast<RadarWindow*>(find(c.objectName))) c.tag = radar->Tag;
}

TForm11* TorvaskApp::createConfigWindow() {
  ConfigWindowEnv config;
  config.appdir = env_.ctx->appdir;
  config.clock = env_.clock;
  config.dialogs = env_.dialogs;
  TForm1* form1 = form1_;
  config.hooks.forwardKey = [form1](QKeyEvent* event) { form1->FormKeyDown(event); };
  config.hooks.dataInterfaceDown = [form1] { return form1->spbdctconfig->pushedDown(); };
  configWindow_ = add(std::make_unique<TForm11>(std::move(config)), "TForm11");
  configWindow_->FormCreate();
  return configWindow_;
}

bool TorvaskApp::Create() {
  AppContext& ctx = *env_.ctx;
  // The display name would be appended to every window title; the name is not.
  QApplication::setApplicationName(shell_text::kApplicationTitle);
  FillVersionTexts(ctx);
  ShellWindows w;

  form1_ = add(std::make_unique<TForm1>(env_), "TForm1");
  // The message loop ends when the main window has closed.
  QObject::connect(form1_, &TForm1::closed, qApp, &QCoreApplication::quit);
  if (!form1_->FormCreate()) return false;
  w.systray = add(std::make_unique<TSystrayStuff>(), "TSystrayStuff");
  QObject::connect(w.systray, &TSystrayStuff::restoreRequested, form1_, &TForm1::RestoreFromTray);
  placeholder("Tfoterm", "foterm", "Terminal");
  // The main window is not shown by the application; it shows itself.
  w.splash = add(std::make_unique<TForm2>(ctx.flags, QString::fromStdString(ctx.versiontext)),
                 "TForm2");
  w.splash->show();
  QCoreApplication::processEvents();
  w.radar1 = radarWindow("GLForm", "Skarnel Tavrix Edition [1]");
  w.radar1->Tag = 1;
  w.radar2 = radarWindow("GLForm2", "Skarnel Tavrix Edition [2]");
  w.radar2->Tag = 2;
  QCoreApplication::processEvents();
  placeholder("Tbssocket", "bssocket", QString());
  w.mini = placeholder("Tfomini", "fomini", "MiniView");
  placeholder("Tfometar", "fometar", QString());
  placeholder("Twxlist", "wxlist", QString());
  w.console = placeholder("Tfoconsole", "foconsole", "ATC console");
  placeholder("Ttcpclient", "tcpclient", QString());
  w.squawk = placeholder("Tfossr", "fossr", QString());
  placeholder("TForm7", "Form7", "Skarnel Help");
  w.alerts = placeholder("TForm8", "Form8", "Alert manager");
  placeholder("TForm9", "Form9", QString())->hide();
  placeholder("TForm12", "Form12", "Search string editor");
  placeholder("TForm4", "Form4", "Skarnel Aircraft Details");
  w.peers = add(std::make_unique<TForm3>(), "TForm3");
  placeholder("TForm6", "Form6", "Stack list");
  placeholder("TForm6", "Form61", "Stack list");
  QCoreApplication::processEvents();
  w.database = placeholder("Tfodb", "fodb", "BST and TCP and Radar control");
  QCoreApplication::processEvents();
  w.nonpos = placeholder("TForm10", "Form10", "No position data flights");
  w.mosaic = placeholder("Tfosat", "fosat", "Mosaic image manager");
  placeholder("Tfocal", "focal", "Calibration window");
  w.labeleditor = placeholder("Tlabeleditor", "labeleditor", QString());
  placeholder("Twxform", "wxform", "Skarnel Weather Display Manager");
  placeholder("Tfopcrmon", "fopcrmon", "PCR-1000");
  placeholder("Tfopassword", "fopassword", "Enter password");
  placeholder("Tfosearch", "fosearch", "Search");
  w.script = placeholder("Tfoscript", "foscript", "Skarnel Veldmar Script");
  placeholder("TfoWinds", "foWinds", QString());
  w.config = createConfigWindow();
  form1_->setWindows(w);
  form1_->show();
  recordTags();

  TForm1* form1 = form1_;
  auto* form5 = add(std::make_unique<TForm5>([form1] { form1->buReceiveClick(); }), "TForm5");
  form5->FormCreate();
  return true;
}

}  // namespace torvask
