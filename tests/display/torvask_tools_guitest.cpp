// The MiniView relay, the script editor, the alert manager and the
// data-source binding in the program as it is wired: a relay server and a
// UDP listener on 127.0.0.1, settings files written before the start.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "display/torvask_program.h"
#include "fixtures/http_test_server.h"
#include "fixtures/temp_folder.h"
#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/registry_store.h"
#include "radar/windows/gl_form.h"
#include "test_program.h"
#include "tools/core/password_scrambler.h"
#include "tools/windows/alert_manager.h"
#include "tools/windows/console_window.h"
#include "tools/windows/password_window.h"
#include "tools/windows/script_window.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/config_window.h"
#include "traffic/shell/main_window.h"
#include "traffic/shell/mini_window.h"
#include "ui/combo_box.h"
#include "ui/qt_text.h"
#include "ui/speed_button.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// The radar windows share display lists: before the test main makes the application.
const bool kPrepared = (PrepareSharedOpenGL(), true);

// Carries the variant name from the parent test to its child process. The child test also takes
// its presence as the sign that it was started as a child.
constexpr const char* kStubVariable = "TORVASK_TEST_RECEIVER_LIBRARY";

// The listener stands in for the receiver of the relay's datagrams. Settings, scripts and
// libraries have to lie in dir before Start(), because the program reads them while it starts.
class TorvaskToolsTest : public TorvaskHomeTest {
 protected:
  TorvaskToolsTest() : TorvaskHomeTest("torvask-tools") {}
  void SetUp() override {
    // Port 0 lets the system pick a free port, which Start() then reads back with localPort().
    // Without a bound socket there is no port to hand over, so a failure ends the test here.
    ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
  }

  // Gives null when Create() fails, so callers assert the pointer before they use it. The relay
  // port goes into the deps before they are moved into the program.
  std::unique_ptr<TorvaskProgram> Start() {
    TorvaskProgramDeps deps = TestProgramDeps(dir, dialogs, registry);
    deps.relayPort = listener.localPort();
    auto program = std::make_unique<TorvaskProgram>(std::move(deps));
    // The move has to be written out: the operand is a conditional expression, not a plain local
    // name, so the pointer would otherwise be copied, which unique_ptr forbids.
    return program->Create() ? std::move(program) : nullptr;
  }

  template <class Window>
  static Window& Find(TorvaskProgram& program, const char* name) {
    // qobject_cast yields null for a window of another class, so the check covers the type as well
    // as the name.
    auto* window = qobject_cast<Window*>(program.app().find(name));
    EXPECT_NE(window, nullptr) << name;
    return *window;
  }

  // Datagrams already delivered to the listener (loopback delivers at once).
  std::vector<std::string> Received() {
    std::vector<std::string> datagrams;
    // Empties the socket, so a call returns what arrived since the previous call. An empty result
    // therefore means that nothing was sent in between.
    while (listener.hasPendingDatagrams()) {
      // The buffer takes the size of the waiting datagram, since whatever does not fit into it is
      // lost when a datagram is read.
      QByteArray data(static_cast<int>(listener.pendingDatagramSize()), '\0');
      listener.readDatagram(data.data(), data.size());
      datagrams.push_back(data.toStdString());
    }
    return datagrams;
  }

  void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // when the function returns. Binary mode keeps the line ends as given.
    std::ofstream(file, std::ios::binary) << text;
  }

  QUdpSocket listener;
};

// Set 1 on the relay server, asked every 60 s so that only the test's ticks run.
void PointSetOneAt(Tfomini& mini, const HttpTestServer& server) {
  Tfomini::SetControls& set = mini.sets[0];
  set.edurl->setText("127.0.0.1");
  set.edport->setText(QString::number(server.port()));
  set.edserial->setText("12");
  set.cbnopos->setChecked(true);
  set.cbarea->setChecked(true);
  set.cbinterval->setText("60");
  mini.rgminiset->setItemIndex(0);
  // Page 0 is the one on which Button1 starts the relay; from page 2 the click is refused.
  mini.tb1->setCurrentIndex(0);
}

void ShowView(TGLForm& radar, float lat, float lon, float dist) {
  // View and target get the same values, so a reader of either one finds the same place. The
  // window is shown last, with its view already set.
  radar.ViewLat = radar.TargetLat = lat;
  radar.ViewLon = radar.TargetLon = lon;
  radar.ViewDist = radar.TargetDist = radar.PanScale = dist;
  radar.show();
}

