// The program shell with real windows: creation order, the single-instance
// rule, folders, the quit question, the quit button and the tray.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QToolTip>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "support/active_window.h"
#include "fixtures/temp_folder.h"
#include "platform/dialogs.h"
#include "platform/fault_log.h"
#include "platform/ini_file.h"
#include "platform/registry_store.h"
#include "platform/single_instance.h"
#include "traffic/shell/app_windows.h"
#include "traffic/shell/config_window.h"
#include "traffic/shell/peers_window.h"
#include "traffic/shell/placeholder_windows.h"
#include "traffic/core/nopos_log.h"
#include "traffic/shell/systray.h"
#include "traffic/shell/config_window.h"
#include "traffic/shell/tool_hooks.h"
#include "ui/check_list_box.h"
#include "ui/speed_button.h"

using namespace torvask;

namespace fs = std::filesystem;
using ::testing::Contains;

namespace {

// Takes the place of the feed's work. A tick is counted before it can throw, so failed ticks count
// too, and the no-position log is a real one whose state the tests read.
class CountingTraffic : public ShellTraffic {
 public:
  void feedTick() override {
    ++ticks;
    if (fail) throw std::runtime_error("tick failed");
  }
  NoPositionLog* noPositionLog() override { return &log; }
  int ticks = 0;
  bool fail = false;
  NoPositionLog log;
};

// Prepares a complete shell environment in a temporary folder but creates no windows. Each test
// calls app->Create() itself, so that it can first place files, swap hooks or take the instance
// lock. The app sees changes made to env after its construction, which the factory and tool tests
// depend on.
class ShellGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("shell");
    registry = std::make_unique<RegistryStore>(dir / "registry");
    fs::create_directories(dir / "run");
    // Makes the temporary folder the program folder. The variable belongs to the whole process, so
    // TearDown removes it again.
    setenv("TORVASK_HOME", dir.c_str(), 1);
    ctx.onStep = [this](const std::string& s) {
      steps.push_back(s);
      // Notes how many windows exist when this start-up step is reported, which later shows that
      // the start-up ran after the last one was made. The check of app covers steps reported
      // before it is assigned.
      if (s == "failure filter" && app) windowsAtStartup = app->created().size();
    };
    env.ctx = &ctx;
    env.dialogs = &dialogs;
    env.registry = registry.get();
    env.clock = &clock;
    env.instanceFolder = dir / "run";
    env.hooks.traffic = &traffic;
    app = std::make_unique<TorvaskApp>(env);
  }
  void TearDown() override {
    // The windows go while everything env points to still exists, and before their folder is
    // deleted.
    app.reset();
    unsetenv("TORVASK_HOME");
    fs::remove_all(dir);
  }
  TForm1& main() { return *app->form1(); }
  // Tells three cases apart: the shell wrote true, wrote false, or left no readable value, which
  // is nullopt.
  std::optional<bool> Active() const {
    auto key = registry->openKey(shell_text::kRegistryKey, false);
    return key ? key->readBool("Active") : std::nullopt;
  }

  fs::path dir;
  AppContext ctx;
  ShellEnv env;
  ScriptedDialogs dialogs;
  std::unique_ptr<RegistryStore> registry;
  FakeClock clock{UtcTimePoint(2026, 5, 1, 12, 0)};
  CountingTraffic traffic;
  // Declared after the objects env points to, so it would be destroyed before them. The steps list
  // below, which ctx.onStep fills, would go even earlier, so TearDown resets app explicitly.
  std::unique_ptr<TorvaskApp> app;
  std::vector<std::string> steps;
  std::size_t windowsAtStartup = 0;
};

