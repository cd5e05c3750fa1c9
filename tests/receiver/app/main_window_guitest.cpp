/*
 * Drives the receiver's main window as a whole, with replayed tuners, scripted dialog answers, a
 * fixed clock and a counted quit in place of the real surroundings. A test calls make() with
 * command line switches, after writing pellwin.ini where it needs stored settings, then start()
 * where the tuners must run, and acts through clicks, key presses or direct calls. Results are
 * read from the controls, the list lines, the rows of the view, loopback sockets and the saved
 * settings. Decoder lines arrive on their own once started, so tests wait for conditions or stop
 * the session before comparing.
 */
#include "receiver/app/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListView>
#include <QPushButton>
#include <QTcpSocket>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "fixtures/iq_synth.h"
#include "fixtures/temp_folder.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "receiver/app/config_dialog.h"
#include "receiver/app/nag_screen.h"
#include "receiver/device/sdr_device_control.h"
#include "receiver/app/tray.h"
#include "../start_stop_test_helpers.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/speed_button.h"
#include "wingrab/window_grab.h"

using namespace pellwin;

namespace {

using namespace start_stop_test;
namespace fs = std::filesystem;

// Scripted answers; while a box is "up", what the desktop does meanwhile.
class DesktopDialogs : public ScriptedDialogs {
 public:
  // Runs inside messageBox(), before the scripted answer is returned, so the caller still regards
  // its box as open. Empty means nothing happens meanwhile.
  std::function<void()> whileBoxIsUp;
  DialogButton messageBox(const MessageBoxRequest& request) override {
    if (whileBoxIsUp) whileBoxIsUp();
    return ScriptedDialogs::messageBox(request);
  }
};

class MainWindow : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("pellwin_window");
    ASSERT_FALSE(folder_.empty());
    // The window's servers listen at fixed offsets from this base, such as +1 for raw frames, +4
    // for SBS and +8 for HTTP; a base of 0 ends the test here.
    base_ = FreePortBase();
    ASSERT_NE(base_, 0u);
  }
  void TearDown() override {
    // The window goes first, so its program folder still exists while it is torn down.
    window_.reset();
    fs::remove_all(folder_);
  }

  // Builds the window on the test's folder and initialises it. A second call in the same test,
  // after window_.reset(), finds the same folder and therefore the settings left there, which is
  // how a later program start is played through.
  void make(std::vector<std::string> args, ReplayOptions replay = ReplayOf()) {
    ReceiverWindowSetup setup;
    setup.dialogs = &dialogs_;
    setup.clock = &clock_;
    setup.programFolder = folder_;
    setup.args = std::move(args);
    setup.commandLine = "\"/opt/pellwin\"";
    for (const auto& a : setup.args) setup.commandLine += " " + a;
    // Stands in for the desktop's launcher, which no test starts.
    setup.openDocument = [this](const QUrl& url) {
      opened_.push_back(url);
      return documentOpens_;
    };
    // MakeReceiver() reads the setup, so it has to run before the setup is moved into the window.
    // The replay stands in for the tuner hardware, and the servers are bound to the loopback
    // address.
    setup.receiver = MakeReceiver(setup, std::make_unique<ReplayDevice>(std::move(replay)),
                                  QHostAddress::LocalHost);
    window_ = std::make_unique<TForm1>(std::move(setup));
    // Quitting is only counted; the test process has to live on to look at the window afterwards.
    // The hooks are set before InitForm(), so they are in place for whatever it does.
    window_->setQuit([this] { ++quits_; });
    // Reports any library as present, so a start does not depend on what is installed on the test
    // machine.
    window_->session().setLibraryCheck([](const char*) { return true; });
    window_->InitForm();
  }
  std::string portbase() const { return "-portbase=" + std::to_string(base_); }
  // Joins the digit labels in order, blanks included, into the same kind of seven-character text
  // that the frequency entry uses.
  std::string display(TunerId id) const {
    std::string text;
    for (QLabel* l : window_->tunerControls(id).digits) text += l->text().toStdString();
    return text;
  }
  bool logged(const std::string& line) const { return Contains(window_->listLines(), line); }
  void typeKeys(const std::string& keys) {
    // Hands the characters straight to the window's handler, past Qt's event delivery and focus;
    // the tests that send QKeyEvents cover that path.
    for (char c : keys) window_->FormKeyPress(c);
  }
  void start() {
    // The argument tells a user's click (true) from a call by the program (false); with -run a
    // user's click is ignored, so the program's form is used here.
    window_->BitBtn1Click(false);
    ASSERT_TRUE(window_->started());
  }
  // The rows the list view shows.
  int shownRows() const { return window_->memo1->model()->rowCount(); }
  QVariant shownRow(int row, int role = Qt::DisplayRole) const {
    return window_->memo1->model()->index(row, 0).data(role);
  }

  fs::path folder_;
  std::uint32_t base_ = 0;
  DesktopDialogs dialogs_;
  // The log file's name carries this time as its stamp, which lets TogglesOfTheList know the name
  // beforehand.
  FakeClock clock_{UtcTimePoint(2026, 12, 17, 4, 0, 0)};
  std::unique_ptr<TForm1> window_;
  int quits_ = 0;
  std::vector<QUrl> opened_;  // what went to the stand-in launcher
  bool documentOpens_ = true;
};