// The expected form of one relayed line: the bytes FA CE, the line without its line end, then "&".
// "AAAAAA:1" thus becomes 2 + 8 + 1 = 11 bytes.
std::string Datagram(const std::string& line) { return std::string("\xFA\xCE", 2) + line + "&"; }

}  // namespace

TEST_F(TorvaskToolsTest, RelayAsksForTheRadarViewAndSendsEachLine) {
  // Declared before the program, so it is destroyed after it and is still there while the program
  // shuts down.
  HttpTestServer server;
  std::string answer = "AAAAAA:1\r\nBBBBBB:2\r\nCCCCCC:3\r\n";
  // The handler holds answer by reference, so assigning a new text below changes the next reply
  // without registering the handler again.
  server.handleOthers([&answer](const httplib::Request&, httplib::Response& res) {
    res.set_content(answer, "text/plain");
  });
  auto program = Start();
  ASSERT_TRUE(program);
  Tfomini& mini = Find<Tfomini>(*program, window_names::kMini);
  PointSetOneAt(mini, server);
  ShowView(*program->radar().window(1), 53.5f, 10.0f, 6472.5f);

  mini.Button1Click();  // asks at once
  EXPECT_EQ(mini.Button1->text(), "Stop");
  EXPECT_FALSE(mini.tb1->isEnabled());
  ASSERT_EQ(server.requestCount(), 1u);
  // Latitude and longitude carry two decimals and the altitude one; the view distance 6472.5 comes
  // out as alt=100.0. The password stands between "req=" and "?", and is empty here.
  EXPECT_EQ(server.requests()[0].target, "/req=?nopos=1&serial=12&lat=53.50&lon=10.00&alt=100.0");
  // Three lines give three datagrams in their order; the line end after the last one does not
  // produce an empty fourth.
  EXPECT_EQ(Received(), (std::vector<std::string>{Datagram("AAAAAA:1"), Datagram("BBBBBB:2"),
                                                  Datagram("CCCCCC:3")}));
  EXPECT_TRUE(mini.re1->toPlainText().contains("BBBBBB:2")) << "the last answer";
  EXPECT_TRUE(mini.Timer1->isActive());
  EXPECT_EQ(mini.Timer1->interval(), 60000);

  answer = "nosend\r\n";
  // Calling the slot directly stands for a timer tick and spares the 60 s wait.
  mini.Timer1Timer();
  EXPECT_EQ(server.requestCount(), 2u);
  EXPECT_EQ(Received(), std::vector<std::string>{}) << "nosend";

  // A stalled server: the tick gives up in time and the relay keeps running.
  answer = "DDDDDD:4";
  server.setStall(true);
  QElapsedTimer tick;
  tick.start();
  mini.Timer1Timer();
  EXPECT_LT(tick.elapsed(), 5000) << "connect and read time-outs of 1.5 s each";
  EXPECT_TRUE(mini.Timer1->isActive());
  server.setStall(false);
  mini.Timer1Timer();
  // The stalled request counts too: one from the click, one for "nosend", one stalled and this one
  // make four.
  EXPECT_EQ(server.requestCount(), 4u) << "the next tick asks again";
  // The listener was not read after the stalled tick, so a single datagram here also shows that
  // the stalled tick sent nothing. The line goes out although it has no line end.
  EXPECT_EQ(Received(), std::vector<std::string>{Datagram("DDDDDD:4")});

  // No tick and no new arming while the program quits.
  program->context().flags.quitting = true;
  mini.Timer1Timer();
  EXPECT_FALSE(mini.Timer1->isActive());
  EXPECT_EQ(server.requestCount(), 4u);
  program->context().flags.quitting = false;

  // The quitting tick stopped the timer but left the relay switched on, so this click is still a
  // stop.
  mini.Button1Click();
  EXPECT_EQ(mini.Button1->text(), "Start");
  EXPECT_TRUE(mini.tb1->isEnabled());
  QuitProgram(*program, dialogs);
}

