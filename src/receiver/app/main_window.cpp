/*
 * Runs the receiver's main window: it builds the controls, applies and collects the settings,
 * starts and stops the session and shows what it reports. The constructor builds and connects
 * everything, InitForm() then loads the settings and starts the timers, and the START button or
 * the run switch starts the session. The controls hold much of the state, so the settings, the
 * start request and the HTTP pages' values are read back from them. STOP and closing the window
 * both stop the session, save, and set closing_ so that the end is not run twice.
 */
#include "receiver/app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/text_helpers.h"
#include "receiver/app/config_dialog.h"
#include "receiver/app/list_model.h"
#include "receiver/app/nag_screen.h"
#include "receiver/app/orlevo_window.h"
#include "receiver/decoder/receiver_text.h"
#include "receiver/app/tray.h"
#include "receiver/app/window_texts.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/controls.h"
#include "ui/qt_text.h"
#include "ui/speed_button.h"
#include "ui/window_place.h"

namespace pellwin {

namespace {

// Speed buttons that stay down until clicked again each get a group of
// their own; the two mode groups are radio groups.
enum Group { kModesA = 1, kModesB, kTunerAgcA, kTunerAgcB, kRtlAgcA, kRtlAgcB, kList, kUdpOut, kOrlevo };

// allowAllUp is passed on only for a button in a group: true for the toggles, false for the MODE-S
// and MODE-AC pairs. Group 0 is for plain buttons such as Config.
SpeedButton* MakeSpeedButton(QWidget* parent, const char* name, const char* caption, int group,
                             bool allowAllUp) {
  auto* b = NewControl<SpeedButton>(parent, name);
  b->setText(QString::fromLatin1(caption));
  b->setGroupIndex(group);
  if (group > 0) b->setAllowAllUp(allowAllUp);
  return b;
}

}  // namespace

// Has to run before the window is constructed, since the constructor takes the receiver out of the
// setup and uses it at once. The clock must be set; it is dereferenced here.
std::unique_ptr<Receiver> MakeReceiver(const ReceiverWindowSetup& setup,
                                       std::unique_ptr<SdrDevice> device,
                                       const QHostAddress& listenAddress) {
  return std::make_unique<Receiver>(std::move(device), listenAddress,
                                    ParseReceiverSwitches(setup.args), setup.programFolder,
                                    *setup.clock);
}

// Members are initialised in the order of their declaration, not of this list: args_ must be
// declared before switches_, and programFolder_ before settings_, because the later ones are
// computed from them. The setup's dialogs, clock and receiver must be set, as they are used
// without a check.
TForm1::TForm1(ReceiverWindowSetup setup, QWidget* parent)
    : QWidget(parent),
      dialogs_(*setup.dialogs),
      clock_(*setup.clock),
      programFolder_(setup.programFolder),
      args_(std::move(setup.args)),
      commandLine_(std::move(setup.commandLine)),
      switches_(ParseReceiverSwitches(args_)),
      settings_(DefaultReceiverSettings(programFolder_)),
      receiver_(std::move(setup.receiver)),
      quit_([] { QCoreApplication::quit(); }),
      openDocument_(std::move(setup.openDocument)) {
  setObjectName("Form1");
  // These three hooks reach the list's timer and model and the status panels, which
  // buildControls() creates; none of them may be called before that.
  receiver_->setLog([this](const std::string& line) { AddLogLine(line); });
  receiver_->setOffsetText([this](const std::string& text) { setStatus(7, text); });
  receiver_->setDemodulated([this] { scheduleListSync(); });  // the run's list lines
  statisticsTick_ = [this] { datacntrTimer(); };
  buildControls();
  installListDrawing();
  // The windows after the main window, in their order.
  form3_ = new TForm3(this);
  form2_ = new TForm2(dialogs_, this);
  orlevo_ = new Tfoorlevo(dialogs_, clock_, this);
  tray_ = new ReceiverTray(this);
  // Comes after the controls and the three windows because it connects to them, and before
  // FormCreate(), which writes the first lines.
  connectHandlers();
  qApp->installEventFilter(this);
  PlaceShownWindows(this);
  FormCreate();
}

TForm1::~TForm1() {
  // Taken off first, so that no application event is passed to a window that is already being
  // taken apart.
  qApp->removeEventFilter(this);
  // The explorer goes after this window's own parts: nothing it reports may
  // reach them any more.
  disconnect(orlevo_, nullptr, this, nullptr);
  setOrlevoFeed(false);
  receiver_.reset();  // its hooks reach into this window
}

std::filesystem::path TForm1::settingsPath() const { return ReceiverSettingsPath(programFolder_); }

void TForm1::buildControls() {
  caption_ = kPellwinCaption;
  setWindowTitle(ToQString(caption_));
  auto* root = new QVBoxLayout(this);
  auto* tunersRow = new QHBoxLayout;
  for (int id : {kTunerA, kTunerB}) {
    auto* box = new QWidget(this);
    buildTuner(TunerId(id), box);
    tunersRow->addWidget(box);
  }
  root->addLayout(tunersRow);

  auto* buttons = new QHBoxLayout;
  ColorButton1 = NewControl<QPushButton>(this, "ColorButton1", QStringLiteral("START"));
  sblist = MakeSpeedButton(this, "sblist", "List", kList, true);
  // Starts down whatever the settings say; a saved "up" is applied by applyStartOutcome() after a
  // successful start.
  sblist->setPushedDown(true);
  sbudpout = MakeSpeedButton(this, "sbudpout", "Send UDP", kUdpOut, true);
  sbudp = MakeSpeedButton(this, "sbudp", "Config", 0, false);
  BitBtn4 = NewControl<QPushButton>(this, "BitBtn4", QStringLiteral("Max/Min"));
  // Enabled by applyStartOutcome() once a session runs.
  BitBtn4->setEnabled(false);
  sborlevo = MakeSpeedButton(this, "sborlevo", "Orlevo>>", kOrlevo, true);
  sbhelp = MakeSpeedButton(this, "sbhelp", "?", 0, false);
  sbhelp->setToolTip(QStringLiteral("Open the help (README.md) in your document viewer"));
  sbuvd = MakeSpeedButton(this, "sbuvd", "UVD-M", 0, false);
  sbuvd->setEnabled(false);
  // The element type is spelled out because the pointers are of different classes, from which a
  // plain braced list could not deduce one.
  for (QWidget* w : std::initializer_list<QWidget*>{ColorButton1, sblist, sbudpout, sbudp, BitBtn4,
                                                    sborlevo, sbhelp, sbuvd}) {
    buttons->addWidget(w);
  }
  sctime = NewControl<CheckBox>(this, "sctime", QStringLiteral("Local time"));
  sclog = NewControl<CheckBox>(this, "sclog", QStringLiteral("Log"));
  scsync = NewControl<CheckBox>(this, "scsync", QStringLiteral("Sync"));
  for (CheckBox* t : {sctime, sclog, scsync}) {
    t->setStyleSheet(ToggleStyle(false));
    buttons->addWidget(t);
  }
  root->addLayout(buttons);

  auto* ledRow = new QHBoxLayout;
  // Object names and setLed() count from 1, the array from 0: setLed(6, ...) changes leds[5],
  // named ALed6.
  for (int i = 0; i < 15; ++i) {
    leds[i] = NewControl<QLabel>(this, ("ALed" + std::to_string(i + 1)).c_str());
    leds[i]->setFixedSize(12, 12);
    ledRow->addWidget(leds[i]);
    setLed(i + 1, "#00FF00", false);
  }
  ledRow->addStretch();
  root->addLayout(ledRow);

  memo1 = NewControl<QListView>(this, "memo1");
  memo1->setStyleSheet("QListView { background: rgb(37,37,37); color: lime; }");
  memo1->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
  memo1->setMinimumSize(560, 300);
  // Rows of one size: the view places them by arithmetic and lays out the
  // text of only the rows it draws.
  memo1->setUniformItemSizes(true);
  listModel_ = new ReceiverListModel(list(), memo1);
  memo1->setModel(listModel_);
  root->addWidget(memo1);

  StatusBar1 = NewControl<QStatusBar>(this, "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  for (int i = 0; i < 8; ++i) {
    statusPanels_[i] = new QLabel(StatusBar1);
    StatusBar1->addWidget(statusPanels_[i], 1);
  }
  root->addWidget(StatusBar1);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  // Fires once, 1.75 s after InitForm() starts it, and sets off the run and min switches.
  Timer1->setSingleShot(true);
  Timer1->setInterval(1750);
  datacntr = new QTimer(this);
  datacntr->setObjectName("datacntr");
  datacntr->setInterval(2000);
  listRefresh_ = new QTimer(this);
  // One shot, armed by scheduleListSync(), so that a burst of list lines costs one refresh of the
  // view.
  listRefresh_->setSingleShot(true);
  listRefresh_->setInterval(kListRefreshMs);
}

// Builds one tuner's controls into box. Both tuners share this code but not the object names: the
// digit labels are Label1 to Label7 for tuner A and Label12 to Label18 for tuner B.
void TForm1::buildTuner(TunerId id, QWidget* box) {
  TunerWidgets& t = tuners_[id];
  const bool a = id == kTunerA;
  auto* layout = new QVBoxLayout(box);
  t.header = NewControl<QLabel>(box, a ? "Label26" : "Label25",
                                QString::fromLatin1(a ? "Tuner A" : "Tuner B"));
  layout->addWidget(t.header);
  t.panel = NewControl<QFrame>(box, a ? "Panel1" : "Panel2");
  t.panel->setAutoFillBackground(true);
  auto* digits = new QHBoxLayout(t.panel);
  int firstLabel = a ? 1 : 12;
  QFont font(QStringLiteral("DejaVu Sans Mono"), 20, QFont::Bold);
  for (int i = 0; i < 7; ++i) {
    t.digits[i] = NewControl<QLabel>(t.panel, ("Label" + std::to_string(firstLabel + i)).c_str());
    t.digits[i]->setFont(font);
    digits->addWidget(t.digits[i]);
    // The point follows the fourth digit, so the display text "1090000" reads 1090.000 MHz.
    if (i == 3) {
      auto* dot = new QLabel(QStringLiteral("."), t.panel);
      dot->setFont(font);
      dot->setStyleSheet("color: #00FF00;");
      digits->addWidget(dot);
    }
  }
  for (const char* unit : {"M", "H", "z"}) {
    auto* u = new QLabel(QString::fromLatin1(unit), t.panel);
    u->setStyleSheet("color: #00FF00;");
    digits->addWidget(u);
  }
  layout->addWidget(t.panel);

  auto* gainBox = new QGroupBox(QStringLiteral("Gain"), box);
  auto* gain = new QHBoxLayout(gainBox);
  t.tuneragc = MakeSpeedButton(box, a ? "butuneragc" : "butuneragc1", "Tuner AGC",
                               a ? kTunerAgcA : kTunerAgcB, true);
  t.tbgain = NewControl<QSlider>(box, a ? "tbgain" : "tbgain1", Qt::Horizontal);
  // A single position until a start brings the tuner's gains. Slider positions count from 1, the
  // entries of cbgain from 0.
  t.tbgain->setRange(1, 1);
  t.cbgain = NewControl<ComboBox>(box, a ? "cbgain" : "cbgain1");
  t.rtlagc = MakeSpeedButton(box, a ? "burtlagc" : "burtlagc1", "RTL AGC", a ? kRtlAgcA : kRtlAgcB,
                             true);
  for (QWidget* w : std::initializer_list<QWidget*>{t.tuneragc, t.tbgain, t.cbgain, t.rtlagc}) {
    gain->addWidget(w);
    // The gain and mode controls stay disabled until applyStartOutcome() has an outcome for the
    // tuner.
    w->setEnabled(false);
  }
  layout->addWidget(gainBox);

  auto* modeBox = new QGroupBox(QStringLiteral("Mode"), box);
  auto* modes = new QHBoxLayout(modeBox);
  // A group per tuner: choosing a mode on one tuner leaves the buttons of the other alone.
  int group = a ? kModesA : kModesB;
  t.modes = MakeSpeedButton(modeBox, a ? "sbmodes" : "sbmodes1", "MODE-S", group, false);
  t.modeac = MakeSpeedButton(modeBox, a ? "sbmodeac" : "sbmodeac1", "MODE-AC", group, false);
  t.modes->setPushedDown(true);
  for (QWidget* w : std::initializer_list<QWidget*>{t.modes, t.modeac}) {
    modes->addWidget(w);
    w->setEnabled(false);
  }
  layout->addWidget(modeBox);
  paintPanel(id);
}

void TForm1::connectHandlers() {
  connect(ColorButton1, &QPushButton::clicked, this, [this] { BitBtn1Click(true); });
  connect(sblist, &SpeedButton::onClick, this, &TForm1::sblistClick);
  connect(sbudpout, &SpeedButton::onClick, this, &TForm1::sbudpoutClick);
  connect(sbudp, &SpeedButton::onClick, this, &TForm1::sbudpClick);
  connect(sborlevo, &SpeedButton::onClick, this, &TForm1::sborlevoClick);
  connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
  connect(sbhelp, &SpeedButton::onClick, this, &TForm1::sbhelpClick);
  for (CheckBox* t : {sctime, sclog, scsync}) {
    connect(t, &CheckBox::onClick, this, [this, t] { toggleChange(t); });
  }
  for (int i : {kTunerA, kTunerB}) {
    auto id = TunerId(i);
    TunerWidgets& t = tuners_[id];
    connect(t.cbgain, &ComboBox::onChange, this, [this, id] { cbgainChange(id, true); });
    // valueChanged also fires when code moves the slider; settingControls_ keeps such a move from
    // being handled as the user's.
    connect(t.tbgain, &QSlider::valueChanged, this, [this, id] {
      if (!settingControls_) tbgainChange(id, true);
    });
    connect(t.tuneragc, &SpeedButton::onClick, this, [this, id] { tuneragcClick(id, true); });
    connect(t.rtlagc, &SpeedButton::onClick, this, [this, id] { rtlagcClick(id, true); });
    connect(t.modes, &SpeedButton::onClick, this, [this, id] { modesClick(id); });
    connect(t.modeac, &SpeedButton::onClick, this, [this, id] { modeacClick(id); });
  }
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(listRefresh_, &QTimer::timeout, this, &TForm1::syncList);
  connect(datacntr, &QTimer::timeout, this, [this] {
    if (statisticsTick_) statisticsTick_();
  });

  ReceiverServices& services = session().services();
  connect(&services, &ReceiverServices::rawClientChanged, this,
          [this](bool held) { setLed(6, "#00FF00", held); });
  connect(&services, &ReceiverServices::sbsClientsChanged, this,
          [this](bool any) { setLed(9, "#00FF00", any); });
  // Switching the sending puts lamp 8 out and records its colour, orange for on and yellow for
  // off; the next traffic lights it.
  connect(&services, &ReceiverServices::sendUdpChanged, this,
          [this](bool down) { setLed(8, down ? "#FF8000" : "#FFFF00", false); });
  connect(&services, &ReceiverServices::udpTraffic, this, [this] {
    setLed(8, sbudpout->pushedDown() ? "#FF8000" : "#FFFF00", true);
  });
  connect(&services, &ReceiverServices::logLine, this, &TForm1::AddLogLine);

  connect(form2_, &TForm2::udpTargetChanged, this, [this](const std::string& host, int port) {
    // The dialog's -1 for an unreadable port, and numbers that do not fit 16 bits, end here
    // without a call to setUdpTarget(). The check also makes the narrowing cast exact.
    if (port >= 0 && port <= 65535) {
      session().services().setUdpTarget(host, static_cast<std::uint16_t>(port));
    }
  });
  connect(form2_, &TForm2::homeChanged, this, [this] {
    {
      // The flight table's home is written under the table's lock. The inner block releases it
      // before the signal goes out, so a slot that takes the same lock is not held up by this one.
      std::lock_guard lock(flightTable().mutex());
      flightTable().home = homeLocation();
    }
    emit homeLocationChanged(homeLocation());
  });
  connect(orlevo_, &Tfoorlevo::closed, this, [this] { sborlevo->setPushedDown(false); });
  connect(orlevo_, &Tfoorlevo::liveFeedChanged, this, &TForm1::setOrlevoFeed);
  connect(tray_, &ReceiverTray::clicked, this, &TForm1::restoreFromTray);

  // The HTTP pages' copy follows every control they show; these connections
  // come last, so they run after the handlers above.
  for (SpeedButton* b : findChildren<SpeedButton*>()) {
    connect(b, &SpeedButton::onClick, this, &TForm1::updateHttpValues);
  }
  connect(form2_, &TForm2::udpTargetChanged, this, &TForm1::updateHttpValues);
  connect(form2_, &TForm2::homeChanged, this, &TForm1::updateHttpValues);
  connect(orlevo_, &Tfoorlevo::closed, this, &TForm1::updateHttpValues);
  connect(orlevo_, &Tfoorlevo::liveFeedChanged, this, &TForm1::updateHttpValues);
}

// ---- start-up -------------------------------------------------------------

void TForm1::FormCreate() {
  const std::string rule(40, '=');
  AddLogLine(rule);
  AddLogLine("pellwin " + VersionText());
  AddLogLine(rule);
  AddLogLine("Command line: " + ArgumentsText(commandLine_));
  AddLogLine("");
}

// The second stage of the start-up. The settings must be loaded and applied before the rest: the
// HTTP values are read from the controls, and the instructions screen depends on a check box that
// applySettings() sets.
void TForm1::InitForm() {
  settings_ = LoadReceiverSettings(settingsPath(), DefaultReceiverSettings(programFolder_));
  // A settings file that cannot be written is reported in the list only; the start-up goes on.
  if (!IncreaseRunCounter(settingsPath(), settings_)) {
    AddLogLine("Cannot write " + settingsPath().string());
  }
  applySettings();
  QFont hintFont(QStringLiteral("OCR A Extended"), 10);
  QToolTip::setFont(hintFont);
  QPalette hints = QToolTip::palette();
  hints.setColor(QPalette::ToolTipBase, QColor(0, 255, 255));
  QToolTip::setPalette(hints);
  if (switches_.cntr) {
    sctime->setChecked(true);  // the list's time stamps
    memo1->setFixedWidth(860);
    // The height is asked for after the list has its new width, and the window is then fixed at
    // that size.
    setFixedSize(878, sizeHint().height());
  } else {
    memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedSize(sizeHint());
  }
  orlevo_->SetOrlevoCaption("pellwin", true);
  httpServer().setPageNames(
      {settings_.table1, settings_.table2, settings_.table3, settings_.table4});
  updateHttpValues();
  if (!switches_.nonag) {
    MoveFrameCorner(form3_, FrameCorner(this) + QPoint(10, 10));
    form3_->CheckBox1->setVisible(settings_.runCount > 2);
    // The box carries the saved runAgain; when it is ticked the screen stays hidden.
    if (!form3_->CheckBox1->isChecked()) form3_->show();
  }
  Timer1->start();
  datacntr->start();
}

void TForm1::applySettings() {
  // Marks the changes below as made by code. It is cleared again before syncTunerControls() runs.
  settingControls_ = true;
  const ReceiverSettings& s = settings_;
  entry_.setStored(EditedTuner::A, static_cast<std::uint32_t>(s.freqA));
  entry_.setStored(EditedTuner::B, static_cast<std::uint32_t>(s.freqB));
  showFrequency(kTunerA);
  showFrequency(kTunerB);
  gain_ = {s.gain, s.gain1};
  rate_ = {static_cast<std::uint32_t>(s.samplerate), static_cast<std::uint32_t>(s.samplerate1)};
  tuners_[kTunerA].tuneragc->setPushedDown(s.tuneragc);
  tuners_[kTunerB].tuneragc->setPushedDown(s.tuneragc1);
  tuners_[kTunerA].rtlagc->setPushedDown(s.rtlagc);
  tuners_[kTunerB].rtlagc->setPushedDown(s.rtlagc1);
  tuners_[kTunerA].modes->setPushedDown(s.modes);
  tuners_[kTunerB].modes->setPushedDown(s.modes1);
  tuners_[kTunerA].modeac->setPushedDown(s.modeac);
  tuners_[kTunerB].modeac->setPushedDown(s.modeac1);
  // Mode A/C on either tuner disables the Orlevo button.
  if (s.modeac || s.modeac1) sborlevo->setEnabled(false);
  form2_->Edit1->setText(ToQString(s.udpIp));
  form2_->Edit2->setText(ToQString(s.udpPort));
  sbudpout->setPushedDown(s.udpOut);
  // The handler is called by hand, after the button and both target texts have their loaded
  // values.
  sbudpoutClick();
  MoveFrameCorner(this, {s.formLeft, s.formTop});
  form3_->CheckBox1->setChecked(s.runAgain);
  form2_->edid->setText(ToQString(s.stationId));
  MoveFrameCorner(form2_, {s.form2Left, s.form2Top});
  // The saved degrees are taken as they are, without parsing the texts again. This comes before
  // the Use box is set, because a change of the box emits homeChanged and its listeners read the
  // position.
  form2_->setHomeLocation(s.homeNorth, s.homeEast);
  form2_->ednorth->setText(ToQString(s.homeNorthText));
  form2_->edeast->setText(ToQString(s.homeEastText));
  form2_->cblocal->setChecked(s.homeUse);
  MoveFrameCorner(orlevo_, {s.orlevoLeft, s.orlevoTop});
  orlevo_->applySettings({s.contrast, s.threshold, s.contrastz, s.thresholdz, s.ytspan, s.lastdir});
  settingControls_ = false;
  syncTunerControls();
  // Sent by hand because setHomeLocation() emits nothing and setChecked() stays silent when the
  // state does not change; without it a loaded position could go unreported.
  emit form2_->homeChanged();
}

// Reads the controls back into settings_, the reverse of applySettings(). Fields with no control
// here, such as runCount and the table names, keep what settings_ already holds, so a new setting
// needs a line in both methods.
void TForm1::collectSettings() {
  ReceiverSettings& s = settings_;
  s.freqA = static_cast<int>(entry_.stored(EditedTuner::A));
  s.freqB = static_cast<int>(entry_.stored(EditedTuner::B));
  s.gain = gain_[kTunerA];
  s.gain1 = gain_[kTunerB];
  s.tuneragc = tuners_[kTunerA].tuneragc->pushedDown();
  s.tuneragc1 = tuners_[kTunerB].tuneragc->pushedDown();
  s.rtlagc = tuners_[kTunerA].rtlagc->pushedDown();
  s.rtlagc1 = tuners_[kTunerB].rtlagc->pushedDown();
  s.modes = tuners_[kTunerA].modes->pushedDown();
  s.modes1 = tuners_[kTunerB].modes->pushedDown();
  s.modeac = tuners_[kTunerA].modeac->pushedDown();
  s.modeac1 = tuners_[kTunerB].modeac->pushedDown();
  s.list = sblist->pushedDown();
  s.samplerate = static_cast<int>(rate_[kTunerA]);
  s.samplerate1 = static_cast<int>(rate_[kTunerB]);
  s.udpOut = sbudpout->pushedDown();
  s.udpIp = FromQString(form2_->Edit1->text());
  s.udpPort = FromQString(form2_->Edit2->text());
  s.formLeft = FrameCorner(this).x();
  s.formTop = FrameCorner(this).y();
  s.runAgain = form3_->CheckBox1->isChecked();
  s.stationId = FromQString(form2_->edid->text());
  s.form2Left = FrameCorner(form2_).x();
  s.form2Top = FrameCorner(form2_).y();
  // The degrees are those of the last "Save + close" or of the settings, while the two texts are
  // taken as they now stand in the fields.
  HomeLocation home = form2_->homeLocation();
  s.homeNorth = home.lat;
  s.homeEast = home.lon;
  s.homeNorthText = FromQString(form2_->ednorth->text());
  s.homeEastText = FromQString(form2_->edeast->text());
  s.homeUse = form2_->cblocal->isChecked();
  s.orlevoLeft = FrameCorner(orlevo_).x();
  s.orlevoTop = FrameCorner(orlevo_).y();
  const OrlevoSettings orlevo = orlevo_->collectSettings();
  s.contrast = orlevo.contrast;
  s.threshold = orlevo.threshold;
  s.contrastz = orlevo.contrastz;
  s.thresholdz = orlevo.thresholdz;
  s.ytspan = orlevo.ytspan;
  s.lastdir = orlevo.lastdir;
}

// A failed write opens a box and nothing more; the callers carry on with the shutdown.
void TForm1::save() {
  collectSettings();
  if (!SaveReceiverSettings(settingsPath(), settings_)) {
    dialogs_.messageBox({"Cannot write " + settingsPath().string(), "", DialogIcon::Error,
                         {DialogButton::Ok}});
  }
}

HomeLocation TForm1::homeLocation() const { return form2_->homeLocation(); }

// Hands the HTTP server a complete new set of values, not just the changed one. The set carries
// the controls of tuner A, not those of tuner B. Code that changes one of these controls without a
// connected signal has to call this itself, as InitForm() and applyStartOutcome() do.
void TForm1::updateHttpValues() {
  HttpPageValues v;
  v.stationId = FromQString(form2_->edid->text());
  HomeLocation home = homeLocation();
  v.homeLat = home.lat;
  v.homeLon = home.lon;
  v.homeUse = home.use;
  v.commandLine = commandLine_;
  v.tunerTypeA = session().tuner(kTunerA).typeCode;
  v.tunerAgcA = tuners_[kTunerA].tuneragc->pushedDown();
  v.gainA = gain_[kTunerA];
  v.rtlAgcA = tuners_[kTunerA].rtlagc->pushedDown();
  v.sendUdp = sbudpout->pushedDown();
  v.udpHost = FromQString(form2_->Edit1->text());
  v.udpPort = FromQString(form2_->Edit2->text());
  v.portbase = static_cast<int>(switches_.portbase);
  v.udptarget = static_cast<int>(switches_.udptarget);
  v.modeSA = tuners_[kTunerA].modes->pushedDown();
  v.modeACA = tuners_[kTunerA].modeac->pushedDown();
  v.listDown = sblist->pushedDown();
  v.orlevoVisible = orlevo_->isVisible();
  v.orlevoLive = orlevo_->liveDown();
  httpServer().setValues(v);
}

void TForm1::Timer1Timer() {
  if (statisticsTick_) statisticsTick_();
  // The steps are chained, not parallel: the second delay begins when the automatic start has
  // returned, so an error box during the start also holds back the minimising. With this window as
  // the context, a pending step is dropped if the window goes first.
  QTimer::singleShot(100, this, [this] {
    if (switches_.run) BitBtn1Click(false);
    QTimer::singleShot(333, this, [this] {
      if (switches_.min) minimiseToTray();
    });
  });
}

// ---- START / STOP -----------------------------------------------------------

StartRequest TForm1::startRequest() const {
  // The port travels as text; start() may answer with another text, which applyStartOutcome() puts
  // back into the field.
  StartRequest r;
  r.switches = switches_;
  r.udpHost = FromQString(form2_->Edit1->text());
  r.udpPortText = FromQString(form2_->Edit2->text());
  for (int id : {kTunerA, kTunerB}) {
    TunerSettings& t = r.tuners[id];
    t.frequency = entry_.stored(id == kTunerA ? EditedTuner::A : EditedTuner::B);
    t.sampleRate = rate_[id];
    t.gainDb = gain_[id];
    t.tunerAgc = tuners_[id].tuneragc->pushedDown();
    t.rtlAgc = tuners_[id].rtlagc->pushedDown();
  }
  return r;
}

// One button does both jobs, and its caption is the state: applyStartOutcome() sets "STOP" after a
// successful start, and from then on a click ends the program. Changing that caption means
// changing this comparison too.
void TForm1::BitBtn1Click(bool byUser) {
  if (ColorButton1->text() == QLatin1String("STOP")) {
    if (switches_.exitdialog &&
        dialogs_.messageBox({"Are you sure to exit?", "pellwin", DialogIcon::Question,
                             {DialogButton::Yes, DialogButton::No}}) != DialogButton::Yes) {
      return;
    }
    session().stop();
    // Set before endProgram(), so that a close event caused by quitting is accepted without a
    // second question or a second save.
    closing_ = true;
    save();
    endProgram();
    return;
  }
  // With the run switch the start belongs to Timer1Timer(), which passes byUser as false; a click
  // on START then does nothing.
  if (switches_.run && byUser) return;
  memo1->setVisible(true);
  AddLogLine("Started...");
  StartOutcome out = session().start(startRequest());
  applyStartOutcome(out);
}

// Carries the result of a start over to the controls. The port status, the port text and the error
// box are handled whether or not it succeeded; ok alone decides about the rest, so after a failure
// the button still reads START.
void TForm1::applyStartOutcome(const StartOutcome& out) {
  if (!out.portStatus.empty()) setStatus(3, out.portStatus);
  if (out.udpPortText) form2_->Edit2->setText(ToQString(*out.udpPortText));
  if (!out.errorBox.empty()) {
    dialogs_.messageBox({out.errorBox, "", DialogIcon::Error, {DialogButton::Ok}});
  }
  if (!out.ok) return;
  frameEntry().times().Reset();  // the sample rates were set
  // The suffix is appended once: after this the button reads STOP, which ends the program and
  // allows no further start.
  caption_ += out.captionSuffix;
  setWindowTitle(ToQString(caption_));
  // Without this, setRange() and setValue() below would run the slider's handler as if the user
  // had moved it.
  settingControls_ = true;
  for (int i : {kTunerA, kTunerB}) {
    auto id = TunerId(i);
    TunerWidgets& t = tuners_[id];
    const TunerOutcome& o = out.tuners[id];
    t.header->setText(ToQString(o.header));
    std::vector<std::string> entries;
    for (int g : o.info.gainEntries) entries.push_back(GainEntryText(g));
    t.cbgain->setItems(entries);
    // A tuner without gains still gets the one position 1, because a range from 1 to 0 would have
    // no meaning.
    t.tbgain->setRange(1, std::max<int>(1, static_cast<int>(o.info.gains.size())));
    // A negative entry leaves both controls where they are. Otherwise entry 4 selects slider
    // position 5.
    if (o.gainEntry >= 0) {
      t.cbgain->setItemIndex(o.gainEntry);
      t.tbgain->setValue(o.gainEntry + 1);
    }
    gain_[id] = o.gainDb;
    for (QWidget* w : std::initializer_list<QWidget*>{t.tuneragc, t.rtlagc, t.modes, t.modeac}) {
      w->setEnabled(true);
    }
    // The gain can be set by hand only while Tuner AGC is up.
    t.tbgain->setEnabled(!t.tuneragc->pushedDown());
    t.cbgain->setEnabled(!t.tuneragc->pushedDown());
    tuning_[id] = o.tuned ? TuningState::Tuned : TuningState::Failed;
    const EditedTuner edited = id == kTunerA ? EditedTuner::A : EditedTuner::B;
    // Only a tuner that took its frequency passes it to the demodulators; one that did not is
    // marked Failed and painted accordingly.
    if (o.tuned) demodulators().FrequencySet(ToTuner(id), entry_.stored(edited));
    paintPanel(id);
  }
  settingControls_ = false;
  BitBtn4->setEnabled(true);
  ColorButton1->setText(QStringLiteral("STOP"));
  ColorButton1->setStyleSheet(
      "QPushButton { background: #008000; color: #008000; font-weight: bold; }"
      "QPushButton:hover { background: #FF0000; }");
  started_ = true;
  std::string symbols = "DO-260A/B symbols: ";
  // The raw codes go into the line; the list model turns them into symbols when the line is drawn.
  for (char c = 2; c <= 8; ++c) {
    symbols += c;
    symbols += ' ';
  }
  AddLogLine(symbols);
  AddLogLine("Started ...");
  // The button is set from code, so the list is told directly as well. This follows the lines
  // above, which are added while the list is still down.
  if (!settings_.list) {
    sblist->setPushedDown(false);
    list().setListDown(false);
  }
  updateHttpValues();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The shutdown has run already, by STOP or by closeWithoutAsking(); asking or saving again would
  // repeat it.
  if (closing_) {
    event->accept();
    return;
  }
  if (switches_.exitdialog &&
      dialogs_.messageBox({"Are you sure to exit?", "pellwin", DialogIcon::Question,
                           {DialogButton::Yes, DialogButton::No}}) != DialogButton::Yes) {
    event->ignore();
    return;
  }
  // Runs before the event is accepted, while the controls that save() reads still stand.
  runShutdown();
  event->accept();
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The instructions screen is shown during the start-up, before this
  // window: once this window is up (after this event), it goes above it.
  if (form3_->isVisible()) QTimer::singleShot(0, form3_, [this] { form3_->raise(); });
}

// The same end as a confirmed close, but the window is hidden directly and no question is put. A
// second call returns at once.
void TForm1::closeWithoutAsking() {
  if (closing_) return;
  runShutdown();
  hide();
}

// The order counts. closing_ comes first, so a close event arriving meanwhile, for instance while
// save() shows its error box, does not start a second shutdown. The session stops before the list
// is written to the log and the settings are collected, and the call to quit comes last.
void TForm1::runShutdown() {
  closing_ = true;
  session().stop();
  if (list().logOpen()) list().AppendAllToLog();
  save();
  tray_->remove();
  endProgram();
}

// Hides the other windows before quitting. quit_ defaults to leaving the application's event loop;
// an empty one is skipped.
void TForm1::endProgram() {
  form2_->hide();
  form3_->hide();
  orlevo_->hide();
  if (quit_) quit_();
}

// ---- list and status --------------------------------------------------------

void TForm1::AddLogLine(const std::string& line) {
  // A failed write to the log opens a box; the view is brought up to date either way.
  if (!list().AddLogLine(line)) {
    dialogs_.messageBox({"Cannot write " + list().logPath().string(), "", DialogIcon::Error,
                         {DialogButton::Ok}});
  }
  syncList();
}

void TForm1::syncList() {
  // This call does the work of a pending refresh, so that one is dropped. The view jumps to the
  // end only if the rows changed, so a user who scrolled back keeps the place while the list is
  // quiet.
  listRefresh_->stop();
  if (listModel_->sync()) memo1->scrollToBottom();
}

void TForm1::scheduleListSync() {
  // A running timer is left alone: restarting it for each line would put the refresh off for as
  // long as lines keep coming. As it is, the first change sets the moment and later ones join it.
  if (!listRefresh_->isActive()) listRefresh_->start();
}

std::vector<std::string> TForm1::listLines() const {
  std::vector<std::string> out;
  for (const auto& l : list().lines()) out.push_back(l.text);
  return out;
}

// panel counts from 0 to 7, one for each label made in buildControls(), and is not checked.
void TForm1::setStatus(int panel, const std::string& text) {
  statusPanels_[static_cast<std::size_t>(panel)]->setText(ToQString(text));
}

std::string TForm1::statusText(int panel) const {
  return FromQString(statusPanels_[static_cast<std::size_t>(panel)]->text());
}

// number runs from 1 to 15. A dark lamp is drawn grey whatever its colour, so the state and the
// colour are also kept as properties, where they can be read without parsing the style sheet.
void TForm1::setLed(int number, const char* colour, bool on) {
  QLabel* led = leds[static_cast<std::size_t>(number - 1)];
  QString c = on ? QString::fromLatin1(colour) : QStringLiteral("#303030");
  led->setStyleSheet("border-radius: 6px; background: " + c + ";");
  led->setProperty("ledOn", on);
  led->setProperty("ledColour", QString::fromLatin1(colour));
}

// Relies on the display text having seven characters, which FrequencyEntry keeps up during an
// entry as well by shifting digits in and not appending them.
void TForm1::showFrequency(TunerId id) {
  EditedTuner t = id == kTunerA ? EditedTuner::A : EditedTuner::B;
  const std::string& d = entry_.display(t);
  QString colour = entry_.white(t) ? QStringLiteral("#FFFFFF") : QStringLiteral("#00FF00");
  for (int i = 0; i < 7; ++i) {
    tuners_[id].digits[i]->setText(QString(QChar(d[static_cast<std::size_t>(i)])));
    tuners_[id].digits[i]->setStyleSheet("color: " + colour + ";");
  }
}

void TForm1::paintPanel(TunerId id) {
  // Indexed by the value of TuningState: the colours must stay in the order of that enum, and a
  // new state needs an entry here.
  static const char* const kColours[] = {"#808080", "#000000", "#FF8000"};
  tuners_[id].panel->setStyleSheet(QString("QFrame#%1 { background: %2; }")
                                       .arg(tuners_[id].panel->objectName(),
                                            kColours[static_cast<int>(tuning_[id])]));
}


}  // namespace pellwin