TEST_F(MainWindow, FirstStartShowsDefaultsCountsTheRunAndListsTheHeader) {
  make({"-nonag", portbase()});
  EXPECT_EQ(display(kTunerA), "1090000");
  EXPECT_EQ(display(kTunerB), "1090000");
  // The window is still open, so the count of 1 was written during make() and not saved by a
  // close.
  EXPECT_EQ(IniFile(window_->settingsPath()).readInteger("run", "count", 0), 1);
  EXPECT_FALSE(window_->nagScreen()->isVisible());
  auto lines = window_->listLines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], std::string(40, '='));
  EXPECT_EQ(lines[1].rfind("pellwin V ", 0), 0u);
  // Just the arguments are listed, without the quoted program path that make() puts in front of
  // them.
  EXPECT_EQ(lines[3], "Command line: -nonag " + portbase());
  EXPECT_EQ(lines[4], "");
  // Gain and the max/min search need running tuners, so both controls stay disabled until START.
  EXPECT_FALSE(window_->tunerControls(kTunerA).cbgain->isEnabled());
  EXPECT_FALSE(window_->BitBtn4->isEnabled());
}

TEST_F(MainWindow, InstructionsScreenUnlessNonagOrDontShowAgain) {
  make({portbase()});
  EXPECT_TRUE(window_->nagScreen()->isVisible());
  // isVisibleTo() asks whether the box would show if its screen did, so the same check also works
  // below, where the screen itself stays hidden.
  EXPECT_FALSE(window_->nagScreen()->CheckBox1->isVisibleTo(window_->nagScreen()));
  window_.reset();

  {
    // The inner block closes the stream, and with it flushes the text, before make() reads the
    // settings.
    std::ofstream out(folder_ / "pellwin.ini");
    out << "[run]\ncount=5\nagain=1\n";
  }
  make({portbase()});
  EXPECT_FALSE(window_->nagScreen()->isVisible());
  EXPECT_TRUE(window_->nagScreen()->CheckBox1->isVisibleTo(window_->nagScreen()));
}

// The box of a wrong entry is owned by the main window; when it closes, the
// desktop gives the focus back to its owner, which comes to the front.
TEST_F(MainWindow, ConfigDialogStaysAboveTheMainWindowAfterItsErrorBox) {
  make({"-nonag", portbase()});
  window_->show();
  window_->sbudp->click();
  TForm2* config = window_->configDialog();
  // The stacking order is asked of the X server, since Qt's own state does not tell which of two
  // top-level windows lies above the other.
  wingrab::XDisplay screen;
  ASSERT_TRUE(screen.connected());
  const auto main = static_cast<std::uint32_t>(window_->winId());
  const auto dialog = static_cast<std::uint32_t>(config->winId());
  ASSERT_TRUE(WaitUntil([&] { return screen.above(dialog, main); }, 5000));

  // The scripted box never appears on screen, so this raises its owner as the desktop would. An
  // ASSERT inside the lambda leaves only the lambda, not the test.
  dialogs_.whileBoxIsUp = [&] {
    window_->raise();
    ASSERT_TRUE(WaitUntil([&] { return screen.above(main, dialog); }, 5000));
  };
  config->ednorth->setText("N 51");  // no degrees
  dialogs_.answerMessage(DialogButton::Ok);
  config->Button1->click();
  ASSERT_EQ(dialogs_.calls().back().message.text, "Conversion error for home location");
  // A wrong home location keeps the dialog open for correction, and it has to come back above the
  // window that the box brought forward.
  EXPECT_TRUE(config->isVisible());
  EXPECT_TRUE(WaitUntil([&] { return screen.above(dialog, main); }, 5000));
}