TEST_F(ShellGuiTest, CreatesTheWindowsInTheirOrder) {
  ASSERT_TRUE(app->Create());
  struct Row {
    const char* className;
    const char* objectName;
    const char* caption;
    int tag;
  };
  // The order is part of the check: the main window comes first and Form5, which triggers the
  // start-up, last. TGLForm and TForm6 each appear twice, so object names and tags tell the
  // instances apart.
  const Row expected[] = {
      {"TForm1", "Form1", "", 0},
      {"TSystrayStuff", "SystrayStuff", "", 0},
      {"Tfoterm", "foterm", "Terminal", 0},
      {"TForm2", "Form2", "", 0},
      {"TGLForm", "GLForm", "Skarnel Tavrix Edition [1]", 1},
      {"TGLForm", "GLForm2", "Skarnel Tavrix Edition [2]", 2},
      {"Tbssocket", "bssocket", "", 0},
      {"Tfomini", "fomini", "MiniView", 0},
      {"Tfometar", "fometar", "WX", 0},
      {"Twxlist", "wxlist", "WX reports", 0},
      {"Tfoconsole", "foconsole", "ATC console", 0},
      {"Ttcpclient", "tcpclient", "", 0},
      {"Tfossr", "fossr", "", 0},
      {"TForm7", "Form7", "Skarnel Help", 0},
      {"TForm8", "Form8", "Alert manager", 0},
      {"TForm9", "Form9", "", 0},
      {"TForm12", "Form12", "Search string editor", 0},
      {"TForm4", "Form4", "Skarnel Aircraft Details", 0},
      {"TForm3", "Form3", "Peers kicklist - Master/slave", 0},
      {"TForm6", "Form6", "Stack list", 0},
      {"TForm6", "Form61", "Stack list", 0},
      {"Tfodb", "fodb", "BST and TCP and Radar control", 0},
      {"TForm10", "Form10", "No position data flights", 0},
      {"Tfosat", "fosat", "Mosaic image manager", 0},
      {"Tfocal", "focal", "Calibration window", 0},
      {"Tlabeleditor", "labeleditor", "", 0},
      {"Twxform", "wxform", "Skarnel Weather Display Manager", 0},
      {"Tfopcrmon", "fopcrmon", "PCR-1000", 0},
      {"Tfopassword", "fopassword", "Enter password", 0},
      {"Tfosearch", "fosearch", "Search", 0},
      {"Tfoscript", "foscript", "Skarnel Veldmar Script", 0},
      {"TfoWinds", "foWinds", "Weather charts", 0},
      {"TForm11", "Form11", "Configuration", 0},
      {"TForm5", "Form5", "", 0},
  };
  const auto& created = app->created();
  // Stops here on a different count, because the loop below indexes both lists with the same
  // number.
  ASSERT_EQ(created.size(), std::size(expected));
  for (std::size_t i = 0; i < created.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(created[i].className.toStdString(), expected[i].className);
    EXPECT_EQ(created[i].objectName.toStdString(), expected[i].objectName);
    // The main window's caption holds the version text and is checked in MainWindowAfterStartup.
    if (i > 0) {
      EXPECT_EQ(created[i].caption.toStdString(), expected[i].caption);
    }
    EXPECT_EQ(created[i].tag, expected[i].tag);
  }
  // The start trigger window is the last one and its creation ran the start-up.
  EXPECT_EQ(windowsAtStartup, created.size());
  EXPECT_THAT(steps, Contains("scripts folder"));
}

// The radar windows come from the factory the program hands in, each tag set
// after its creation; without one the shell makes its own placeholders.
TEST_F(ShellGuiTest, RadarWindowsComeFromTheFactory) {
  std::vector<QString> made;
  env.makeRadarWindow = [&made](const QString& name, const QString& caption) {
    made.push_back(name);
    // The added "(made)" shows up in the window title and so proves that the shell uses the
    // factory's window and not its own.
    return std::make_unique<PlaceholderRadarWindow>(name, caption + " (made)");
  };
  ASSERT_TRUE(app->Create());
  EXPECT_EQ(made, (std::vector<QString>{"GLForm", "GLForm2"}));
  const ShellWindows& w = main().windows();
  ASSERT_TRUE(w.radar1 && w.radar2);
  EXPECT_EQ(w.radar1->Tag, 1);
  EXPECT_EQ(w.radar2->Tag, 2);
  EXPECT_EQ(w.radar2->windowTitle(), "Skarnel Tavrix Edition [2] (made)");
}

TEST(PlaceholderRadarWindowTest, MapFolderListKeepsTheCheckedOnesInOrder) {
  PlaceholderRadarWindow radar("GLForm", "radar");
  radar.setMapFolders({"alpha", "beta", "gamma"});
  // Checked in reverse, 2 before 0, yet the result must follow the list: alpha, then gamma.
  radar.cbfolders->setChecked(2, true);
  radar.cbfolders->setChecked(0, true);
  EXPECT_EQ(radar.checkedMapFolders(), (std::vector<std::string>{"alpha", "gamma"}));
  radar.setMapFolders({"delta"});
  EXPECT_TRUE(radar.checkedMapFolders().empty()) << "a new listing drops the old marks";
}

