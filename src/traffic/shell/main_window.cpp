#include "traffic/shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/fault_log.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/regular_file_write.h"
#include "platform/single_instance.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/failure_filter.h"
#include "traffic/shell/mini_window.h"
#include "traffic/shell/peers_window.h"
#include "traffic/shell/placeholder_windows.h"
#include "traffic/shell/settings_controls.h"
#include "traffic/shell/shutdown.h"
#include "traffic/shell/startup.h"
#include "traffic/shell/systray.h"
#include "traffic/core/nopos_log.h"
#include "ui/controls.h"
#include "ui/qt_text.h"
#include "ui/text_entry.h"

namespace torvask {

namespace {

constexpr int kMainWidth = 262;
constexpr int kToolColumns = 7;
// The save dialog's folder of `.bst` files, as the settings keep it.
constexpr const char* kBstFolderProperty = "sdbstfile.InitialDir";

void SetButtonDown(QObject* button, bool down) {
  if (auto* speed = qobject_cast<SpeedButton*>(button)) speed->setPushedDown(down);
  else if (auto* plain = qobject_cast<QAbstractButton*>(button)) plain->setChecked(down);
}

// The control window's panel `pnbst` shows whether the log is open: lime, or
// the button face.
void ShowLogOpen(QObject* button, bool open) {
  auto* widget = qobject_cast<QWidget*>(button);
  if (!widget) return;
  QWidget* panel = &RequireControl<QWidget>(widget->window(), "pnbst");
  QPalette palette = QApplication::palette(panel);
  if (open) palette.setColor(QPalette::Window, QColor(0, 255, 0));
  panel->setPalette(palette);
  panel->setAutoFillBackground(open);
}

// The shell's own tests start with a placeholder splash, which has no labels.
QLabel* SplashLabel(QWidget* splash, const char* name) {
  return splash ? ControlOfWindow<QLabel>(*splash, name) : nullptr;
}

}  // namespace

TForm1::TForm1(ShellEnv& env)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint),
      Timer1(new QTimer(this)),
      Timer2(new QTimer(this)),
      env_(env) {
  setObjectName("Form1");
  // The tool bar stays on top of the windows the user works in: its
  // buttons say what they do on hover, whichever window is active.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  buildToolBar();
  buildHiddenStores();
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(2000);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer2->setObjectName("Timer2");
  Timer2->setInterval(5000);
  connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

TForm1::~TForm1() {
  if (busyCursor_) QApplication::restoreOverrideCursor();
  FailureFilter& filter = FailureFilter::Instance();
  if (env_.faults && filter.log() == env_.faults) filter.setLog(nullptr);
}

SpeedButton* TForm1::makeButton(const char* name, const char* hint, const char* glyph,
                                bool checkable) {
  auto* button = new SpeedButton(this);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setText(glyph);
  if (checkable) {
    // A toggle: alone in its group, and allowed to come up again.
    button->setGroupIndex(nextGroupIndex_++);
    button->setAllowAllUp(true);
  }
  button->setAutoRaise(true);
  return button;
}

void TForm1::buildToolBar() {
  // Speed buttons in tool-bar order. The glyph texts stand in for pictures.
  spbradar1 = makeButton("spbradar1", "Show/hide Radar 1", "1", true);
  spbradar2 = makeButton("spbradar2", "Show/hide Radar2", "2", true);
  spbnonvislist = makeButton("spbnonvislist", "Show/hide No-Position-Aircraft list", "NP", true);
  sbwx = makeButton("sbwx", "Weather display manager", "WX", true);
  spbLabelEditor = makeButton("spbLabelEditor", "Label editor and Google Earth", "LB", true);
  spbdctconfig = makeButton("spbdctconfig", "Config SBS data interface", "CF", true);
  spbpeers = makeButton("spbpeers", "Show/hide peer list", "PE", true);
  spbdb = makeButton("spbdb", "Database and logfile manager", "DB", true);
  budct = makeButton("budct", "Attach to SBS data source", "AT", false);
  spbftp = makeButton("spbftp", "Show/hide Alert Manager", "AL", true);
  sbscript = makeButton("sbscript", "Script manager", "SC", true);
  sbsats = makeButton("sbsats", "Mosaic manager", "MO", true);
  sbatc = makeButton("sbatc", "ATC flight console", "AC", true);
  spbmini = makeButton("spbmini", "Miniview dialog", "MV", true);
  spbEmergency = makeButton("spbEmergency", "Emergency squawk alert on/off", "EM", true);
  sbpcr1000 = makeButton("sbpcr1000", "ICOM PCR-1000 freq disp via com port", "PC", true);
  spbMin = makeButton("spbMin", "Minimize", "_", false);
  spbquit = makeButton("spbquit", "Quit Skarnel", "X", false);
  spbexpand = makeButton("spbexpand", "Expand/shrink taskbar", ">", false);
  spbload = makeButton("spbload", "Load configuration file", "Load", false);
  spbSave = makeButton("spbSave", "Save configuration file", "Save", false);

  cbconfig = new QComboBox(this);
  cbconfig->setObjectName("cbconfig");
  cbconfig->setToolTip("Name of configuration file");
  cbconfig->setEditable(true);
  cbconfig->setInsertPolicy(QComboBox::InsertAlphabetically);
  cbconfig->setEditText("Standard");
  cblocalonly = new QCheckBox("Local only", this);
  cblocalonly->setObjectName("cblocalonly");
  cbchimeonly = new QCheckBox("Chime only", this);
  cbchimeonly->setObjectName("cbchimeonly");
  cbCOMPORTS = new QComboBox(this);
  cbCOMPORTS->setObjectName("cbCOMPORTS");

  auto* grid = new QGridLayout;
  grid->setSpacing(1);
  SpeedButton* order[] = {spbradar1, spbradar2, spbnonvislist, sbwx, spbLabelEditor, spbdctconfig,
                          spbpeers, spbdb, budct, spbftp, sbscript, sbsats, sbatc, spbmini,
                          spbEmergency, sbpcr1000, spbMin, spbquit, spbexpand};
  int i = 0;
  for (SpeedButton* b : order) {
    grid->addWidget(b, i / kToolColumns, i % kToolColumns);
    ++i;
  }
  auto* configRow = new QHBoxLayout;
  configRow->addWidget(cbconfig, 1);
  configRow->addWidget(spbload);
  configRow->addWidget(spbSave);
  auto* boxRow = new QHBoxLayout;
  boxRow->addWidget(cblocalonly);
  boxRow->addWidget(cbchimeonly);
  boxRow->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(grid);
  layout->addLayout(configRow);
  layout->addLayout(boxRow);
  layout->addWidget(cbCOMPORTS);

  bindShowHide(spbradar1, [this]() -> QWidget* { return windows_.radar1; }, false);
  bindShowHide(spbradar2, [this]() -> QWidget* { return windows_.radar2; }, false);
  bindShowHide(spbLabelEditor, [this]() -> QWidget* { return windows_.labeleditor; }, false);
  bindShowHide(spbpeers, [this]() -> QWidget* { return windows_.peers; }, true);
  bindShowHide(spbdb, [this]() -> QWidget* { return windows_.database; }, false);
  bindShowHide(spbftp, [this]() -> QWidget* { return windows_.alerts; }, false);
  bindShowHide(sbscript, [this]() -> QWidget* { return windows_.script; }, false);
  bindShowHide(sbsats, [this]() -> QWidget* { return windows_.mosaic; }, false);
  bindShowHide(sbatc, [this]() -> QWidget* { return windows_.console; }, true);
  bindShowHide(spbmini, [this]() -> QWidget* { return windows_.mini; }, false);
  bindShowHide(sbwx, [this]() -> QWidget* { return windows_.wxform; }, false);
  connect(spbnonvislist, &SpeedButton::onClick, this, &TForm1::spbnonvislistClick);
  connect(spbdctconfig, &SpeedButton::onClick, this, &TForm1::spbdctconfigClick);
  connect(budct, &SpeedButton::onClick, this, &TForm1::budctClick);
  connect(spbMin, &SpeedButton::onClick, this, &TForm1::spbMinClick);
  connect(spbquit, &SpeedButton::onClick, this, &TForm1::spbquitClick);
  connect(spbexpand, &SpeedButton::onClick, this, &TForm1::spbexpandClick);
  connect(spbload, &SpeedButton::onClick, this, [this] { env_.hooks.Settings().loadButton(); });
  connect(spbSave, &SpeedButton::onClick, this, [this] { env_.hooks.Settings().saveButton(); });
}

void TForm1::buildHiddenStores() {
  spbPassur = new QPushButton(this);
  spbPassur->setObjectName("spbPassur");
  buReceive = new QPushButton(this);
  buReceive->setObjectName("buReceive");
  connect(buReceive, &QPushButton::clicked, this, &TForm1::buReceiveClick);
  debug = new QCheckBox(this);
  debug->setObjectName("debug");
  lbcountries = new QListWidget(this);
  lbcountries->setObjectName("lbcountries");
  lbnewlog = new QListWidget(this);
  lbnewlog->setObjectName("lbnewlog");
  rtllist = new QPlainTextEdit(this);
  rtllist->setObjectName("rtllist");
  memometar1 = new QPlainTextEdit(this);
  memometar1->setObjectName("memometar1");
  memometar2 = new QPlainTextEdit(this);
  memometar2->setObjectName("memometar2");
  blacklist = new QPlainTextEdit(this);
  blacklist->setObjectName("blacklist");
  re2 = new QTextEdit(this);
  re2->setObjectName("re2");
  QWidget* stores[] = {spbPassur, buReceive, debug, lbcountries, lbnewlog,
                       rtllist,   memometar1, memometar2, blacklist, re2};
  for (QWidget* w : stores) w->hide();
}

void TForm1::bindShowHide(SpeedButton* button, std::function<QWidget*()> window, bool plusTop) {
  connect(button, &SpeedButton::onClick, this,
          [this, button, window, plusTop] { showHide(button, window(), plusTop); });
}

void TForm1::showHide(SpeedButton* button, QWidget* window, bool plusTop) {
  if (!window) return;
  window->setVisible(button->pushedDown());
  if (button->pushedDown()) {
    window->raise();
  } else if (plusTop) {
    restoreTopMost();
  }
}

void TForm1::setWindows(const ShellWindows& windows) {
  windows_ = windows;
  if (windows_.peers)
    connect(windows_.peers, &TForm3::closed, this, [this] { spbpeers->setPushedDown(false); });
  if (auto* mini = qobject_cast<Tfomini*>(windows_.mini))
    connect(mini, &Tfomini::closed, this, [this] { spbmini->setPushedDown(false); });
}

void TForm1::spbnonvislistClick() { showHide(spbnonvislist, windows_.nonpos, true); }
void TForm1::spbdctconfigClick() { showHide(spbdctconfig, windows_.config, false); }

void TForm1::spbbstfileClick(QObject* sender) {
  NoPositionLog* log = env_.hooks.Traffic().noPositionLog();
  const auto* button = qobject_cast<QAbstractButton*>(sender);
  if (!log || !button || !button->isChecked()) {
    if (log) log->Stop();
    ShowLogOpen(sender, false);
    return;
  }
  std::filesystem::path folder = PathFromQString(property(kBstFolderProperty).toString());
  if (folder.empty()) folder = env_.ctx->appdir / "skarnel-bst";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  FileDialogRequest request;
  request.filter = "Basestation list files |*.bst";
  request.initialFolder = folder;
  request.fileName = BstFileNameAt(LocalDateTime(*env_.clock));
  request.defaultExtension = "bst";
  // Re-picking a file empties its log: the user is asked first.
  request.confirmOverwrite = true;
  const std::optional<std::filesystem::path> file = env_.dialogs->saveFile(request);
  if (!file) return SetButtonDown(sender, false);
  setProperty(kBstFolderProperty, PathToQString(file->parent_path()));
  // A log that cannot be made is not reported as running.
  if (!log->Start(*file)) return SetButtonDown(sender, false);
  ShowLogOpen(sender, true);
}

void TForm1::spbexpandClick() {
  spbexpand->setText(spbexpand->text() == ">" ? "<" : ">");
  // Width 0: the window takes its smallest width.
  resize(0, height());
}

// --- creation ---------------------------------------------------------------

bool TForm1::FormCreate() {
  setWindowTitle(shell_text::kMainCaption);
  resize(kMainWidth, sizeHint().height());
  env_.ctx->appdir = ProgramFolder(env_.homeVariable);
  // The single-instance mark comes first: a second copy must not touch the
  // files of the running one.
  instance_ = std::make_unique<SingleInstance>(env_.instanceName, env_.instanceFolder);
  if (instance_->anotherInstanceRuns()) return false;
  writeWindowHandle();
  makeFoldersAndErrorLog();
  reportUnwritableFolder();
  return true;
}

void TForm1::reportUnwritableFolder() {
  // Said once now, while the user can still move the program, instead of
  // only at the quit, when the settings of the whole run are lost.
  const std::string problem = FolderWriteProblem(env_.ctx->appdir);
  if (problem.empty()) return;
  MessageBoxRequest request;
  request.text = "Settings cannot be saved: the program folder " +
                 Utf8ToCp1252(env_.ctx->appdir.string()) + " is not writable (" + problem + ").";
  request.caption = shell_text::kMainCaption;
  request.icon = DialogIcon::Warning;
  env_.dialogs->messageBox(request);
}

void TForm1::writeWindowHandle() {
  // For outside programs that look for the running display.
  IniFile ini(env_.ctx->appdir / "skarnel.ini");
  ini.writeString("process", "window", std::to_string(static_cast<unsigned long long>(winId())));
  ini.save();
}

void TForm1::makeFoldersAndErrorLog() {
  const std::filesystem::path& dir = env_.ctx->appdir;
  std::error_code ec;
  for (const char* folder : {"skarnel-routes", "skarnel-img", "skarnel-logs", "userdata"})
    std::filesystem::create_directories(dir / folder, ec);
  const std::filesystem::path log = dir / "skarnel-logs" / "skarnel-error.log";
  // Appending nothing makes it when missing and leaves it as it is.
  WriteToRegularFile(log, {}, WriteMode::Append);
}

void TForm1::buReceiveClick() {
  RunStartup(StartupDeps{*env_.ctx, *this, env_.hooks, *env_.clock});
  // A signal that came while the start-up ran has waited for its end.
  if (endRequested_) QTimer::singleShot(0, this, &TForm1::endIfRequested);
}

// --- running ----------------------------------------------------------------

void TForm1::Timer1Timer() {
  Timer1->stop();
  // A failing tick must not stop the feed, nor pass without a trace.
  try {
    env_.hooks.Traffic().feedTick();
  } catch (...) {
    if (env_.faults) env_.faults->reportCaught("feed tick");
  }
  if (!env_.ctx->flags.quitting) Timer1->start();
}

void TForm1::Timer2Timer() { env_.hooks.Tools().weatherTimer(); }

void TForm1::FormKeyDown(QKeyEvent* event) {
  RadarWindow* target =
      windows_.radar2 && windows_.radar2->isActiveWindow() ? windows_.radar2 : windows_.radar1;
  if (target) target->FormKeyDown(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Key preview: the keys of the window and its controls go to the radar
  // windows' keyboard map, and only there, so a key never both switches the
  // map and moves a button. A text field (the configuration name) keeps its
  // keys, or nothing could be typed into it. A key travelling up from a
  // control is not seen twice.
  if (event->type() == QEvent::KeyPress) {
    QWidget* focus = QApplication::focusWidget();
    const bool ownFocus = focus && isAncestorOf(focus);
    if (ownFocus && IsTextEntry(focus)) return QWidget::eventFilter(watched, event);
    if (watched == (ownFocus ? focus : this)) {
      FormKeyDown(static_cast<QKeyEvent*>(event));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- tray -------------------------------------------------------------------

void TForm1::spbMinClick() {
  if (inTray_ && !restoredByTheDesktop()) return;
  inTray_ = true;
  minimisedForTray_ = !TSystrayStuff::trayAvailable();
  if (windows_.systray) windows_.systray->TaskBarAddIcon();
  hiddenForTray_.clear();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == this || !w->isVisible()) continue;
    hiddenForTray_.push_back(w);
  }
  if (!minimisedForTray_) {
    // The tray icon is the way back: every window goes out of sight.
    hide();
    for (QWidget* w : hiddenForTray_) w->hide();
  } else {
    // Without a tray the icon cannot be clicked: minimise instead of hiding,
    // so the desktop can still bring the windows back.
    showMinimized();
    for (QWidget* w : hiddenForTray_) w->showMinimized();
  }
}

bool TForm1::restoredByTheDesktop() const {
  if (!minimisedForTray_) return false;
  if (!isMinimized()) return true;
  for (QWidget* w : hiddenForTray_)
    if (w->isVisible() && !w->isMinimized()) return true;
  return false;
}

void TForm1::RestoreFromTray() {
  if (!inTray_) return;
  inTray_ = false;
  for (QWidget* w : hiddenForTray_) w->showNormal();
  hiddenForTray_.clear();
  showNormal();
  if (windows_.systray) windows_.systray->TaskBarRemoveIcon();
  raise();
  activateWindow();
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // Minimising the window is the application's minimise: off to the tray.
  if (isMinimized() && !inTray_) QTimer::singleShot(0, this, &TForm1::spbMinClick);
  // Without a tray the desktop brings the window back: the others come with it.
  if (!isMinimized() && inTray_ && minimisedForTray_) RestoreFromTray();
}

// --- closing ----------------------------------------------------------------

void TForm1::spbquitClick() {
  // `quitting` waits for the "Yes": the timers that fire while the quit
  // question is open must re-arm, or a "No" would leave them stopped.
  env_.ctx->flags.quitrequested = true;
  close();
}

ShutdownDeps TForm1::shutdownDeps(bool ask) {
  return ShutdownDeps{*env_.ctx, *this, env_.hooks, *env_.dialogs, env_.registry, ask};
}

bool TForm1::FormCloseQuery() {
  closeQuery_ = true;
  const bool mayClose = QueryClose(shutdownDeps(true));
  closeQuery_ = false;
  return mayClose;
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (shutDown_) {
    event->accept();
    return;
  }
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  shutDown_ = true;
  event->accept();
  emit closed();
}

void TForm1::endOnSignal() {
  endRequested_ = true;
  QTimer::singleShot(0, this, &TForm1::endIfRequested);
}

void TForm1::endIfRequested() {
  if (!endRequested_ || shutDown_) return;
  // The settings are not all in the windows before the start-up has loaded
  // them; its end comes back here.
  if (!env_.ctx->flags.startupdone) return;
  if (QWidget* modal = QApplication::activeModalWidget()) {
    // Nobody will answer it (the quit question among them): it ends as if
    // closed, and once its loop has returned the shut-down runs.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
    QTimer::singleShot(0, this, &TForm1::endIfRequested);
    return;
  }
  if (closeQuery_) return;  // the user's quit is already past its question
  endRequested_ = false;
  closeQuery_ = true;
  QueryClose(shutdownDeps(false));
  closeQuery_ = false;
  shutDown_ = true;
  hide();
  emit closed();
}

// --- ShellView --------------------------------------------------------------

void TForm1::installFailureFilter() {
  FailureFilter& filter = FailureFilter::Instance();
  if (env_.faults) filter.setLog(env_.faults);
  filter.activate();
}

void TForm1::processMessages() { QCoreApplication::processEvents(); }

void TForm1::setMainCaption(const std::string& caption) { setWindowTitle(ToQString(caption)); }

void TForm1::setSplashStatus(const std::string& text) {
  if (auto* label = SplashLabel(windows_.splash, splash_control::lbstatus))
    label->setText(ToQString(text));
}

void TForm1::setSplashTimeLabel(const std::string& text) {
  if (auto* label = SplashLabel(windows_.splash, splash_control::Label3))
    label->setText(ToQString(text));
}

void TForm1::closeSplash() {
  if (windows_.splash) windows_.splash->close();
}

void TForm1::clearConfigCombo() {
  cbconfig->clear();
  cbconfig->clearEditText();
}

std::string TForm1::configName() const { return FromQString(cbconfig->currentText()); }

void TForm1::setRadarCrossCursor() {
  for (RadarWindow* radar : {windows_.radar1, windows_.radar2})
    if (radar) radar->picturePanel->setCursor(Qt::CrossCursor);
}

void TForm1::setNewLogLines(const std::vector<std::string>& lines) {
  lbnewlog->clear();
  for (const std::string& line : lines) lbnewlog->addItem(ToQString(line));
}

void TForm1::enableFeedTimer() { Timer1->start(); }

void TForm1::restoreTopMost() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) w->raise();
}

void TForm1::setBusyCursor() {
  if (busyCursor_) return;
  busyCursor_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TForm1::stopTimers() {
  Timer1->stop();
  Timer2->stop();
  for (RadarWindow* radar : {windows_.radar1, windows_.radar2})
    if (radar) radar->Timer1->stop();
}

void TForm1::hideSquawkPopup() {
  if (windows_.squawk) windows_.squawk->hide();
}

void TForm1::closeVisibleRadarWindows() {
  for (RadarWindow* radar : {windows_.radar1, windows_.radar2})
    if (radar && radar->isVisible()) radar->close();
}

}  // namespace torvask