TEST_F(MainWindow, StartFillsTheControlsAndCloseSavesTheSettings) {
  {
    // Just tuner B gets stored values: with tuneragc1=0 its gain list is usable after START, while
    // A keeps the default AGC and a disabled list.
    std::ofstream out(folder_ / "pellwin.ini");
    out << "[sdr]\nfreqB=1089000000\ngain1=49.6\ntuneragc1=0\n";
  }
  make({"-nonag", portbase()});
  EXPECT_EQ(display(kTunerB), "1089000");
  start();
  EXPECT_EQ(window_->ColorButton1->text(), "STOP");
  EXPECT_EQ(window_->statusText(3), "TCP Port: " + std::to_string(base_ + 1));
  const TunerWidgets& b = window_->tunerControls(kTunerB);
  EXPECT_EQ(b.cbgain->count(), 29);
  // The stored "49.6" is matched to an entry of the 29 gains that the device reports, which are in
  // the list once the tuners have started.
  EXPECT_EQ(b.cbgain->itemText(b.cbgain->itemIndex()), "49.6 dB");
  EXPECT_TRUE(b.cbgain->isEnabled());  // tuner AGC is off for B
  EXPECT_FALSE(window_->tunerControls(kTunerA).cbgain->isEnabled());
  EXPECT_TRUE(window_->BitBtn4->isEnabled());
  EXPECT_EQ(window_->tuning(kTunerB), TuningState::Tuned);
  EXPECT_TRUE(logged("B: Freq set: \"1089000000 Hz\""));
  EXPECT_TRUE(logged("Started ..."));

  // Closing stops both reader threads, writes the settings and asks to quit once.
  window_->close();
  EXPECT_EQ(quits_, 1);
  EXPECT_FALSE(window_->session().readerRunning(kTunerA));
  EXPECT_FALSE(window_->session().readerRunning(kTunerB));
  IniFile ini(window_->settingsPath());
  EXPECT_EQ(ini.readInteger("sdr", "freqB", 0), 1'089'000'000);
  EXPECT_EQ(ini.readString("sdr", "gain"), "22.9");  // adjusted to the middle entry
  EXPECT_EQ(ini.readString("sdr", "gain1"), "49.6");
  EXPECT_FALSE(ini.readBool("sdr", "tuneragc1", true));
  // Saving on close leaves the run count alone; the one increment belongs to the start.
  EXPECT_EQ(ini.readInteger("run", "count", 0), 1);
}

TEST_F(MainWindow, ErrorBoxesHaveNoCaptionOnlyTheExitQuestionIsPellwins) {
  make({"-nonag", "-exitdialog", portbase()});
  // The text is checked when START is pressed, so "x" gets as far as the port conversion and ends
  // the start with a box.
  window_->configDialog()->Edit2->setText("x");
  dialogs_.answerMessage(DialogButton::Ok);
  window_->BitBtn1Click(false);  // START stops at the UDP port
  ASSERT_EQ(dialogs_.calls().size(), 1u);
  EXPECT_EQ(dialogs_.calls()[0].message.text, "'x' is not a valid integer value");
  EXPECT_EQ(dialogs_.calls()[0].message.caption, "");

  fs::remove(window_->settingsPath());
  // A directory under the settings file's name makes the save fail, whatever rights the test runs
  // with.
  fs::create_directory(window_->settingsPath());  // cannot be written
  // Answers are used up in order: Yes to the exit question, then Ok to the box about the settings
  // that could not be written.
  dialogs_.answerMessage(DialogButton::Yes).answerMessage(DialogButton::Ok);
  window_->close();
  ASSERT_EQ(dialogs_.calls().size(), 3u);
  EXPECT_EQ(dialogs_.calls()[1].message.text, "Are you sure to exit?");
  EXPECT_EQ(dialogs_.calls()[1].message.caption, "pellwin");
  EXPECT_EQ(dialogs_.calls()[2].message.text, "Cannot write " + window_->settingsPath().string());
  EXPECT_EQ(dialogs_.calls()[2].message.caption, "");
}

TEST_F(MainWindow, TitlesNameTheProgramAndHelpOpensTheReadmeBesideIt) {
  make({"-nonag", portbase()});
  EXPECT_EQ(window_->windowTitle(), "pellwin");
  EXPECT_EQ(window_->nagScreen()->windowTitle(), "pellwin");
  EXPECT_EQ(window_->configDialog()->windowTitle(), "tavrix");
  window_->sbhelp->click();
  ASSERT_EQ(opened_.size(), 1u);
  const fs::path readme = opened_[0].toLocalFile().toStdString();
  EXPECT_EQ(readme, fs::path(SUITE_BINARY_DIR) / "bin" / "README.md");
  std::ifstream copy(readme), original(fs::path(SUITE_SOURCE_DIR) / "README.md");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string copyText((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
  std::string originalText((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
  // Two files that failed to open would both read as empty and compare equal, so the copy must
  // have content first.
  EXPECT_FALSE(copyText.empty());
  EXPECT_EQ(copyText, originalText);
}

// The "?" button tells what it does when the pointer rests on it; a click
// that no program could open the README for says so in the list, with the
// file's path.
TEST_F(MainWindow, HelpButtonHasAHintAndListsAReadmeItCouldNotOpen) {
  make({"-nonag", portbase()});
  window_->show();
  const QPoint centre = window_->sbhelp->rect().center();
  // The event is made by hand, with the local and the global position, because no real pointer
  // rests on the button during the test.
  QHelpEvent rest(QEvent::ToolTip, centre, window_->sbhelp->mapToGlobal(centre));
  QApplication::sendEvent(window_->sbhelp, &rest);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), "Open the help (README.md) in your document viewer");
  QToolTip::hideText();

  const fs::path readme = TForm1::HelpFile();
  struct Case {
    const char* name;
    bool opens;
    std::vector<std::string> newRows;
  };
  const Case cases[] = {
      {"a viewer opens it", true, {}},
      {"no program could open it", false, {"Cannot open " + readme.string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    documentOpens_ = c.opens;
    opened_.clear();
    const int before = shownRows();
    window_->sbhelp->click();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].toLocalFile().toStdString(), readme.string());
    std::vector<std::string> added;
    // The rows are read directly after the click, without waiting for a refresh, so the message
    // has to be in the view by then.
    for (int row = before; row < shownRows(); ++row)
      added.push_back(shownRow(row).toString().toStdString());
    EXPECT_EQ(added, c.newRows);
  }
}

TEST_F(MainWindow, AUserClickIsIgnoredWithRunAndStartFailsOnOneDevice) {
  make({"-nonag", "-run", portbase()});
  window_->BitBtn1Click(true);
  EXPECT_FALSE(logged("Started..."));
  window_.reset();

  // One replayed device where two are needed: START gives up with a line in the list, and the
  // button keeps its START text.
  make({"-nonag", portbase()}, ReplayOf(1));
  window_->BitBtn1Click(true);
  EXPECT_TRUE(logged("ABORT: needs exactly 2 RTLSDR devices connected."));
  EXPECT_EQ(window_->ColorButton1->text(), "START");
  EXPECT_FALSE(window_->started());
}

TEST_F(MainWindow, KeyboardFrequencyEntryOnlyAfterStart) {
  make({"-nonag", portbase()});
  // Before START the key is not consumed, so it opens no entry.
  EXPECT_FALSE(window_->FormKeyPress('A'));
  start();
  typeKeys("A1090\r");
  EXPECT_TRUE(logged("A: Freq set: \"1090000 Hz\""));
  EXPECT_EQ(window_->frequencyEntry().stored(EditedTuner::A), 1'090'000u);
  // The typed digits stay as entered, filled with blanks; FrequencyDisplayText() would give "
  // 01090" for the same 1,090,000 Hz.
  EXPECT_EQ(display(kTunerA), "   1090");
  typeKeys("B1090000");
  EXPECT_EQ(window_->frequencyEntry().stored(EditedTuner::B), 1'090'000'000u);
  window_->close();
  // The settings hold plain Hz, so the short entry is saved as 1090000 and not as the kHz digits
  // on display.
  EXPECT_EQ(IniFile(window_->settingsPath()).readInteger("sdr", "freqA", 0), 1'090'000);
}

TEST_F(MainWindow, FailedTuningTurnsThePanelOrange) {
  ReplayOptions o = ReplayOf();
  // START tunes to 1,090,000,000 Hz, above this limit, and succeeds; "A1090" with Enter then asks
  // for 1,090,000 Hz, which the replay refuses.
  o.minFreqHz = 1'000'000'000;
  make({"-nonag", portbase()}, o);
  start();
  EXPECT_EQ(window_->tuning(kTunerA), TuningState::Tuned);
  typeKeys("A1090\r");
  EXPECT_EQ(window_->tuning(kTunerA), TuningState::Failed);
  EXPECT_TRUE(logged("A: Cannot set freq:-1"));
}

TEST_F(MainWindow, StopAsksWithExitdialog) {
  make({"-nonag", "-exitdialog", portbase()});
  start();
  // No leaves everything running: the quit count stays at 0 and the reader of tuner A goes on.
  dialogs_.answerMessage(DialogButton::No);
  window_->BitBtn1Click(true);
  EXPECT_EQ(quits_, 0);
  EXPECT_TRUE(window_->session().readerRunning(kTunerA));
  // Yes makes STOP shut down the readers and quit, the same work a close does, so the close
  // further down must not repeat it.
  dialogs_.answerMessage(DialogButton::Yes);
  window_->BitBtn1Click(true);
  EXPECT_EQ(quits_, 1);
  EXPECT_FALSE(window_->session().readerRunning(kTunerA));
  EXPECT_EQ(dialogs_.calls().back().message.text, "Are you sure to exit?");
  window_->close();  // the close after STOP runs nothing again
  EXPECT_EQ(quits_, 1);
}

TEST_F(MainWindow, ConfigDialogReadsTheHomeLocation) {
  make({"-nonag", portbase()});
  // Opening the dialog releases the UDP output button and switches sending off, so the button is
  // pressed first to give it something to undo.
  window_->sbudpout->setPushedDown(true);
  window_->sbudp->click();
  EXPECT_FALSE(window_->sbudpout->pushedDown());
  EXPECT_FALSE(window_->session().services().sendUdp());
  TForm2* config = window_->configDialog();
  ASSERT_TRUE(config->isVisible());

  config->ednorth->setText("N 51");
  config->edeast->setText("E7 2.5");
  dialogs_.answerMessage(DialogButton::Ok);
  config->Button1->click();
  EXPECT_EQ(dialogs_.calls().back().message.text, "Conversion error for home location");
  EXPECT_TRUE(config->isVisible());
  // A refused latitude leaves the home location as a whole untouched, although the longitude typed
  // with it was valid.
  EXPECT_EQ(window_->homeLocation().lat, 0.0);

  config->ednorth->setText("S0 30");
  // The location is now valid and is taken over even though the port is not. Unlike a location
  // error, a port error still closes the dialog after its box.
  config->Edit2->setText("x");
  dialogs_.answerMessage(DialogButton::Ok);
  config->Button1->click();
  EXPECT_EQ(dialogs_.calls().back().message.text, "Conversion error for port");
  EXPECT_FALSE(config->isVisible());
  EXPECT_DOUBLE_EQ(window_->homeLocation().lat, -0.5);
  EXPECT_DOUBLE_EQ(window_->homeLocation().lon, 7 + 2.5 / 60);
  // The flight table holds a home position of its own, which must change together with the
  // window's.
  EXPECT_DOUBLE_EQ(window_->flightTable().home.lat, -0.5);
}

TEST_F(MainWindow, FramesReachTheLoopbackClients) {
  make({"-nonag", portbase()});
  start();
  QTcpSocket raw, sbs;
  QByteArray rawBytes, sbsBytes;
  QObject::connect(&raw, &QTcpSocket::readyRead, [&] { rawBytes += raw.readAll(); });
  QObject::connect(&sbs, &QTcpSocket::readyRead, [&] { sbsBytes += sbs.readAll(); });
  raw.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(base_ + 1));
  sbs.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(base_ + 4));
  // Both servers must know their client before the frame goes in; otherwise it could be sent out
  // before anyone is there to receive it.
  ASSERT_TRUE(WaitUntil([&] {
    return window_->session().services().hasRawClient() &&
           window_->session().services().anySbsClient();
  }));

  // Identification squitter of 4840D6 ("KLM1023").
  const std::uint8_t frame[14] = {0x8D, 0x48, 0x40, 0xD6, 0x20, 0x2C, 0xC3,
                                  0x71, 0xC3, 0x2C, 0xE0, 0x57, 0x60, 0x98};
  window_->frameEntry().BeginBuffer(Tuner::A);
  // Fed in directly, the frame takes the same way out as a decoded one. It holds no 0x1A byte, so
  // the escaping leaves it in one piece and the search for its 14 bytes finds it.
  EXPECT_EQ(window_->frameEntry().ModeSFrame(Tuner::A, frame, 1000, 80), FrameFate::Output);
  // The running replay may send frames of its own first: look for ours.
  const QByteArray ours = QByteArray::fromHex("8D4840D6202CC371C32CE0576098");
  ASSERT_TRUE(WaitUntil([&] { return rawBytes.contains(ours) && sbsBytes.contains("4840D6"); }));
  // A long frame: escape and type "3", then the time stamp and the level
  // (7 bytes, each possibly doubled as an escape) before the frame.
  const qsizetype at = rawBytes.indexOf(ours);
  // The literal is split because "\x1A3" would be read as a single hex escape. Searching backwards
  // from the frame finds the header nearest to it, not that of an earlier frame.
  const qsizetype header = rawBytes.lastIndexOf(QByteArray("\x1A" "3"), at);
  ASSERT_GE(header, 0);
  EXPECT_GE(at - header, 2 + 7);
  // The distance is 9 when no byte between is doubled (2 + 7) and 16 when all seven are (2 + 14).
  EXPECT_LE(at - header, 2 + 14);
  EXPECT_TRUE(sbsBytes.contains("AIR,")) << sbsBytes.toStdString();
}

TEST_F(MainWindow, HttpSwitchOpensTheStatusPage) {
  make({"-nonag", "-http", portbase()});
  window_->configDialog()->edid->setText("STN9");
  // The station name is taken over by the dialog's button, and here before START; it reappears in
  // the HOME line of the page.
  window_->configDialog()->Button1->click();  // home texts empty: closes at once
  start();
  EXPECT_TRUE(logged("HTTP server port opened: " + std::to_string(base_ + 8)));

  // Fetches the page over a new connection each time. The wait ends when the text "Orlevo=" has
  // arrived or the server has hung up, so a failed request returns what came instead of blocking.
  auto statusPage = [&] {
    QTcpSocket http;
    QByteArray answer;
    QObject::connect(&http, &QTcpSocket::readyRead, [&] { answer += http.readAll(); });
    http.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(base_ + 8));
    EXPECT_TRUE(WaitUntil([&] { return http.state() == QAbstractSocket::ConnectedState; }));
    http.write("GET /table4 HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(WaitUntil([&] {
      return answer.contains("Orlevo=") || http.state() == QAbstractSocket::UnconnectedState;
    }));
    return answer;
  };
  QByteArray answer = statusPage();
  EXPECT_TRUE(answer.startsWith("HTTP/1.")) << answer.toStdString();
  EXPECT_TRUE(answer.contains("Pellwin - Version=V ")) << answer.toStdString();
  EXPECT_TRUE(answer.contains("HOME=0:0:0:STN9\n")) << answer.toStdString();
  EXPECT_TRUE(answer.contains("TUNER=5\n")) << answer.toStdString();
  EXPECT_TRUE(answer.contains("IP=" + QByteArray::number(base_) + ":0\n")) << answer.toStdString();

  // The page follows the controls: manual gain from the track bar (third entry, 1.4 dB).
  window_->tunerControls(kTunerA).tuneragc->click();
  // The track bar counts the gains from 1, so position 3 selects the third entry. A was switched
  // from AGC to manual gain just before.
  window_->tunerControls(kTunerA).tbgain->setValue(3);
  answer = statusPage();
  EXPECT_TRUE(answer.contains("GAIN=0:1.4:1\n")) << answer.toStdString();
}