TEST_F(ShellGuiTest, MainWindowAfterStartup) {
  ASSERT_TRUE(app->Create());
  EXPECT_TRUE(main().isVisible());
  EXPECT_EQ(main().windowTitle().toStdString(), "Skarnel Tavrix Edition V" + ctx.versiontext);
  EXPECT_TRUE(main().windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(main().width(), 262);
  EXPECT_TRUE(main().Timer1->isActive());
  EXPECT_EQ(main().Timer1->interval(), 2000);
  // The weather timer stays idle here; the weather test starts it by hand.
  EXPECT_FALSE(main().Timer2->isActive());
  // The flag must be down once the start-up is through; a shutdown raises it again, as the quit
  // test shows.
  EXPECT_FALSE(ctx.flags.settingsbusy);
  EXPECT_EQ(ctx.appdir, dir);
  EXPECT_EQ(main().spbpeers->toolTip().toStdString(), "Show/hide peer list");
  EXPECT_EQ(main().spbquit->toolTip().toStdString(), "Quit Skarnel");
  // The window handle is there for outside programs.
  IniFile ini(dir / "skarnel.ini");
  // The handle is stored as decimal text under [process], the same entry a second instance must
  // leave alone.
  EXPECT_EQ(ini.readString("process", "window"), std::to_string(main().winId()));
}

// The pointer resting on a tool-bar button shows its hint while another
// window of the program is the active one.
TEST_F(ShellGuiTest, ToolBarHintsShowOnHoverWhateverWindowIsActive) {
  ASSERT_TRUE(app->Create());
  QWidget other;
  other.show();
  ASSERT_TRUE(MakeActiveWindow(&other));
  ASSERT_FALSE(main().isActiveWindow());
  // A hint left from earlier would satisfy the wait below at once.
  QToolTip::hideText();
  QWidget* button = main().spbpeers;
  const QPoint centre = button->mapTo(&main(), button->rect().center());
  // Two positions one pixel apart make the second a real move, even if the pointer already rested
  // on the centre.
  QTest::mouseMove(main().windowHandle(), centre - QPoint(1, 1));
  QTest::mouseMove(main().windowHandle(), centre);
  // Hints appear only after a delay, so the loop keeps running events and gives up after ten
  // seconds.
  QElapsedTimer timer;
  timer.start();
  while (!QToolTip::isVisible() && timer.elapsed() < 10000) QTest::qWait(20);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), "Show/hide peer list");
  QToolTip::hideText();
}

