#pragma once
// The receiver's main window: both tuners' frequency displays, gain and mode
// groups, START/STOP, the list, the toggles, the LED row and the status bar.
// It owns the other windows (instructions screen, Config dialog, Orlevo
// window), the settings and the receiver it is given, whose session START
// brings up.
//
// Everything runs on the GUI thread.
#include <QHostAddress>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "receiver/pipeline/command_line.h"
#include "receiver/decoder/cpr.h"
#include "receiver/app/frequency_entry.h"
#include "receiver/app/receiver_settings.h"
#include "receiver/pipeline/receiver.h"
#include "ui/desktop_open.h"

class ComboBox;
class CheckBox;
class Dialogs;
class QFrame;
class QLabel;
class QListView;
class QPushButton;
class QSlider;
class QStatusBar;
class QTimer;
class QUrl;
class SpeedButton;

namespace pellwin {

class ReceiverListModel;
class ReceiverTray;
class TForm2;
class TForm3;
class Tfoorlevo;

// What the main window is built from (the program passes the real ones,
// tests their own).
struct ReceiverWindowSetup {
  Dialogs* dialogs = nullptr;
  const Clock* clock = nullptr;
  std::filesystem::path programFolder;
  std::vector<std::string> args;  // without the program name
  std::string commandLine;        // the whole command line
  // Opens a document with the desktop's program for it (the help button's
  // README); null: none opens.
  OpenUrl openDocument;
  // The receiver the window drives; it is the window's from then on. Never
  // null: MakeReceiver builds the one these values call for.
  std::unique_ptr<Receiver> receiver;
};

// The receiver of a window setup: its switches from the setup's arguments,
// the list log in its program folder, on its clock.
std::unique_ptr<Receiver> MakeReceiver(const ReceiverWindowSetup& setup,
                                       std::unique_ptr<SdrDevice> device,
                                       const QHostAddress& listenAddress);

// Colour of a tuner's frequency panel: grey before START, black after a
// frequency was set, orange after a failed set.
enum class TuningState { Idle, Tuned, Failed };

// One tuner's controls.
struct TunerWidgets {
  QFrame* panel = nullptr;                // Panel1 / Panel2
  std::array<QLabel*, 7> digits{};        // Label1..7 / Label12..18
  QLabel* header = nullptr;               // Label26 / Label25
  SpeedButton* tuneragc = nullptr;        // butuneragc / butuneragc1
  QSlider* tbgain = nullptr;              // tbgain / tbgain1
  ComboBox* cbgain = nullptr;             // cbgain / cbgain1
  SpeedButton* rtlagc = nullptr;          // burtlagc / burtlagc1
  SpeedButton* modes = nullptr;           // sbmodes / sbmodes1
  SpeedButton* modeac = nullptr;          // sbmodeac / sbmodeac1
};

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(ReceiverWindowSetup setup, QWidget* parent = nullptr);
  ~TForm1() override;

  // The list header lines.
  void FormCreate();
  // The start-up of the initialisation window: settings, displays, the
  // instructions screen.
  void InitForm();
  // START/STOP; byUser: a click (ignored with "run").
  void BitBtn1Click(bool byUser);
  // The close path without the question of "exitdialog" (SIGTERM).
  void closeWithoutAsking();

  // Keyboard frequency entry; true when the key was consumed.
  bool FormKeyPress(char key);

  void AddLogLine(const std::string& line);
  std::vector<std::string> listLines() const;

  // The 2000 ms statistics tick (datacntr, also run once by Timer1); by
  // default datacntrTimer.
  void setStatisticsTick(std::function<void()> tick) { statisticsTick_ = std::move(tick); }
  // One statistics tick: rates, lights, threshold, tray tip, ageing, the
  // decode pass with the aircraft list, the Mode A/C list.
  void datacntrTimer();
  // Ends the program after STOP or close (default: QCoreApplication::quit).
  void setQuit(std::function<void()> quit) { quit_ = std::move(quit); }
  // The README beside the program, which the help button opens.
  static std::filesystem::path HelpFile();
  // The receiver this window drives, and its parts.
  Receiver& receiver() { return *receiver_; }
  ReceiverSession& session() { return receiver_->session(); }
  FlightTable& flightTable() { return receiver_->flightTable(); }
  FrameEntry& frameEntry() { return receiver_->frameEntry(); }
  ReceiverHttpServer& httpServer() { return receiver_->httpServer(); }
  ReceiverDemodulators& demodulators() { return receiver_->demodulators(); }
  StatisticsTimer& statistics() { return receiver_->statistics(); }
  const ReceiverSwitches& switches() const { return switches_; }
  const ReceiverSettings& settings() const { return settings_; }
  std::filesystem::path settingsPath() const;
  bool started() const { return started_; }
  HomeLocation homeLocation() const;
  std::string statusText(int panel) const;