TEST_F(MainWindow, WithoutHttpSwitchNoHttpServer) {
  make({"-nonag", portbase()});
  start();
  EXPECT_FALSE(window_->httpServer().active());
}

// Where the desktop shows no tray (as on the tests' display) the window is
// minimised instead of hidden, so the desktop can bring it back.
void ExpectSentToTheTray(TForm1& window) {
  // These three hold with or without a tray on the desktop; what differs below is whether the
  // widget is hidden or minimised.
  EXPECT_TRUE(window.inTray());
  EXPECT_TRUE(window.tray()->shown());
  EXPECT_FALSE(window.frameEntry().switches.mainVisible);
  if (ReceiverTray::available()) {
    EXPECT_FALSE(window.isVisible());
  } else {
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
  }
}

TEST_F(MainWindow, MinimiseGoesToTheTrayAndAClickBringsTheWindowBack) {
  make({"-nonag", portbase()});
  window_->show();
  window_->setWindowState(Qt::WindowMinimized);
  // The way to the tray may be finished only after the state change has been processed, so the
  // test waits for it.
  ASSERT_TRUE(WaitUntil([&] { return window_->tray()->shown(); }, 3000));
  ExpectSentToTheTray(*window_);
  EXPECT_EQ(window_->tray()->tip(), "Pellwin");
  // The signal is emitted directly, as there may be no icon on this display to click.
  emit window_->tray()->clicked();
  EXPECT_TRUE(window_->isVisible());
  EXPECT_FALSE(window_->isMinimized());
  EXPECT_FALSE(window_->tray()->shown());
  EXPECT_TRUE(window_->frameEntry().switches.mainVisible);
}