// The weather timer's runs and the Configuration window's Auto QNH go to
// the tools; the weather button shows and hides the weather display manager.
TEST_F(ShellGuiTest, WeatherCallsGoToTheTools) {
  ShellToolHooks tools;
  int runs = 0;
  std::vector<std::string> asked;
  tools.weatherTimerCall = [&runs] { ++runs; };
  tools.weatherTextCall = [&asked](const std::string& kind, const std::string& station) {
    asked.push_back(kind + " " + station);
    return std::string("2024/01/15 13:20 EDDH 151320Z 27010KT Q1008 NOSIG");
  };
  env.hooks.tools = &tools;
  ASSERT_TRUE(app->Create());

  // An interval of 1 ms saves waiting for the normal one. The timer may fire more than once before
  // it is stopped, so the check asks for at least one run.
  main().Timer2->start(1);
  QElapsedTimer waited;
  waited.start();
  while (runs == 0 && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_GE(runs, 1);
  main().Timer2->stop();

  TForm11& config = *app->configWindow();
  config.edicao->setText("eddh");
  // The request goes from the Configuration window through the shell's hooks to weatherTextCall,
  // and Q1008 of the answer comes back into the list.
  config.cbqnh->setChecked(true);
  EXPECT_EQ(asked, std::vector<std::string>{"METAR EDDH"});
  EXPECT_EQ(config.cbhpa->currentText(), "1008");

  QWidget* wxform = app->find("wxform");
  ASSERT_TRUE(wxform);
  main().sbwx->click();
  EXPECT_TRUE(wxform->isVisible());
  main().sbwx->click();
  EXPECT_FALSE(wxform->isVisible());
}

TEST_F(ShellGuiTest, MakesFoldersAndAnEmptyErrorLog) {
  ASSERT_TRUE(app->Create());
  for (const char* folder : {"skarnel-routes", "skarnel-img", "skarnel-logs", "userdata"})
    EXPECT_TRUE(fs::is_directory(dir / folder)) << folder;
  EXPECT_TRUE(fs::exists(dir / "skarnel-logs" / "skarnel-error.log"));
  // The size matters as well as the file: a start without failures must write nothing to it.
  EXPECT_EQ(fs::file_size(dir / "skarnel-logs" / "skarnel-error.log"), 0u);
}

TEST_F(ShellGuiTest, LeavesAnExistingErrorLogAsItIs) {
  fs::create_directories(dir / "skarnel-logs");
  std::ofstream(dir / "skarnel-logs" / "skarnel-error.log") << "earlier failure\r\n";
  ASSERT_TRUE(app->Create());
  std::ifstream in(dir / "skarnel-logs" / "skarnel-error.log");
  std::stringstream text;
  text << in.rdbuf();
  // The start-up must neither empty the log nor add to it, so the text is compared whole.
  EXPECT_EQ(text.str(), "earlier failure\r\n");
}

TEST_F(ShellGuiTest, SecondInstanceEndsWithoutWindowAndWritesNothing) {
  IniFile first(dir / "skarnel.ini");
  first.writeString("process", "window", "4711");
  first.save();
  // Holds the lock under the same name and folder the app will use, as a program already running
  // would.
  SingleInstance running(env.instanceName, env.instanceFolder);
  ASSERT_TRUE(running.acquired());

  EXPECT_FALSE(app->Create());
  // Create() gives up after the main window, before any start-up step is reported, so neither the
  // stored handle nor the log folder is touched.
  EXPECT_EQ(app->created().size(), 1u);
  EXPECT_FALSE(main().isVisible());
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(IniFile(dir / "skarnel.ini").readString("process", "window"), "4711");
  EXPECT_FALSE(fs::exists(dir / "skarnel-logs"));
}

TEST_F(ShellGuiTest, UnwritableProgramFolderIsReportedOnceAtStart) {
  // A folder that is a file cannot take settings, not even for the superuser.
  const fs::path blocked = dir / "blocked";
  std::ofstream(blocked) << "a file";
  // Replaces the folder chosen in SetUp. This works although app already exists, because the
  // folder is read during Create().
  setenv("TORVASK_HOME", blocked.c_str(), 1);
  dialogs.answerMessage(DialogButton::Ok);
  ASSERT_TRUE(app->Create());
  // The start-up writes to this folder in several places, but the user must get a single message
  // with the path and the system's reason.
  ASSERT_EQ(dialogs.calls().size(), 1u);
  const std::string said = dialogs.calls()[0].message.text;
  EXPECT_NE(said.find(blocked.string()), std::string::npos) << said;
  EXPECT_NE(said.find("Not a directory"), std::string::npos) << said;
}

TEST_F(ShellGuiTest, WritableProgramFolderStartsWithoutAWord) {
  ASSERT_TRUE(app->Create());
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ShellGuiTest, NoAtQuitKeepsEverythingRunning) {
  ASSERT_TRUE(app->Create());
  // Started by hand so that there is a running radar timer which a refused quit could wrongly
  // stop.
  main().windows().radar1->Timer1->start();
  int closed = 0;
  QObject::connect(&main(), &TForm1::closed, [&closed] { ++closed; });
  // Queued before the click, since the question is asked and answered inside spbquitClick.
  dialogs.answerMessage(DialogButton::No);
  main().spbquitClick();
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(main().isVisible());
  EXPECT_TRUE(main().Timer1->isActive());
  EXPECT_TRUE(main().windows().radar1->Timer1->isActive());
  EXPECT_FALSE(ctx.flags.quitting);
  EXPECT_FALSE(ctx.flags.quitrequested);
  // The feed goes on re-arming itself.
  main().Timer1Timer();
  EXPECT_TRUE(main().Timer1->isActive());
}

TEST_F(ShellGuiTest, QuitButtonYesShutsDown) {
  ASSERT_TRUE(app->Create());
  main().windows().radar1->show();
  main().windows().radar1->Timer1->start();
  int closed = 0;
  QObject::connect(&main(), &TForm1::closed, [&closed] { ++closed; });
  dialogs.answerMessage(DialogButton::Yes);
  main().spbquitClick();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(main().isVisible());
  EXPECT_FALSE(main().Timer1->isActive());
  EXPECT_FALSE(main().windows().radar1->Timer1->isActive());
  EXPECT_FALSE(main().windows().radar1->isVisible());
  EXPECT_TRUE(ctx.flags.quitting);
  EXPECT_TRUE(ctx.flags.quitrequested);
  EXPECT_TRUE(ctx.flags.settingsbusy);
  // The value must be present and false; a missing entry would give nullopt and fail.
  EXPECT_EQ(Active(), std::optional<bool>(false));
  EXPECT_THAT(steps, Contains("Shutdown completed."));
  // A tick that was already under way does not re-arm the feed.
  main().Timer1Timer();
  EXPECT_FALSE(main().Timer1->isActive());
}

TEST_F(ShellGuiTest, EndingOnASignalShutsDownWithoutTheQuestion) {
  ASSERT_TRUE(app->Create());
  int closed = 0;
  QObject::connect(&main(), &TForm1::closed, [&closed] { ++closed; });
  main().endOnSignal();  // no answer is scripted: a question would fail the test
  // The end requested by the signal goes through the event queue, so pending events have to run
  // before the results are checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_FALSE(main().isVisible());
  EXPECT_FALSE(main().Timer1->isActive());
  EXPECT_EQ(Active(), std::optional<bool>(false));
  EXPECT_THAT(steps, Contains("Shutdown completed."));
  main().endOnSignal();  // a second signal finds nothing more to do
  QCoreApplication::processEvents();
  EXPECT_EQ(closed, 1);
}

TEST_F(ShellGuiTest, SignalDuringTheStartUpWaitsForItsEnd) {
  int closed = 0;
  // Replaces the fixture's handler, so it has to go on filling steps itself, which the checks
  // below need.
  ctx.onStep = [&](const std::string& s) {
    steps.push_back(s);
    if (s == "settings") {
      // The signal comes in the middle of the start-up, and events run right after it. The
      // shutdown must not begin there, while the remaining steps still expect their windows.
      main().endOnSignal();
      QCoreApplication::processEvents();  // as the start-up lets messages run
    }
  };
  ASSERT_TRUE(app->Create());
  QObject::connect(&main(), &TForm1::closed, [&closed] { ++closed; });
  EXPECT_EQ(closed, 0);
  // This later step was still reached, so the waiting signal did not cut the start-up short.
  EXPECT_THAT(steps, Contains("scripts folder"));
  QCoreApplication::processEvents();
  EXPECT_EQ(closed, 1);
  EXPECT_THAT(steps, Contains("Shutdown completed."));
}

// A failing tick is written to the fault log, once while it fails the same
// way, and the feed goes on.
TEST_F(ShellGuiTest, FeedTickFailureDoesNotStopTheFeed) {
  std::ostringstream err;
  FaultLog faults(dir / "faults.log", err, clock);
  env.faults = &faults;
  ASSERT_TRUE(app->Create());
  traffic.fail = true;
  // The handler is called directly, twice, instead of waiting for the timer's two-second interval.
  main().Timer1Timer();
  main().Timer1Timer();
  EXPECT_EQ(traffic.ticks, 2);
  EXPECT_TRUE(main().Timer1->isActive());
  // The exact text holds both rules: two equal failures give one line, and its time comes from the
  // fake clock.
  EXPECT_EQ(err.str(), "2026-05-01 12:00:00 feed tick: tick failed\n");
}

TEST_F(ShellGuiTest, MinimiseGoesToTheTrayAndDoubleClickComesBack) {
  ASSERT_TRUE(app->Create());
  RadarWindow* radar = main().windows().radar1;
  radar->show();
  main().spbMinClick();
  EXPECT_TRUE(main().inTray());
  EXPECT_TRUE(main().windows().systray->iconShown());
  // Whether a tray exists depends on the desktop the test runs on, so each outcome has its own
  // checks.
  if (TSystrayStuff::trayAvailable()) {
    EXPECT_FALSE(main().isVisible());
    EXPECT_FALSE(radar->isVisible());
  } else {
    // No tray to click: the windows are minimised instead of hidden.
    EXPECT_TRUE(main().isMinimized());
    EXPECT_TRUE(radar->isMinimized());
  }
  main().spbMinClick();  // a second minimise changes nothing
  EXPECT_TRUE(main().windows().systray->iconShown());

  // Sends the signal a double click on the tray icon stands for, which also works where there is
  // no tray.
  emit main().windows().systray->restoreRequested();
  EXPECT_FALSE(main().inTray());
  EXPECT_FALSE(main().windows().systray->iconShown());
  EXPECT_TRUE(main().isVisible());
  EXPECT_FALSE(main().isMinimized());
  EXPECT_TRUE(radar->isVisible());
}

TEST_F(ShellGuiTest, ToolButtonsShowAndHideTheirWindows) {
  ASSERT_TRUE(app->Create());
  const ShellWindows& w = main().windows();
  struct Row {
    SpeedButton* button;
    QWidget* window;
  };
  // Ties each button to the one window it controls; a button wired to a neighbour's window fails
  // with its own name in the trace.
  const Row rows[] = {
      {main().spbradar1, w.radar1},     {main().spbradar2, w.radar2},
      {main().spbpeers, w.peers},       {main().spbnonvislist, w.nonpos},
      {main().spbdctconfig, w.config},  {main().spbLabelEditor, w.labeleditor},
      {main().spbdb, w.database},       {main().spbftp, w.alerts},
      {main().sbscript, w.script},      {main().sbsats, w.mosaic},
      {main().sbatc, w.console},        {main().spbmini, w.mini},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button->objectName().toStdString());
    row.button->click();
    EXPECT_TRUE(row.button->isChecked());
    EXPECT_TRUE(row.window->isVisible());
    row.button->click();
    EXPECT_FALSE(row.window->isVisible());
  }
}