TEST_F(TorvaskToolsTest, RelayAsksOnlyForItsArea) {
  HttpTestServer server;
  server.handleOthers([](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  auto program = Start();
  ASSERT_TRUE(program);
  Tfomini& mini = Find<Tfomini>(*program, window_names::kMini);
  PointSetOneAt(mini, server);
  // Characters with a meaning of their own in a URL. They have to arrive percent-encoded as %26,
  // %3F, %23, %20 and %25, or they would cut the request short or split it.
  mini.sets[0].edpassword->setText("&?# %");
  // With both radar windows hidden there is no view to take a position from: lat and alt are then
  // sent empty, and lon is left out.
  program->radar().window(1)->hide();
  program->radar().window(2)->hide();

  mini.tb1->setCurrentIndex(2);
  mini.Button1Click();
  EXPECT_EQ(mini.Button1->text(), "Start") << "only on the page \"Select\"";
  EXPECT_EQ(server.requestCount(), 0u);

  mini.tb1->setCurrentIndex(0);
  mini.Button1Click();
  ASSERT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(server.requests()[0].target, "/req=%26%3F%23%20%25?nopos=1&serial=12&lat=&alt=")
      << "no radar window visible";
  mini.Button1Click();

  mini.sets[0].cbarea->setChecked(false);
  mini.Button1Click();
  mini.Timer1Timer();
  mini.Timer1Timer();
  // The count is still the one from the earlier start. The click's own request and the two ticks
  // are the three that stay silent, while the relay itself remains on.
  EXPECT_EQ(server.requestCount(), 1u) << "area unchecked: three ticks, no request";
  EXPECT_EQ(mini.Button1->text(), "Stop");
  mini.Button1Click();

  // The Select page names the sets by their servers.
  mini.tb1->setCurrentIndex(1);
  // Page 0 was already current, and setting the current page again signals no change, so the test
  // has to leave it first.
  mini.tb1->setCurrentIndex(0);
  EXPECT_EQ(mini.rgminiset->itemText(0), "127.0.0.1:" + std::to_string(server.port()));
  QuitProgram(*program, dialogs);
}

TEST_F(TorvaskToolsTest, CheckedScriptRunsAgainAtTheStart) {
  write(dir / "skarnel-scripts" / "clean.gsc", "{ quiet nights }\r\nONNOPOS DOCHIME\r\n");
  IniFile ini(dir / "skarnel.ini");
  ini.writeString("script", "filename", "clean.gsc");
  ini.writeBool("script", "active", true);
  ini.writeInteger("script", "execute", 5000);
  ASSERT_TRUE(ini.save());

  auto program = Start();
  ASSERT_TRUE(program);
  Tfoscript& script = Find<Tfoscript>(*program, window_names::kScript);
  EXPECT_EQ(script.Memo2->toPlainText(), "No errors.");
  EXPECT_TRUE(script.Memo1->isReadOnly());
  EXPECT_TRUE(script.sbrunscript->pushedDown());
  // The comment in braces leaves no trace, and the remaining line gets the number 010.
  EXPECT_EQ(script.Memo3->toPlainText(), " 010 ONNOPOS DOCHIME");
  EXPECT_FALSE(script.unsaved());
  EXPECT_EQ(script.tbexecute->value(), 600) << "the slider's range holds the stored value";
  EXPECT_TRUE(dialogs.calls().empty());
  QuitProgram(*program, dialogs);
  // The default is the opposite of the expected value, so a missing key fails the test as well.
  EXPECT_TRUE(IniFile(dir / "skarnel.ini").readBool("script", "active", false));
}

TEST_F(TorvaskToolsTest, AlertManagerIsTheAlertListAndReloadsTheTemplates) {
  // A bracketed header opens a section that runs to the next header: "<kml>" becomes the init
  // text, and "history=8" under control becomes an option.
  write(dir / "skarnel-scripts" / "aircraft.kml.gss", "[%init%]\n<kml>\n[%control%]\nhistory=8\n");
  write(dir / "skarnel-scripts" / "cockpit.kml.gss", "[%exit%]\n</kml>\n");
  auto program = Start();
  ASSERT_TRUE(program);
  TForm8& alerts = Find<TForm8>(*program, window_names::kAlerts);
  // The cast compares both sides as AlertList pointers, since the address of a base part can
  // differ from that of the whole window.
  EXPECT_EQ(program->traffic().core().hooks().alerts, static_cast<AlertList*>(&alerts));
  EXPECT_EQ(alerts.kml().aircraft[0], std::vector<std::string>{"<kml>"}) << "loaded at the start-up";
  EXPECT_EQ(alerts.kml().aircraftOptions.history, 8);
  QuitProgram(*program, dialogs);
  EXPECT_FALSE(IniFile(dir / "skarnel.ini").readBool("ftp", "active", true));
}

TEST_F(TorvaskToolsTest, ReceiverPositionFromTheConfigurationWindow) {
  write(dir / "skarnel.sbs.ini", "[default]\nlat1=200\n");
  auto program = Start();
  ASSERT_TRUE(program);
  TForm11& config = *program->app().configWindow();
  EXPECT_EQ(config.rgdatasource1->itemText(0), "Receiver library (n/a)");
  EXPECT_EQ(config.rgdatasource1->itemText(1), "Network");

  // A stored index the list lacks: no position, saved all the same.
  config.show();
  config.Button1Click();
  EXPECT_FALSE(config.receiverPosition().has_value());
  EXPECT_FALSE(config.isVisible());
  EXPECT_TRUE(IniFile(dir / "skarnel.sbs.ini").readBool("init", "sbs", false));

  // The first index picks the hemisphere, 0 for north or east and 1 for south or west. The other
  // two are whole degrees and hundredths, not minutes: 1, 53, 59 gives -53.59.
  struct Row {
    int lat0, lat1, lat2, long0, long1, long2;
    double lat, lon;
  } rows[] = {{0, 53, 59, 0, 9, 38, 53.59, 9.38}, {1, 53, 59, 1, 9, 38, -53.59, -9.38}};
  for (const Row& row : rows) {
    config.cblat0->setItemIndex(row.lat0);
    config.cblat1->setItemIndex(row.lat1);
    config.cblat2->setItemIndex(row.lat2);
    config.cblong0->setItemIndex(row.long0);
    config.cblong1->setItemIndex(row.long1);
    config.cblong2->setItemIndex(row.long2);
    config.Button1Click();
    ASSERT_TRUE(config.receiverPosition().has_value()) << row.lat;
    EXPECT_DOUBLE_EQ(config.receiverPosition()->lat, row.lat);
    EXPECT_DOUBLE_EQ(config.receiverPosition()->lon, row.lon);
  }

  ShowView(*program->radar().window(1), 48.25f, -2.5f, 7000.0f);
  // Takes the view of radar window 1 into the boxes, and the position follows without a click on
  // Button1. Longitude degrees are padded to three digits, so -2.5 reads W002.50.
  config.buscreen1Click();
  EXPECT_EQ(config.cblat0->text() + config.cblat1->text() + "." + config.cblat2->text(), "N48.25");
  EXPECT_EQ(config.cblong0->text() + config.cblong1->text() + "." + config.cblong2->text(), "W002.50");
  EXPECT_DOUBLE_EQ(config.receiverPosition()->lon, -2.5);
  QuitProgram(*program, dialogs);
}

// Item 0 of the data-source choice as the receiver interface library allows
// it: each variant runs the program in a process of its own, since a loaded
// library stays loaded.
TEST(TorvaskDataSources, FirstSourceIsMarkedUnlessTheLibraryIsComplete) {
  struct Row {
    const char* variant;
    const char* item0;
  } rows[] = {{"none", "Receiver library (n/a)"},
              {"complete", "Receiver library"},
              {"incomplete", "Receiver library (n/a)"}};
  for (const Row& row : rows) {
    QProcess child;
    // Starts from the parent's own environment, so the child keeps the display and library
    // settings it needs to run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kStubVariable, row.variant);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=TorvaskDataSourceChild.*"});
    ASSERT_TRUE(child.waitForFinished(120000)) << row.variant;
    const std::string out = child.readAllStandardOutput().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << row.variant << "\n" << out;
    // A skipped test also exits with 0, so this text is the proof that the child did its work. The
    // closing bracket matters because "Receiver library" is also the beginning of "Receiver
    // library (n/a)".
    EXPECT_NE(out.find(std::string("item0=[") + row.item0 + "]"), std::string::npos)
        << row.variant << "\n" << out;
  }
}

// Run by the test above in a child process; skipped otherwise.
TEST(TorvaskDataSourceChild, ShowsItemZero) {
  const char* variant = std::getenv(kStubVariable);
  if (!variant) GTEST_SKIP() << "runs as a child of TorvaskDataSources";
  const fs::path dir = MakeTempFolder("torvask-sources");
  if (std::string(variant) != "none")
    fs::copy_file(fs::path(KOVRIN_STUB_DIR) / variant / "libkovrin.so", dir / "libkovrin.so");
  setenv("TORVASK_HOME", dir.c_str(), 1);
  ScriptedDialogs dialogs;
  RegistryStore registry(dir / "registry");
  FakeDecoderServer absent;  // server 1, should a poll come before the quit
  absent.setMode(FakeDecoderServer::Mode::httpError);
  StoreServerOne(dir / "skarnel.ini", absent);
  {
    // The inner block destroys the program before its folder is removed and before the dialogs and
    // registry it was given go away.
    TorvaskProgram program(TestProgramDeps(dir, dialogs, registry));
    ASSERT_TRUE(program.Create());
    std::printf("item0=[%s]\n", program.app().configWindow()->rgdatasource1->itemText(0).c_str());
    // Output to a pipe is buffered, so the flush delivers the line even if the shut-down crashes.
    std::fflush(stdout);
    QuitProgram(program, dialogs);
  }
  fs::remove_all(dir);
}

namespace {

// The console's airport box is the route book's home airport, and its
// position button centres radar window 1 while window 2 is hidden.
TEST_F(TorvaskToolsTest, ConsoleSetsTheHomeAirportAndCentresTheRadarWindow) {
  IniFile ini(dir / "skarnel.ini");
  ini.writeString("atcconsole", "route", "lhr");
  ASSERT_TRUE(ini.save());
  auto program = Start();
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->traffic().core().routes.homeAirport(), "LHR") << "from the settings load";
  program->app().form1()->sbatc->click();
  auto& console = Find<Tfoconsole>(*program, window_names::kConsole);
  EXPECT_TRUE(console.isVisible());
  EXPECT_EQ(console.Button4->text(), "LHR");

  // With the old text selected, the first key replaces it instead of adding to it.
  console.edroute->selectAll();
  for (const char c : std::string("fra")) {
    // Qt numbers its letter keys consecutively, so "f" is Key_A + 5. This holds for lower-case
    // letters; the character itself travels as the event's text.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(console.edroute, &key);
  }
  EXPECT_EQ(console.edroute->text(), "fra");
  EXPECT_EQ(console.Button4->text(), "FRA");
  EXPECT_EQ(program->traffic().core().routes.homeAirport(), "FRA");

  TGLForm& radar1 = *program->radar().window(1);
  program->radar().window(2)->hide();
  const float distance = radar1.ViewDist;
  // Index 1 is south, then 33 degrees and 86 hundredths: -33.86. The longitude boxes give -151.20
  // in the same way.
  console.cblat0->setItemIndex(1);
  console.cblat1->setItemIndex(33);
  console.cblat2->setItemIndex(86);
  console.cblong0->setItemIndex(1);
  console.cblong1->setItemIndex(151);
  console.cblong2->setItemIndex(20);
  console.Button4->click();
  EXPECT_FLOAT_EQ(radar1.ViewLat, -33.86f);
  EXPECT_FLOAT_EQ(radar1.ViewLon, -151.20f);
  EXPECT_FLOAT_EQ(radar1.TargetLat, -33.86f);
  EXPECT_FLOAT_EQ(radar1.TargetLon, -151.20f);
  // The button moves the centre and must leave the zoom alone, hence the exact comparison with the
  // saved distance.
  EXPECT_EQ(radar1.ViewDist, distance);

  console.close();
  EXPECT_FALSE(program->app().form1()->sbatc->pushedDown()) << "closing releases the button";
  QuitProgram(*program, dialogs);
}

// A password set in the password window is still in skarnel.ini after the
// shut-down has saved the settings there.
TEST_F(TorvaskToolsTest, LockPasswordSurvivesTheShutDownSave) {
  auto program = Start();
  ASSERT_NE(program, nullptr);
  auto& password = Find<Tfopassword>(*program, window_names::kPassword);
  password.show();
  ASSERT_TRUE(password.Edit2->isEnabled());
  password.Edit1->setText("Secret");
  password.Edit2->setText("Secret");
  password.Button1->click();
  ASSERT_EQ(password.result(), QDialog::Accepted);
  QuitProgram(*program, dialogs);
  const IniFile ini(dir / "skarnel.ini");
  // Without this proof that the settings were saved, the password check below could pass on what
  // the password window alone had written.
  EXPECT_TRUE(ini.hasKey("monitors", "lastcount")) << "the shut-down saved the file";
  // The file holds the password in scrambled form, so it is unscrambled before the comparison.
  EXPECT_EQ(UnscramblePassword(ini.readString("light", "lock", "")), "Secret");
}

}  // namespace