  TForm2* configDialog() const { return form2_; }
  TForm3* nagScreen() const { return form3_; }
  Tfoorlevo* orlevoWindow() const { return orlevo_; }
  ReceiverTray* tray() const { return tray_; }
  bool inTray() const { return inTray_; }
  const TunerWidgets& tunerControls(TunerId id) const { return tuners_[id]; }
  const FrequencyEntry& frequencyEntry() const { return entry_; }
  TuningState tuning(TunerId id) const { return tuning_[id]; }

  QPushButton* ColorButton1;
  SpeedButton* sblist;
  SpeedButton* sbudpout;
  SpeedButton* sbudp;
  QPushButton* BitBtn4;
  SpeedButton* sborlevo;
  SpeedButton* sbhelp;
  SpeedButton* sbuvd;
  QListView* memo1;
  // Width of the list's rows in pixels; the list scrolls sideways only with "cntr".
  static constexpr int kListScrollWidth = 1000;
  // The list view takes up the decoders' new lines at most this often: a
  // person reads no faster, and each refresh draws the rows on screen anew.
  static constexpr int kListRefreshMs = 40;
  CheckBox* sctime;
  CheckBox* sclog;
  CheckBox* scsync;
  std::array<QLabel*, 15> leds{};  // ALed1..ALed15
  QStatusBar* StatusBar1;

 signals:
  // The home location or its "Use" changed (the decoders take it).
  void homeLocationChanged(const HomeLocation& home);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void buildTuner(TunerId id, QWidget* box);
  void connectHandlers();
  void applySettings();
  void collectSettings();
  void save();
  void endProgram();
  void runShutdown();
  void applyStartOutcome(const StartOutcome& out);
  StartRequest startRequest() const;

  void Timer1Timer();
  void showFrequency(TunerId id);
  void paintPanel(TunerId id);
  void setLed(int number, const char* colour, bool on);
  void setStatus(int panel, const std::string& text);
  void syncList();
  // The list view follows the decoders' lines at most every kListRefreshMs.
  void scheduleListSync();
  // The copy of window values the HTTP pages show.
  void updateHttpValues();
  // The demodulators' copy of the mode buttons.
  void syncTunerControls();
  void showStatistics(const StatisticsOutput& out);
  void installListDrawing();
  ReceiverList& list() { return receiver_->list(); }
  const ReceiverList& list() const { return receiver_->list(); }
  bool listMouseEvent(QEvent* event);

  void cbgainChange(TunerId id, bool byUser);
  void tbgainChange(TunerId id, bool byUser);
  void tuneragcClick(TunerId id, bool byUser);
  void rtlagcClick(TunerId id, bool byUser);
  void modesClick(TunerId id);
  void modeacClick(TunerId id);
  // The sample rate of a mode button: applied while tuned, a new time base.
  void applyModeRate(TunerId id, std::uint32_t rate);
  void setFrequency(TunerId id, std::uint32_t hz);
  void sblistClick();
  void sbudpoutClick();
  void sbudpClick();
  void sbhelpClick();
  void sborlevoClick();
  // The explorer's live feed from both tuners' decoder runs, on or off.
  void setOrlevoFeed(bool on);
  void BitBtn4Click();
  void toggleChange(CheckBox* toggle);
  // Style sheet of a toggle: lime while on, grey while off.
  static QString ToggleStyle(bool on);
  void restoreFromTray();
  void minimiseToTray();

  Dialogs& dialogs_;
  const Clock& clock_;
  std::filesystem::path programFolder_;
  std::vector<std::string> args_;
  std::string commandLine_;
  ReceiverSwitches switches_;
  ReceiverSettings settings_;
  std::unique_ptr<Receiver> receiver_;
  ReceiverListModel* listModel_ = nullptr;
  FrequencyEntry entry_{1'090'000'000, 1'090'000'000};
  std::array<TunerWidgets, 2> tuners_;
  std::array<TuningState, 2> tuning_{TuningState::Idle, TuningState::Idle};
  std::array<double, 2> gain_{24.0, 24.0};
  std::array<std::uint32_t, 2> rate_{2'000'000, 2'000'000};
  bool started_ = false;
  bool closing_ = false;
  bool inTray_ = false;            // minimised to the tray (or, without one, to the desktop)
  bool minimisedForTray_ = false;  // no tray: minimised instead of hidden
  bool listTimeStamps_ = false;  // "cntr" / sctime
  bool syncOffset_ = false;      // scsync
  bool settingControls_ = false;
  std::string caption_;
  TForm3* form3_ = nullptr;
  TForm2* form2_ = nullptr;
  Tfoorlevo* orlevo_ = nullptr;
  ReceiverTray* tray_ = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* datacntr = nullptr;
  QTimer* listRefresh_ = nullptr;
  std::array<QLabel*, 8> statusPanels_{};
  std::function<void()> quit_;
  OpenUrl openDocument_;
  std::function<void()> statisticsTick_;
};

}  // namespace pellwin