TEST_F(ShellGuiTest, ClosingThePeersWindowRaisesItsButton) {
  ASSERT_TRUE(app->Create());
  main().spbpeers->click();
  TForm3* peers = main().windows().peers;
  ASSERT_TRUE(peers->isVisible());
  peers->cbpeers->addItem("b");
  peers->cbpeers->addItem("a");
  // Both entries start unchecked, so that the effect of the kick-all button can be seen.
  for (int i = 0; i < 2; ++i) peers->cbpeers->item(i)->setCheckState(Qt::Unchecked);
  peers->bukickall->click();
  EXPECT_EQ(peers->cbpeers->item(0)->checkState(), Qt::Checked);
  // "b" was added first, so finding "a" at the top shows that the list sorts its entries.
  EXPECT_EQ(peers->cbpeers->item(0)->text().toStdString(), "a");
  peers->bushowall->click();
  EXPECT_EQ(peers->cbpeers->item(1)->checkState(), Qt::Unchecked);
  peers->buclose->click();
  EXPECT_FALSE(peers->isVisible());
  // The window was closed by its own button, so the main window has to be told; otherwise its
  // button would stay down.
  EXPECT_FALSE(main().spbpeers->isChecked());
}

TEST_F(ShellGuiTest, ClosingTheConfigurationWindowRaisesItsButton) {
  ASSERT_TRUE(app->Create());
  auto* config = main().windows().config;
  for (bool saveAndClose : {true, false}) {
    SCOPED_TRACE(saveAndClose ? "Save and close" : "close box");
    main().spbdctconfig->click();
    ASSERT_TRUE(config->isVisible());
    if (saveAndClose) app->configWindow()->Button1->click();
    else config->close();
    EXPECT_FALSE(config->isVisible());
    EXPECT_FALSE(main().spbdctconfig->isChecked());
    // Had the button stayed down, this click would only raise it and the window would remain
    // hidden.
    main().spbdctconfig->click();  // one click shows it again
    EXPECT_TRUE(config->isVisible());
    // Hides the window again, so the next way of closing starts with the button up.
    main().spbdctconfig->click();
  }
}