TEST_F(MainWindow, WithoutATrayTheDesktopBringsTheMinimisedWindowBack) {
  if (ReceiverTray::available()) GTEST_SKIP() << "a tray is there: the window is hidden";
  make({"-nonag", portbase()});
  window_->show();
  window_->setWindowState(Qt::WindowMinimized);
  ASSERT_TRUE(WaitUntil([&] { return window_->inTray(); }, 3000));
  // The checks follow without a wait, so the return has to be handled within the state change
  // itself.
  window_->setWindowState(Qt::WindowNoState);  // as the desktop restores it
  EXPECT_FALSE(window_->inTray());
  EXPECT_FALSE(window_->tray()->shown());
  EXPECT_TRUE(window_->frameEntry().switches.mainVisible);
  window_->setWindowState(Qt::WindowMinimized);  // and minimising works again
  ASSERT_TRUE(WaitUntil([&] { return window_->inTray(); }, 3000));
  EXPECT_TRUE(window_->isMinimized());
}

TEST_F(MainWindow, RunAndMinStartByThemselvesAndGoToTheTray) {
  make({"-nonag", "-run", "-min", portbase()});
  window_->show();
  // Nothing is clicked here: -run has to start the tuners and -min to minimise the window, both
  // after it is shown.
  ASSERT_TRUE(WaitUntil([&] { return window_->tray()->shown(); }, 8000));
  EXPECT_TRUE(window_->started());
  ExpectSentToTheTray(*window_);
}

