#pragma once
// The main tool-bar window: a stay-on-top tool window with the speed buttons
// that show and hide the other windows, the named-configuration controls,
// the feed timer and the hidden controls that serve as internal stores. Its
// creation handler claims the single-instance mark, writes the window handle
// for outside programs and makes the program's folders; its close query runs
// the shut-down.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "traffic/shell/app_context.h"
#include "traffic/shell/app_hooks.h"
#include "traffic/shell/shutdown.h"
#include "traffic/shell/tool_window_factory.h"
#include "ui/speed_button.h"

class Clock;
class Dialogs;
class FaultLog;
class HttpClient;
class RegistryStore;
class SingleInstance;

namespace torvask {

class RadarWindow;
class TForm3;
class TSystrayStuff;

// What the shell windows need from outside: the shared state, the parts they
// call, the dialogs, the registry stand-in, the clock and the single-instance
// mark's name and folder (empty folder: the default).
struct ShellEnv {
  AppContext* ctx = nullptr;
  ShellHooks hooks;
  Dialogs* dialogs = nullptr;
  RegistryStore* registry = nullptr;
  const Clock* clock = nullptr;
  std::string instanceName = shell_text::kMutexName;
  std::filesystem::path instanceFolder;
  const char* homeVariable = "TORVASK_HOME";
  // Makes a radar window (object name, caption); empty: the placeholder.
  std::function<std::unique_ptr<RadarWindow>(const QString&, const QString&)> makeRadarWindow;
  // Makes every other tool window by its class name (placeholders by default).
  ToolWindowFactory toolWindows;
  // Where a failing feed tick is written; the shell on its own has none.
  FaultLog* faults = nullptr;
  // The MiniView relay's HTTP client (null: its requests fail) and the port
  // of the local listener its datagrams go to.
  HttpClient* relayHttp = nullptr;
  std::uint16_t relayPort = 7979;
  // Runs once every window exists, before the start-up: the program makes
  // the links that need its windows and checks all of them (it throws,
  // naming each missing link). The shell on its own has no program to
  // check and leaves it empty.
  std::function<void()> windowsCreated;
};

// The windows the main window shows, hides or drives.
struct ShellWindows {
  TSystrayStuff* systray = nullptr;
  QWidget* splash = nullptr;       // TForm2
  RadarWindow* radar1 = nullptr;
  RadarWindow* radar2 = nullptr;
  TForm3* peers = nullptr;
  QWidget* nonpos = nullptr;       // TForm10
  QWidget* labeleditor = nullptr;  // Tlabeleditor
  QWidget* config = nullptr;       // TForm11
  QWidget* database = nullptr;     // Tfodb
  QWidget* alerts = nullptr;       // TForm8
  QWidget* script = nullptr;       // Tfoscript
  QWidget* mosaic = nullptr;       // Tfosat
  QWidget* console = nullptr;      // Tfoconsole
  QWidget* mini = nullptr;         // Tfomini
  QWidget* squawk = nullptr;       // Tfossr
  QWidget* wxform = nullptr;       // Twxform
};

class TForm1 : public QWidget, public ShellView {
  Q_OBJECT
 public:
  explicit TForm1(ShellEnv& env);
  ~TForm1() override;

  void setWindows(const ShellWindows& windows);
  const ShellWindows& windows() const { return windows_; }

  // False when another instance runs: nothing has been written then, and
  // the program is to end.
  bool FormCreate();
  void buReceiveClick();  // the start-up
  bool FormCloseQuery();  // the shut-down; true when the window may close
  void FormKeyDown(QKeyEvent* event);

  // The feed timer: one tick, re-armed unless the program is quitting.
  void Timer1Timer();
  // The weather timer: one weather refresh run, which re-arms it.
  void Timer2Timer();
  void spbquitClick();
  void spbMinClick();
  void spbexpandClick();
  void spbnonvislistClick();
  void spbdctconfigClick();
  // Starts or stops the no-position log as the control window's button
  // `spbbstfile` (the sender) says: down asks for the `.bst` file to log beside.
  Q_INVOKABLE void spbbstfileClick(QObject* sender);
  void spbCollectClick() {}
  void budctClick() {}
  // SIGTERM or SIGINT: the shut-down without the quit question, then the
  // window closes. It waits for the end of the start-up and for open modal
  // dialogs, which it closes as unanswered.
  void endOnSignal();
  // Tray icon double click: the application comes back from the tray.
  void RestoreFromTray();
  bool inTray() const { return inTray_; }

  // Tool bar.
  SpeedButton *spbradar1, *spbradar2, *spbnonvislist, *sbwx, *spbLabelEditor, *spbdctconfig,
      *spbpeers, *spbdb, *budct, *spbftp, *sbscript, *sbsats, *sbatc, *spbmini, *spbMin, *spbquit,
      *spbEmergency, *sbpcr1000, *spbSave, *spbload, *spbexpand;
  QComboBox* cbconfig;
  QCheckBox* cblocalonly;
  QCheckBox* cbchimeonly;
  QComboBox* cbCOMPORTS;
  // Hidden controls used as internal stores.
  QPushButton* spbPassur;
  QPushButton* buReceive;
  QCheckBox* debug;
  QListWidget* lbcountries;
  QListWidget* lbnewlog;
  QPlainTextEdit *rtllist, *memometar1, *memometar2, *blacklist;
  QTextEdit* re2;
  QTimer* Timer1;  // feed, 2000 ms
  QTimer* Timer2;  // weather refresh, disabled until started

  // ShellView
  void installFailureFilter() override;
  void processMessages() override;
  void setMainCaption(const std::string& caption) override;
  void setSplashStatus(const std::string& text) override;
  void setSplashTimeLabel(const std::string& text) override;
  void closeSplash() override;
  void clearConfigCombo() override;
  std::string configName() const override;
  void setRadarCrossCursor() override;
  void setNewLogLines(const std::vector<std::string>& lines) override;
  void enableFeedTimer() override;
  void restoreTopMost() override;
  void setBusyCursor() override;
  void stopTimers() override;
  void hideSquawkPopup() override;
  void closeVisibleRadarWindows() override;

 signals:
  // The window has closed after the shut-down: the message loop may end.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  SpeedButton* makeButton(const char* name, const char* hint, const char* glyph, bool checkable);
  void buildToolBar();
  void buildHiddenStores();
  void bindShowHide(SpeedButton* button, std::function<QWidget*()> window, bool plusTop);
  void showHide(SpeedButton* button, QWidget* window, bool plusTop);
  void makeFoldersAndErrorLog();
  void writeWindowHandle();
  void reportUnwritableFolder();
  void endIfRequested();
  // Minimised without a tray, and a window has been brought back since.
  bool restoredByTheDesktop() const;
  ShutdownDeps shutdownDeps(bool ask);

  ShellEnv& env_;
  ShellWindows windows_;
  std::unique_ptr<SingleInstance> instance_;
  std::vector<QWidget*> hiddenForTray_;
  bool inTray_ = false;
  bool minimisedForTray_ = false;  // no tray: the windows were minimised, not hidden
  bool busyCursor_ = false;
  bool endRequested_ = false;  // a signal asked the program to end
  bool closeQuery_ = false;    // the shut-down sequence is running
  bool shutDown_ = false;      // it has run: the window closes for good
  int nextGroupIndex_ = 1;
};

}  // namespace torvask