TEST_F(ShellGuiTest, MinimiseWorksAgainAfterTheDesktopRestoredTheWindows) {
  if (TSystrayStuff::trayAvailable()) GTEST_SKIP() << "a tray is there: the windows are hidden";
  ASSERT_TRUE(app->Create());
  RadarWindow* radar = main().windows().radar1;
  radar->show();
  main().spbMinClick();
  ASSERT_TRUE(main().isMinimized());
  main().setWindowState(Qt::WindowNoState);  // as the window manager brings it back
  // The shell must notice that the window came back and drop its tray state. A minimise while that
  // state is set changes nothing, so the next one would have no effect.
  EXPECT_FALSE(main().inTray());
  EXPECT_FALSE(radar->isMinimized());
  main().spbMinClick();
  EXPECT_TRUE(main().isMinimized());
  EXPECT_TRUE(radar->isMinimized());
  // The main window stays minimised here, so its own state cannot decide whether there is work to
  // do: the radar window still has to go down.
  radar->setWindowState(Qt::WindowNoState);  // only a radar window comes back
  main().spbMinClick();                      // its minimise button
  EXPECT_TRUE(radar->isMinimized());
}

TEST_F(ShellGuiTest, ExpandButtonTogglesItsCaption) {
  ASSERT_TRUE(app->Create());
  main().spbexpand->click();
  // The caption shows the way the next click goes: "<" after expanding and ">" after folding back.
  EXPECT_EQ(main().spbexpand->text().toStdString(), "<");
  main().spbexpand->click();
  EXPECT_EQ(main().spbexpand->text().toStdString(), ">");
}