TEST_F(MainWindow, KeysReachTheFrequencyEntryFromAnyControl) {
  make({"-nonag", portbase()});
  start();
  auto press = [&](int key, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    // The event goes to the list and not to the window, so it arrives just if the window picks up
    // keys meant for its controls.
    QApplication::sendEvent(window_->memo1, &event);
  };
  press(Qt::Key_B, "b");
  // Qt's digit key codes are consecutive, so '7' becomes Qt::Key_7. The three digits and Return
  // give 740 kHz, stored as 740,000 Hz.
  for (char c : std::string("740")) press(Qt::Key_0 + (c - '0'), QString(QChar(c)));
  press(Qt::Key_Return, "\r");
  EXPECT_EQ(window_->frequencyEntry().stored(EditedTuner::B), 740'000u);
  EXPECT_TRUE(logged("B: Freq set: \"740000 Hz\""));
}

// The list has the focus during an entry, and its type-ahead would jump to
// a line beginning with the digits typed.
TEST_F(MainWindow, DigitsOfAFrequencyEntryDoNotMoveTheList) {
  make({"-nonag", portbase()});
  start();
  // With the readers stopped, the line added next stays the last row, and target keeps pointing at
  // it.
  window_->session().stop();  // no decoder lines meanwhile
  window_->AddLogLine("740 is where the type-ahead would jump");
  const int target = shownRows() - 1;
  auto press = [&](int key, char c) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(window_->memo1, &event);
  };
  press(Qt::Key_B, 'b');
  for (char c : std::string("740")) press(Qt::Key_0 + (c - '0'), c);
  EXPECT_EQ(window_->frequencyEntry().digitsTyped(), 3);
  // Had the digits also reached the list, its type-ahead would have made the "740 ..." line the
  // current row.
  EXPECT_NE(window_->memo1->currentIndex().row(), target);
  // Esc ends the entry, so that the next digit belongs to the list again.
  press(Qt::Key_Escape, 27);
  // Outside an entry the list still takes a digit for its type-ahead.
  press(Qt::Key_7, '7');
  EXPECT_EQ(window_->memo1->currentIndex().row(), target);
}

TEST_F(MainWindow, TogglesOfTheList) {
  make({"-nonag", portbase()});
  window_->scsync->setChecked(true);
  EXPECT_EQ(window_->statusText(7), "Waiting for sync packets ...");
  // The check box also sets the switch that the frame path reads, so the box and the decoding side
  // stay in step.
  EXPECT_TRUE(window_->frameEntry().switches.offset);
  window_->scsync->setChecked(false);
  EXPECT_EQ(window_->statusText(7), "");

  window_->sctime->setChecked(true);
  EXPECT_TRUE(window_->frameEntry().switches.timeDisplay);

  window_->sclog->setChecked(true);
  fs::path log = folder_ / "pell.win-261217-040000.log";
  EXPECT_TRUE(fs::exists(log));
  // Checking the box creates the log but writes nothing yet; the lines follow when it is
  // unchecked.
  EXPECT_EQ(fs::file_size(log), 0u);
  window_->sclog->setChecked(false);  // the whole list goes to the log
  EXPECT_GT(fs::file_size(log), 0u);
}

TEST_F(MainWindow, CntrTurnsOnTheTimeStampsAndWidensTheWindow) {
  make({"-nonag", "-cntr", portbase()});
  // Just the command line asked for time stamps; the check box and the switch behind it must both
  // show it.
  EXPECT_TRUE(window_->sctime->isChecked());
  EXPECT_TRUE(window_->frameEntry().switches.timeDisplay);
  EXPECT_EQ(window_->width(), 878);
}

TEST_F(MainWindow, MaxMinSearchesTunerAAndTunesBack) {
  ReplayOptions o = ReplayOf();
  // The limits give the replayed tuner a bounded range for the search to run through.
  o.minFreqHz = 24'000'000;
  o.maxFreqHz = 1'766'000'000;
  make({"-nonag", portbase()}, o);
  window_->BitBtn4->click();  // nothing before START
  EXPECT_FALSE(logged("Searching frequencies...please wait..."));
  start();
  window_->BitBtn4->click();
  // Both messages are checked directly after the click, so the search runs to its end within it.
  EXPECT_TRUE(logged("Searching frequencies...please wait..."));
  EXPECT_TRUE(logged("Max/min/gap search completed..."));
  // The search leaves the tuner elsewhere, so its last act has to be tuning back to the frequency
  // in use before.
  EXPECT_EQ(window_->listLines().back(), "A: Freq set: \"1090000000 Hz\"");
}

// ---- demodulators and the statistics tick ------------------------------------