// The control window's button starts and stops the no-position log through
// the main window's handler, which it calls by name.
TEST_F(ShellGuiTest, BstFileButtonStartsAndStopsTheNoPositionLog) {
  ASSERT_TRUE(app->Create());
  QWidget* control = app->find("fodb");
  auto* button = new SpeedButton(control);
  // The control and the panel get the object names spbbstfile and pnbst; the handler is never
  // given the panel, so it has to find it by itself.
  button->setObjectName("spbbstfile");
  button->setGroupIndex(1);
  // Lets the only button of its group be raised again, which the cancelled dialog and the final
  // stop both need.
  button->setAllowAllUp(true);
  auto* panel = new QWidget(control);
  panel->setObjectName("pnbst");
  main().setProperty("sdbstfile.InitialDir", QString::fromStdString((dir / "bst").string()));
  auto click = [&] {
    // The slot is looked up by its text name at run time. Renaming it or changing its parameter
    // still compiles, but the call then does nothing and the checks below fail.
    QMetaObject::invokeMethod(&main(), "spbbstfileClick", Q_ARG(QObject*, button));
  };

  // Setting the button down does not run the handler. Its state tells the handler what is wanted:
  // down starts the log, up stops it.
  button->setPushedDown(true);
  dialogs.answerSave(std::nullopt);
  click();
  EXPECT_FALSE(button->pushedDown()) << "cancelled";
  EXPECT_FALSE(traffic.log.open());
  ASSERT_EQ(dialogs.calls().size(), 1u);
  const FileDialogRequest& asked = dialogs.calls()[0].file;
  EXPECT_EQ(asked.initialFolder, dir / "bst");
  EXPECT_TRUE(fs::is_directory(dir / "bst")) << "the dialog's folder is made";
  // The suggested name comes from the fake clock, 12:00:00 on 1 May 2026.
  EXPECT_EQ(asked.fileName, "20260501-120000");
  EXPECT_EQ(asked.defaultExtension, "bst");
  EXPECT_EQ(asked.filter, "Basestation list files |*.bst");
  EXPECT_TRUE(asked.confirmOverwrite);

  fs::create_directories(dir / "logs");
  button->setPushedDown(true);
  dialogs.answerSave(dir / "logs" / "day.bst");
  click();
  EXPECT_TRUE(button->pushedDown());
  EXPECT_TRUE(traffic.log.open());
  EXPECT_TRUE(fs::exists(dir / "logs" / "day.bst"));
  // One chosen path opens two files: the list itself and a second one in a "nopos" folder beside
  // it, with "np-" before the name.
  EXPECT_TRUE(fs::exists(dir / "logs" / "nopos" / "np-day.bst"));
  // The folder of the chosen file is remembered as the starting folder for the next dialog.
  EXPECT_EQ(main().property("sdbstfile.InitialDir").toString().toStdString(), (dir / "logs").string());
  // A child widget paints its palette's window colour only with this switch on, so both are
  // checked; stopping the log turns it off again.
  EXPECT_TRUE(panel->autoFillBackground());
  EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0, 255, 0));

  // No answer is scripted for this click, because stopping the log must not open a dialog.
  button->setPushedDown(false);
  click();
  EXPECT_FALSE(traffic.log.open());
  EXPECT_FALSE(panel->autoFillBackground());
}

}  // namespace