TEST_F(MainWindow, DemodulatorsFollowTheModeButtonsTheTunedFrequencyAndNewp) {
  make({"-nonag", "-newp", portbase()});
  // A reference, so each check below reads the flags as they stand after the step before it.
  const ReceiverDemodulators& d = window_->demodulators();
  EXPECT_TRUE(d.controls(Tuner::A).modeS);
  EXPECT_FALSE(d.controls(Tuner::A).modeAC);
  EXPECT_FALSE(d.controls(Tuner::A).at1090MHz);  // nothing tuned before START
  EXPECT_TRUE(d.controls(Tuner::B).relativeFraming);
  start();
  EXPECT_TRUE(d.controls(Tuner::A).at1090MHz);
  EXPECT_TRUE(d.controls(Tuner::B).at1090MHz);

  typeKeys("A740000\r");  // 740,000,000 Hz: noise estimate only
  // The tuned frequency decides what is decoded, and the two flags change over together: off 1090
  // MHz no frames are expected from this tuner.
  EXPECT_FALSE(d.controls(Tuner::A).at1090MHz);
  EXPECT_TRUE(d.controls(Tuner::A).at740MHz);
  typeKeys("A1090000");  // 1,090,000,000 Hz again (the seventh digit ends the entry)
  EXPECT_TRUE(d.controls(Tuner::A).at1090MHz);
  EXPECT_FALSE(d.controls(Tuner::A).at740MHz);

  window_->tunerControls(kTunerB).modeac->click();
  EXPECT_FALSE(d.controls(Tuner::B).modeS);
  EXPECT_TRUE(d.controls(Tuner::B).modeAC);
  EXPECT_TRUE(d.controls(Tuner::A).modeS);  // the other tuner keeps its mode
  window_->tunerControls(kTunerB).modes->click();
  EXPECT_TRUE(d.controls(Tuner::B).modeS);
  EXPECT_FALSE(d.controls(Tuner::B).modeAC);
}

TEST_F(MainWindow, AFailedTuningKeepsTheFrequencyFlags) {
  ReplayOptions o = ReplayOf();
  o.minFreqHz = 1'000'000'000;
  make({"-nonag", portbase()}, o);
  start();
  // 900000 kHz is 900 MHz, below the replay's 1 GHz limit. The tuner therefore stays where it was,
  // and the flag must go on describing 1090 MHz.
  typeKeys("B900000\r");  // refused by the tuner
  EXPECT_EQ(window_->tuning(kTunerB), TuningState::Failed);
  EXPECT_TRUE(window_->demodulators().controls(Tuner::B).at1090MHz);
}

TEST_F(MainWindow, StatisticsTickShowsRatesLightsThresholdAndTheAircraftList) {
  // The temporary stream is closed at the end of the statement, before make() reads it. list=0
  // leaves the list button up, which selects the aircraft list in place of the frame lines.
  std::ofstream(folder_ / "pellwin.ini") << "[sdr]\nlist=0\n";
  make({"-nonag", portbase()});
  window_->show();
  start();
  EXPECT_FALSE(window_->sblist->pushedDown());
  // The sample recording, decoded on both tuners.
  ASSERT_TRUE(WaitUntil([&] {
    return window_->frameEntry().acceptedCount(Tuner::A) > 10 &&
           window_->frameEntry().acceptedCount(Tuner::B) > 10;
  }));
  // The tick is called by hand, so its results can be checked at once without waiting for the
  // timer.
  window_->datacntrTimer();
  EXPECT_TRUE(window_->leds[0]->property("ledOn").toBool());   // ALed1: tuner A frames
  EXPECT_TRUE(window_->leds[9]->property("ledOn").toBool());   // ALed10: tuner B frames
  // The text must have at least five characters; with fewer, size() - 5 would wrap around and
  // substr() would throw.
  EXPECT_EQ(window_->statusText(0).substr(window_->statusText(0).size() - 5), "/sec ");
  EXPECT_NE(window_->statusText(1), "0/sec ");
  EXPECT_EQ(window_->statusText(2).rfind("THR: ", 0), 0u) << window_->statusText(2);
  EXPECT_EQ(window_->tray()->tip().toStdString(), "Pellwin: " + window_->statusText(1));

  auto lines = window_->listLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], kAircraftListHeader);
  // The header is a line too and is not counted: 11 lines stand for 10 aircraft.
  EXPECT_EQ(window_->statusText(4), "A/C: " + std::to_string(lines.size() - 1));
  EXPECT_EQ(shownRows(), static_cast<int>(lines.size()));
  // Each aircraft line names its table entry, which the decode pass filled.
  const int entry = shownRow(1, Qt::UserRole).toInt();
  // Rows without an object carry -1, which must be ruled out before the number is used as a table
  // index.
  ASSERT_GE(entry, 0);
  EXPECT_EQ(lines[1].substr(0, 6), window_->flightTable()[entry].icao);
  EXPECT_NE(window_->flightTable()[entry].lastupdate, 0);
}

TEST_F(MainWindow, DecodedFrameLinesReachTheShownListAndItsLastRowIsDrawn) {
  make({"-nonag", portbase()});
  start();
  // Without stored settings the list button starts pressed, so the list shows frame lines, those
  // of tuner A beginning with "A*".
  ASSERT_TRUE(window_->sblist->pushedDown());
  auto frameLines = [&] {
    auto lines = window_->listLines();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("A*", 0) == 0; });
  };
  ASSERT_TRUE(WaitUntil([&] { return frameLines() > 3; }));
  window_->session().stop();  // no more lines
  // The view takes up the new lines within a refresh: then it shows exactly the list's lines.
  const auto lines = window_->listLines();
  // As many rows as lines is not enough: lines that left the front while as
  // many came in leave the count alone until the next sync.
  auto showsTheLines = [&] {
    // Comparing the counts first also keeps the loop below within the rows that exist.
    if (shownRows() != static_cast<int>(lines.size())) return false;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (shownRow(static_cast<int>(i)).toString().toStdString() != lines[i]) return false;
    return true;
  };
  EXPECT_TRUE(WaitUntil(showsTheLines, 3000));
  ASSERT_EQ(shownRows(), static_cast<int>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(shownRow(static_cast<int>(i)).toString().toStdString(), lines[i]) << i;
  }
  // Scrolled to the end: the last line is drawn in the list's text colour.
  const QRect last = window_->memo1->visualRect(window_->memo1->model()->index(shownRows() - 1, 0));
  const QImage shot = window_->memo1->viewport()->grab().toImage();
  // The row must lie wholly inside the picture, or the pixel loop would read outside the image or
  // count a row cut off at the edge.
  ASSERT_TRUE(last.top() >= 0 && last.bottom() < shot.height()) << last.y() << " of " << shot.height();
  int textPixels = 0;
  for (int y = last.top(); y <= last.bottom(); ++y) {
    for (int x = last.left(); x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      // Counts clearly green pixels: strong green with little red and blue, which leaves out grey
      // or white ones.
      if (c.green() > 160 && c.red() < 100 && c.blue() < 100) ++textPixels;
    }
  }
  EXPECT_GT(textPixels, 50);
}

TEST_F(MainWindow, AClickOnTheListFreezesItAndListStaysUpWhileFrozen) {
  std::ofstream(folder_ / "pellwin.ini") << "[sdr]\nlist=0\n";
  make({"-nonag", portbase()});
  window_->show();
  start();
  ASSERT_TRUE(WaitUntil([&] { return window_->frameEntry().acceptedCount(Tuner::A) > 10; }));
  window_->datacntrTimer();
  const auto before = window_->listLines();
  ASSERT_GE(before.size(), 2u);

  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  // The release alone freezes the list; no press has to come before it.
  QApplication::sendEvent(window_->memo1->viewport(), &release);
  EXPECT_TRUE(window_->statistics().frozen());
  window_->AddLogLine("a status line");
  auto tick = [&] {
    // A tick without a noise estimate of tuner A since the last one changes nothing.
    auto& noise = window_->demodulators().demodulator(Tuner::A).noise();
    // The noise count is filled by the running demodulator, so waiting for a value above 0 ensures
    // that the tick has something to work on.
    ASSERT_TRUE(WaitUntil([&] { return noise.count > 0; }));
    window_->datacntrTimer();
  };
  tick();  // frozen: the lines stay, the count goes on
  // A rebuild would have replaced the lines by header and aircraft, so the status line at the end
  // shows that none took place.
  EXPECT_EQ(window_->listLines().back(), "a status line");
  EXPECT_EQ(window_->statusText(4), "A/C: " + std::to_string(before.size() - 1));

  // While frozen, the button springs back up, so the list cannot be switched to frame lines.
  window_->sblist->click();  // undone at once
  EXPECT_FALSE(window_->sblist->pushedDown());

  // Ctrl + button on the header asks for one sorted rebuild.
  const QRect header = window_->memo1->visualRect(window_->memo1->model()->index(0, 0));
  // The x position picks the column to sort by; 20 pixels from the left falls into column 1.
  const QPointF at(20, header.center().y());
  QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                    Qt::ControlModifier);
  QApplication::sendEvent(window_->memo1->viewport(), &press);
  EXPECT_TRUE(window_->statistics().sortRequested());
  EXPECT_EQ(window_->statistics().sortColumn(), 1);
  tick();
  auto sorted = window_->listLines();
  ASSERT_GE(sorted.size(), 2u);
  // The sorted lines start with a sort key. The list keeps it, and the view leaves it out, which
  // is why row 0 still reads as the plain header.
  EXPECT_EQ(sorted[0], kSortedAircraftListHeader);
  EXPECT_EQ(shownRow(0).toString().toStdString(), kAircraftListHeader);  // key hidden
  // The header is part of the comparison, so its own key has to sort before those of the aircraft.
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                             [](const auto& a, const auto& b) { return ListTextLess(a, b); }));
}

TEST_F(MainWindow, ModeACTunerListsTheCodesSeen) {
  // One capture buffer at the Mode A/C rate with code 5134 (FL 351) every 1000 samples.
  IqSynth synth(1'024'000);
  synth.AddNoise(3, 42);
  // Replies start at samples 1000, 2000 and so on up to 1,000,000, so the last one still lies
  // inside the 1,024,000 samples.
  for (std::size_t k = 0; k < 1000; ++k) synth.PlaceModeAC(5, 1, 3, 4, 1000 + 1000 * k, 60);
  ASSERT_TRUE(synth.WriteFile((folder_ / "modeac.iq").string()));
  std::ofstream(folder_ / "pellwin.ini")
      << "[sdr]\nlist=0\nmodes=0\nmodeac=1\nsamplerate=2068965\n";
  ReplayOptions o = ReplayOf();
  o.files = {(folder_ / "modeac.iq").string()};
  make({"-nonag", portbase()}, o);
  // modes=0 and modeac=1 come from the settings, so the mode is already set before START.
  EXPECT_TRUE(window_->demodulators().controls(Tuner::A).modeAC);
  window_->show();
  start();
  ModeACTables& tables = window_->demodulators().tables();
  // The table is indexed by the code's four digits read as a decimal number, so code 5134 is entry
  // 5134. Waiting for more than ten sightings lets the code establish itself before the tick lists
  // it.
  ASSERT_TRUE(WaitUntil([&] { return tables.sightings[5134] > 10; }));
  window_->datacntrTimer();
  EXPECT_TRUE(Contains(window_->listLines(), "5134 (F351)"));
}

}  // namespace
